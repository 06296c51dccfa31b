#include "ReportTestSupport.h"

#include "report/ReportPainter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace report;

namespace {

PreparedObject memoOf(const QString& text, const QRectF& rect) {
    PreparedObject memo;
    memo.Rect = rect;
    memo.Text = text;
    return memo;
}

PreparedReport onePage(const PreparedObject& o) {
    PreparedReport report;
    PreparedPage& page = report.Pages.emplace_back();
    page.LeftMargin = page.TopMargin = page.RightMargin = page.BottomMargin = 0;
    page.Objects.push_back(o);
    return report;
}

QImage render(const PreparedReport& report) {
    reporttest::app();
    QImage image(pageSizePixels(report.Pages[0]).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(report, 0, painter);
    painter.end();
    return image;
}

// The box holding the dark pixels of an area.
QRect ink(const QImage& image, const QRect& area) {
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 160)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

TEST(Painter, AWordWiderThanTheMemoWrapsWithinIt) {
    reporttest::app();
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    const double line = memoTextHeight(memoOf(QStringLiteral("A"), QRectF(0, 0, 200, 20))) - 2;
    struct Case {
        const char* name;
        QString text;
        bool wordWrap;
        int minLines, maxLines;
    };
    const Case cases[] = {{"long word", alphabet, true, 3, 6},
                          {"long word, no wrap", alphabet, false, 1, 1},
                          {"words that fit", QStringLiteral("AB CD"), true, 1, 1},
                          {"empty", QString(), true, 1, 1},
                          {"line break", QStringLiteral("AB\nCD"), true, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PreparedObject memo = memoOf(c.text, QRectF(10, 10, 60, 200));
        memo.WordWrap = c.wordWrap;
        const double lines = (memoTextHeight(memo) - 2) / line;
        EXPECT_GE(lines, c.minLines - 0.5);
        EXPECT_LE(lines, c.maxLines + 0.5);
    }
    // Every letter is painted inside the memo, whose clip would otherwise cut the word's end off.
    PreparedObject memo = memoOf(alphabet, QRectF(10, 10, 60, 200));
    const QRect box = ink(render(onePage(memo)), QRect(0, 0, 300, 300));
    EXPECT_LE(box.right(), 70);
    EXPECT_GT(box.height(), 3 * line);
}

TEST(Painter, AThickFrameClosesItsCorners) {
    PreparedObject memo = memoOf(QString(), QRectF(20, 20, 100, 50));
    memo.FrameTyp = 15;
    memo.FrameWidth = 6;
    memo.FrameColor = qRgb(255, 0, 0);
    const QImage image = render(onePage(memo));
    // Each side reaches half the width beyond the memo's edges; the corners are where two sides meet.
    const QPoint points[] = {{18, 18}, {121, 18}, {18, 71}, {121, 71}, {70, 18}, {18, 45}};
    for (const QPoint& at : points) {
        SCOPED_TRACE(testing::Message() << at.x() << "," << at.y());
        EXPECT_EQ(image.pixel(at), qRgb(255, 0, 0));
    }
}

TEST(Painter, EveryKindOfLineBreakStartsALine) {
    reporttest::app();
    const double line = memoTextHeight(memoOf(QStringLiteral("A"), QRectF(0, 0, 200, 20))) - 2;
    struct Case {
        const char* name;
        QString text;
        int lines;
    };
    const Case cases[] = {{"LF", QStringLiteral("AB\nCD"), 2},
                          {"CR LF", QStringLiteral("AB\r\nCD"), 2},
                          {"CR", QStringLiteral("AB\rCD"), 2},
                          {"CR LF LF", QStringLiteral("AB\r\n\nCD"), 3},
                          {"LF CR", QStringLiteral("AB\n\rCD"), 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(memoTextHeight(memoOf(c.text, QRectF(0, 0, 200, 20))) - 2, c.lines * line, line / 2);
    }
    // A field's text reaches the memo as it is: its second line is painted below the first.
    const QImage image = render(onePage(memoOf(QStringLiteral("AB\rCD"), QRectF(0, 0, 200, 60))));
    EXPECT_TRUE(ink(image, QRect(0, static_cast<int>(line) + 2, 200, static_cast<int>(line))).isValid());
}
