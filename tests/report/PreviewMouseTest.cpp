// The preview worked with the mouse alone.
#include "ReportTestSupport.h"

#include "report/PreparedReport.h"
#include "report/ReportPreview.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QListWidget>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>

using namespace report;

namespace {

// Ten blank A4 pages at 100%, one page in sight at a time.
struct TenPages {
    QApplication& app = reporttest::app();
    ReportPreview preview{nullptr};
    QTemporaryDir dir;

    TenPages() {
        PreparedReport r;
        r.Pages.resize(10);
        preview.resize(800, 600);
        preview.show();
        reporttest::openPages(preview, r, dir.filePath(QStringLiteral("dez.rpp")));
        preview.setZoom(1.0);
        QApplication::processEvents();
    }
    QSpinBox* box() { return preview.findChild<QSpinBox*>(QStringLiteral("pageNumber")); }
    QAbstractScrollArea* pages() { return preview.findChild<QAbstractScrollArea*>(QStringLiteral("pages")); }
    QListWidget* outline() { return preview.findChild<QListWidget*>(QStringLiteral("outline")); }
    QToolButton* button(const char* action) {
        for (QToolButton* b : preview.findChildren<QToolButton*>())
            if (b->defaultAction() && b->defaultAction()->objectName() == QString::fromLatin1(action))
                return b;
        return nullptr;
    }
    void clickThumbnail(int page) {
        QListWidgetItem* item = outline()->item(page);
        outline()->scrollToItem(item);
        QTest::mouseClick(outline()->viewport(), Qt::LeftButton, {},
                          outline()->visualItemRect(item).center());
        QApplication::processEvents();
    }
    void wheelDown(int notches) {
        QWidget* target = pages()->viewport();
        const QPointF at(target->width() / 2.0, target->height() / 2.0);
        for (int i = 0; i < notches; ++i) {
            QWheelEvent e(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(target, &e);
        }
        QApplication::processEvents();
    }
};

} // namespace

// A page's thumbnail goes to its page whenever it is clicked, also when it was the last one clicked and the
// pages have moved on since; the highlighted thumbnail is the page the navigator stands on.
TEST(PreviewMouse, ClickingAThumbnailGoesToItsPage) {
    struct Case {
        const char* away;
        std::function<void(TenPages&)> move;
    };
    const Case cases[] = {
        {"the next page button, twice",
         [](TenPages& s) {
             QTest::mouseClick(s.button("nextPage"), Qt::LeftButton);
             QTest::mouseClick(s.button("nextPage"), Qt::LeftButton);
         }},
        {"the last page button",
         [](TenPages& s) { QTest::mouseClick(s.button("lastPage"), Qt::LeftButton); }},
        {"the wheel", [](TenPages& s) { s.wheelDown(40); }},
        {"the scroll bar dragged to its end",
         [](TenPages& s) {
             QScrollBar* bar = s.pages()->verticalScrollBar();
             bar->setSliderDown(true);
             bar->setSliderPosition(bar->maximum());
             bar->setSliderDown(false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.away);
        TenPages s;
        QTest::mouseClick(s.button("nextPage"), Qt::LeftButton);
        s.preview.findChild<QAction*>(QStringLiteral("pbOutline"))->trigger();
        QApplication::processEvents();
        ASSERT_EQ(s.outline()->count(), 10);
        EXPECT_EQ(s.outline()->currentRow(), 1) << "the page shown when the outline opens";

        s.clickThumbnail(3);
        ASSERT_EQ(s.preview.currentPage(), 3);
        c.move(s);
        const int away = s.preview.currentPage();
        ASSERT_NE(away, 3);
        EXPECT_EQ(s.outline()->currentRow(), away);

        s.clickThumbnail(3);
        EXPECT_EQ(s.preview.currentPage(), 3);
        EXPECT_EQ(s.box()->value(), 4);
        EXPECT_EQ(s.outline()->currentRow(), 3);
    }
}

// The highlighted thumbnail, clicked again once the view has moved within its page, brings the page back to
// where a click on it puts it.
TEST(PreviewMouse, ClickingTheHighlightedThumbnailAgainReturnsToItsPage) {
    TenPages s;
    s.preview.findChild<QAction*>(QStringLiteral("pbOutline"))->trigger();
    QApplication::processEvents();
    ASSERT_EQ(s.outline()->count(), 10);
    s.clickThumbnail(3);
    ASSERT_EQ(s.preview.currentPage(), 3);
    const int top = s.pages()->verticalScrollBar()->value();
    s.wheelDown(1);
    ASSERT_EQ(s.preview.currentPage(), 3);
    ASSERT_EQ(s.outline()->currentRow(), 3);
    ASSERT_GT(s.pages()->verticalScrollBar()->value(), top);

    s.clickThumbnail(3);
    EXPECT_EQ(s.preview.currentPage(), 3);
    EXPECT_EQ(s.pages()->verticalScrollBar()->value(), top);
}
