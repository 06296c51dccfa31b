// The windows driven by the mouse alone, as most users work them.
#include "AppTestSupport.h"
#include "app/DirectoryEdit.h"
#include "app/FilterHeader.h"
#include "app/HeaderFilterPopup.h"
#include "app/InvoiceGrid.h"
#include "app/NumericEdit.h"
#include "app/Principal.h"
#include "rtl/FormatSettings.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>

using apptest::ModalSeen;
using namespace Qt::StringLiterals;

namespace {

// Through the window system, as a real mouse: the window finds the widget, and a second press soon after the
// first is a double click.
QPoint inWindow(QWidget* w, QPoint at) {
    if (at.isNull())
        at = w->rect().center();
    return w->window()->windowHandle()->mapFromGlobal(w->mapToGlobal(at));
}
void click(QWidget* w, QPoint at = {}, Qt::KeyboardModifiers mods = {}) {
    QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, mods, inWindow(w, at));
}
void dclick(QWidget* w, QPoint at = {}) {
    QTest::mouseDClick(w->window()->windowHandle(), Qt::LeftButton, {}, inWindow(w, at));
}

class MouseSession : public ::testing::Test {
protected:
    void SetUp() override {
        int k = 0;
        for (const int number : {5, 1, 3, 8, 2}) {
            apptest::Invoice invoice;
            invoice.nNF = number;
            invoice.vNF = QString::number(number * 10) + u".25"_s;
            apptest::writeFile(QDir(dir.path()), u"nota%1.xml"_s.arg(k++), apptest::invoiceXml(invoice));
        }
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    app::InvoiceGrid& grid() const { return *window.cxGrid1; }
    app::FilterHeader& header() const { return grid().filterHeader(); }
    QStringList shown(int column) const {
        QStringList v;
        for (int r = 0; r < grid().model()->rowCount(); ++r)
            v << grid().model()->index(r, column).data().toString();
        return v;
    }
    // A point on the column's title, away from its drop-down button.
    QPoint titleOf(int column) const { return QPoint(header().sectionViewportPosition(column) + 10, 8); }
    QString tableNumbers() const {
        QStringList numbers;
        for (int r = 0; r < window.tblNotasXML.RecordCount(); ++r)
            numbers << QString::fromLatin1(window.tblNotasXML.Text(r, app::Column::Numero));
        return numbers.join(u',');
    }
    QString gapList() {
        const std::vector<ModalSeen> seen = apptest::runThroughModals([this] { click(window.btnVerif); });
        return seen.size() == 1 && seen[0].kind == ModalSeen::Kind::Gap ? seen[0].text : u"?"_s;
    }
    // The folder typed into the box clicked, then IMPORTAR clicked twice in quick succession.
    void importByMouse() {
        click(window.diredtPasta);
        QTest::keyClicks(window.diredtPasta, dir.path());
        dclick(window.AdvSmoothButton1);
    }
    void dragHeader(QPoint from, QPoint to) {
        QWidget* viewport = header().viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 20; ++step) {
            const QPointF at = QPointF(from) + (QPointF(to) - QPointF(from)) * step / 20.0;
            QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(viewport, &move);
        }
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    }
    const rtl::ScopedFormatSettings brazil{rtl::BrazilianFormatSettings()};
    QTemporaryDir dir;
    TfrmPrincipal window;
};

} // namespace

// Clicking headers sorts the rows shown, ascending then descending, keeping the clicked record current;
// dragging a column moves it and a value picked from a drop-down filters the rows. None of it touches the
// table, the count, the total or the gap list.
TEST_F(MouseSession, SortingMovingAndFilteringLeaveTheTableAndItsResultsAlone) {
    importByMouse();
    ASSERT_EQ(shown(1).join(u','), u"5,1,3,8,2"_s);
    EXPECT_EQ(grid().currentIndex().row(), 4) << "the row appended last";

    click(grid().viewport(), grid().visualRect(grid().model()->index(2, 1)).center());
    ASSERT_EQ(grid().currentIndex().data().toString(), u"3"_s);
    struct Step {
        const char* what;
        std::function<void()> act;
        QString numbers;
    };
    const Step steps[] = {
        {"Numero clicked", [&] { click(header().viewport(), titleOf(1)); }, u"1,2,3,5,8"_s},
        {"Numero clicked again", [&] { click(header().viewport(), titleOf(1)); }, u"8,5,3,2,1"_s},
        {"Valor clicked", [&] { click(header().viewport(), titleOf(4)); }, u"1,2,3,5,8"_s},
        {"Numero dragged to the front", [&] { dragHeader(titleOf(1), QPoint(2, 8)); }, u"1,2,3,5,8"_s},
        {"the grid wheeled",
         [&] {
             QWidget* viewport = grid().viewport();
             QWheelEvent wheel(QPointF(20, 10), viewport->mapToGlobal(QPointF(20, 10)), QPoint(),
                               QPoint(0, -360), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(viewport, &wheel);
         },
         u"1,2,3,5,8"_s},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(shown(1).join(u','), step.numbers);
        EXPECT_EQ(grid().currentIndex().data().toString(), u"3"_s);
        EXPECT_EQ(tableNumbers(), u"5,1,3,8,2"_s);
        EXPECT_EQ(window.edtNotas->text(), u"5"_s);
        EXPECT_EQ(window.edtSoma->text(), u"R$ 191,25"_s);
    }
    EXPECT_EQ(header().visualIndex(1), 0);

    click(header().viewport(), header().filterButtonRect(1).center());
    app::HeaderFilterPopup* popup = grid().filterPopup();
    ASSERT_NE(popup, nullptr);
    const QList<QListWidgetItem*> eight = popup->list()->findItems(u"8"_s, Qt::MatchExactly);
    ASSERT_EQ(eight.size(), 1);
    click(popup->list()->viewport(), popup->list()->visualItemRect(eight[0]).center());
    EXPECT_EQ(shown(1).join(u','), u"8"_s);
    EXPECT_EQ(gapList(), u"4\n6\n7"_s);
    EXPECT_EQ(tableNumbers(), u"5,1,3,8,2"_s);
}

// An edit typed into a cell while the filter row shows only its row is kept when a click elsewhere settles
// it, though the row it gives no longer passes the filter; the gap check reads the edited table.
TEST_F(MouseSession, AnEditSettledByAClickKeepsItsValueWhenTheFilterHidesItsRow) {
    importByMouse();
    QLineEdit* filter = header().filterEditor(1);
    click(filter);
    QTest::keyClicks(filter, u"3"_s);
    ASSERT_EQ(shown(1).join(u','), u"3"_s);
    dclick(grid().viewport(), grid().visualRect(grid().model()->index(0, 1)).center());
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->parentWidget(), grid().viewport()) << "a cell editor is open";
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, u"4"_s);
    click(header().viewport(), titleOf(1));
    EXPECT_TRUE(shown(1).isEmpty());
    EXPECT_EQ(tableNumbers(), u"5,1,4,8,2"_s);
    EXPECT_EQ(gapList(), u"3\n6\n7"_s);
}

// The folder box's button picks the folder that IMPORTAR then reads.
TEST_F(MouseSession, TheFolderButtonPicksTheFolderToImport) {
    QToolButton* browse = window.diredtPasta->findChild<QToolButton*>();
    ASSERT_NE(browse, nullptr);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            dialog->setDirectory(dir.path());
            QMetaObject::invokeMethod(dialog, "accept");
        }
    });
    poll.start(10);
    click(browse);
    EXPECT_EQ(QDir(window.diredtPasta->text()), QDir(dir.path()));
    click(window.AdvSmoothButton1);
    EXPECT_EQ(window.edtNotas->text(), u"5"_s);
    EXPECT_EQ(shown(1).join(u','), u"5,1,3,8,2"_s);
}
