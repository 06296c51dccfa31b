/*
 * Checks what paintPage draws and what memoTextHeight measures. Each test builds a prepared report
 * holding one object, paints its first page into a white RGB32 image and inspects the pixels.
 * memoOf builds the memo and onePage puts it on a page with zero margins, so the object's Rect is
 * already in image pixels. render paints the page, and ink finds the box around the dark pixels so
 * that text can be located. Measured heights are divided by the height of a one-line memo, so the
 * expected line counts hold whatever font the machine resolves.
 */
#include "ReportTestSupport.h"

#include "report/ReportPainter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace report;

namespace {

// Only the text and the rectangle are set. Every other property keeps its PreparedObject default,
// so each test states exactly what it changes.
PreparedObject memoOf(const QString& text, const QRectF& rect) {
    PreparedObject memo;
    memo.Rect = rect;
    memo.Text = text;
    return memo;
}

// Zeroing all four margins makes the page origin the image origin, so the pixel coordinates the
// tests probe are the object's own Rect coordinates.
PreparedReport onePage(const PreparedObject& o) {
    PreparedReport report;
    PreparedPage& page = report.Pages.emplace_back();
    page.LeftMargin = page.TopMargin = page.RightMargin = page.BottomMargin = 0;
    page.Objects.push_back(o);
    return report;
}

// The image size comes from pageSizePixels, and the white fill is the background that ink and the
// colour checks compare against. Ending the painter before returning makes sure the painting is
// complete on the image.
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
    // The box starts as a null rectangle, so an area without dark pixels gives an invalid box that
    // callers test with isValid(). A pixel counts when its qGray is below 160, so dark colours
    // such as pure blue or pure red are found as well as black.
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 160)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

// When WordWrap is on, a word wider than its memo must be broken across lines in the measurement,
// and its pieces must be painted inside the memo.
TEST(Painter, AWordWiderThanTheMemoWrapsWithinIt) {
    reporttest::app();
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // This is the unit for the line counts below: the height of a one-line memo, less the 2 that
    // every measured height carries besides its lines. The memo is 200 px wide so that "A" cannot
    // wrap.
    const double line = memoTextHeight(memoOf(QStringLiteral("A"), QRectF(0, 0, 200, 20))) - 2;
    struct Case {
        const char* name;
        QString text;
        bool wordWrap;
        int minLines, maxLines;
    };
    // The ranges allow for font differences: 26 capitals in a 60 px memo take 3 to 6 lines
    // depending on glyph widths, while the other cases are exact. An empty text still measures as
    // one line, and an explicit LF breaks even words that fit.
    const Case cases[] = {{"long word", alphabet, true, 3, 6},
                          {"long word, no wrap", alphabet, false, 1, 1},
                          {"words that fit", QStringLiteral("AB CD"), true, 1, 1},
                          {"empty", QString(), true, 1, 1},
                          {"line break", QStringLiteral("AB\nCD"), true, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PreparedObject memo = memoOf(c.text, QRectF(10, 10, 60, 200));
        memo.WordWrap = c.wordWrap;
        // The half-line margin absorbs rounding, so for example 2.6 or 6.4 lines still pass the 3
        // to 6 range.
        const double lines = (memoTextHeight(memo) - 2) / line;
        EXPECT_GE(lines, c.minLines - 0.5);
        EXPECT_LE(lines, c.maxLines + 0.5);
    }
    // Every letter is painted inside the memo, whose clip would otherwise cut the
    // word's end off.
    PreparedObject memo = memoOf(alphabet, QRectF(10, 10, 60, 200));
    // The search covers the whole 300x300 area rather than the memo alone, so any ink painted past
    // the memo's right edge at x = 70 would be found.
    const QRect box = ink(render(onePage(memo)), QRect(0, 0, 300, 300));
    EXPECT_LE(box.right(), 70);
    // Painted text taller than three lines shows the word really wrapped when drawn, as it did
    // when measured.
    EXPECT_GT(box.height(), 3 * line);
}

// FrameTyp 15 sets all four side bits: 1 left, 2 right, 4 top, 8 bottom, as the frame test below
// checks one bit at a time.
TEST(Painter, AThickFrameClosesItsCorners) {
    PreparedObject memo = memoOf(QString(), QRectF(20, 20, 100, 50));
    memo.FrameTyp = 15;
    memo.FrameWidth = 6;
    memo.FrameColor = qRgb(255, 0, 0);
    const QImage image = render(onePage(memo));
    // Each side reaches half the width beyond the memo's edges; the corners are
    // where two sides meet.
    const QPoint points[] = {{18, 18}, {121, 18}, {18, 71}, {121, 71}, {70, 18}, {18, 45}};
    for (const QPoint& at : points) {
        SCOPED_TRACE(testing::Message() << at.x() << "," << at.y());
        EXPECT_EQ(image.pixel(at), qRgb(255, 0, 0));
    }
}

// CR, LF and CR LF each count as one break, while LF followed by CR counts as two, which gives the
// blank line in the last case.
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
        // The 200 px width keeps wrapping out of this test, so the height less 2 must be a whole
        // number of lines within half a line.
        EXPECT_NEAR(memoTextHeight(memoOf(c.text, QRectF(0, 0, 200, 20))) - 2, c.lines * line, line / 2);
    }
    // A field's text reaches the memo as it is: its second line is painted below
    // the first.
    const QImage image = render(onePage(memoOf(QStringLiteral("AB\rCD"), QRectF(0, 0, 200, 60))));
    // The strip one line high, starting line + 2 px down, must hold ink, so the bare CR really
    // starts a second painted line and not only a taller measurement.
    EXPECT_TRUE(ink(image, QRect(0, static_cast<int>(line) + 2, 200, static_cast<int>(line))).isValid());
}

// The text sits where its alignment puts it inside the memo, within the gaps.
TEST(Painter, TextSitsWhereItsAlignmentPutsIt) {
    reporttest::app();
    // A wide, short memo keeps the three columns and three rows of the grid below clearly apart.
    const QRect area(20, 20, 240, 90);
    struct Case {
        HAlignment h;
        VAlignment v;
        int column, row; // thirds of the memo: 0 first, 1 middle, 2 last
    };
    const Case cases[] = {
        {HAlignment::Left, VAlignment::Top, 0, 0},     {HAlignment::Right, VAlignment::Top, 2, 0},
        {HAlignment::Center, VAlignment::Top, 1, 0},   {HAlignment::Block, VAlignment::Top, 0, 0},
        {HAlignment::Left, VAlignment::Bottom, 0, 2},  {HAlignment::Left, VAlignment::Center, 0, 1},
        {HAlignment::Right, VAlignment::Bottom, 2, 2}, {HAlignment::Center, VAlignment::Center, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.h) << "," << int(c.v));
        PreparedObject memo = memoOf(QStringLiteral("MMM"), area);
        memo.HAlign = c.h;
        memo.VAlign = c.v;
        memo.GapX = memo.GapY = 8;
        memo.Font.Color = qRgb(0, 0, 255);
        const QImage image = render(onePage(memo));
        const QRect box = ink(image, QRect(0, 0, 300, 150));
        ASSERT_TRUE(box.isValid());
        // The grid cell is found by integer division. For example, an ink centre at x 140 in the
        // 240 px memo starting at 20 gives 120 * 3 / 240 = 1, the middle column. Block with a
        // single word lands like Left.
        EXPECT_EQ((box.center().x() - area.left()) * 3 / area.width(), c.column) << box.center().x();
        EXPECT_EQ((box.center().y() - area.top()) * 3 / area.height(), c.row) << box.center().y();
        // The gaps keep it off the memo's edges.
        EXPECT_GE(box.left(), area.left() + 8);
        EXPECT_LE(box.right(), area.right() - 8);
        EXPECT_GE(box.top(), area.top() + 8);
        EXPECT_LE(box.bottom(), area.bottom() - 8);
        // In the font's colour.
        int blue = 0, other = 0;
        // Each non-white pixel must be pure blue or blue blended toward white (blue 255, red equal
        // to green). Antialiased edges pass, while black or any other tint is counted in other.
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (const QColor px(image.pixel(x, y)); px != Qt::white)
                    (px.blue() == 255 && px.red() == px.green() ? blue : other)++;
        // More than 20 blue pixels show that the text was painted in the font colour and is not
        // simply absent.
        EXPECT_GT(blue, 20);
        EXPECT_EQ(other, 0);
    }
}

// Each bit of the frame draws its own side, and only that one; the line, the
// fill and the clip go where the object says.
TEST(Painter, FramesLinesShapesAndFillsGoWhereTheObjectSays) {
    reporttest::app();
    const QRectF r(40, 40, 120, 60);
    // These probe points are the middle of each side of r (40..160 by 40..100), its centre, and a
    // point 20 px above it.
    const QPoint left(40, 70), right(160, 70), top(100, 40), bottom(100, 100), inside(100, 70),
        above(100, 20);
    const QRgb red = qRgb(255, 0, 0), white = qRgb(255, 255, 255), blue = qRgb(0, 0, 255);
    // A bare memo on r with a 3 px red frame; the bit mask in typ selects which sides are drawn.
    auto frame = [&](int typ) {
        PreparedObject o = memoOf(QString(), r);
        o.FrameTyp = typ;
        o.FrameWidth = 3;
        o.FrameColor = red;
        return o;
    };
    // An object of the given kind and shape, with a 5 px red outline and no fill; the line cases
    // pass Rectangle as their shape.
    auto object = [&](ObjectKind kind, ShapeKind shape, const QRectF& rect) {
        PreparedObject o = memoOf(QString(), rect);
        o.Kind = kind;
        o.Shape = shape;
        o.FrameWidth = 5;
        o.FrameColor = red;
        return o;
    };
    PreparedObject filledMemo = memoOf(QString(), r);
    filledMemo.Filled = true;
    filledMemo.Fill = blue;
    PreparedObject filledShape = object(ObjectKind::Shape, ShapeKind::Rectangle, r);
    filledShape.Filled = true;
    filledShape.Fill = blue;
    PreparedObject diagonalLine = object(ObjectKind::Line, ShapeKind::Rectangle, r);
    diagonalLine.Diagonal = true;
    struct Case {
        const char* what;
        PreparedObject o;
        std::vector<std::pair<QPoint, QRgb>> pixels;
    };
    // Each case lists points with the colour they must have. A frame bit paints only its own side,
    // and 16 lies outside the four side bits and paints nothing. A line runs along the longer
    // dimension of its rect: along the top for a wide rect, down the left for a tall one. It stops
    // at the rect's ends, so points 2 and 3 px beyond x 160 and 40 stay white. A rectangle's
    // corner is red where an ellipse's is white. Diagonal1 rises from bottom-left to top-right,
    // Diagonal2 falls from top-left.
    const Case cases[] = {
        {"left side", frame(1), {{left, red}, {right, white}, {top, white}, {bottom, white}}},
        {"right side", frame(2), {{left, white}, {right, red}, {top, white}, {bottom, white}}},
        {"top side", frame(4), {{left, white}, {right, white}, {top, red}, {bottom, white}}},
        {"bottom side", frame(8), {{left, white}, {right, white}, {top, white}, {bottom, red}}},
        {"no frame", frame(16), {{left, white}, {right, white}, {top, white}, {bottom, white}}},
        {"filled memo", filledMemo, {{inside, blue}, {above, white}}},
        {"wide line: along the top",
         object(ObjectKind::Line, ShapeKind::Rectangle, r),
         {{top, red}, {bottom, white}, {left, white}, {QPoint(162, 40), white}, {QPoint(37, 40), white}}},
        {"tall line: along the left",
         object(ObjectKind::Line, ShapeKind::Rectangle, QRectF(40, 40, 60, 120)),
         {{left, red}, {QPoint(100, 100), white}, {top, white}}},
        {"diagonal line", diagonalLine, {{QPoint(100, 70), red}, {QPoint(100, 45), white}}},
        {"rectangle",
         object(ObjectKind::Shape, ShapeKind::Rectangle, r),
         {{left, red}, {right, red}, {top, red}, {bottom, red}, {QPoint(41, 41), red}, {inside, white}}},
        {"filled rectangle", filledShape, {{inside, blue}, {top, red}}},
        {"ellipse",
         object(ObjectKind::Shape, ShapeKind::Ellipse, r),
         {{left, red}, {top, red}, {QPoint(42, 42), white}}},
        {"triangle",
         object(ObjectKind::Shape, ShapeKind::Triangle, r),
         {{bottom, red}, {QPoint(100, 41), red}, {QPoint(45, 45), white}}},
        {"diamond",
         object(ObjectKind::Shape, ShapeKind::Diamond, r),
         {{QPoint(100, 41), red}, {QPoint(159, 70), red}, {QPoint(45, 45), white}, {bottom, red}}},
        {"diagonal up",
         object(ObjectKind::Shape, ShapeKind::Diagonal1, r),
         {{QPoint(100, 70), red}, {QPoint(45, 43), white}, {QPoint(155, 43), red}}},
        {"diagonal down",
         object(ObjectKind::Shape, ShapeKind::Diagonal2, r),
         {{QPoint(100, 70), red}, {QPoint(45, 43), red}, {QPoint(155, 43), white}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage image = render(onePage(c.o));
        for (const auto& [at, colour] : c.pixels) {
            SCOPED_TRACE(testing::Message() << at.x() << "," << at.y());
            // Colours are compared by name rather than by QRgb value, so a failure prints readable
            // #rrggbb strings.
            EXPECT_EQ(QColor(image.pixel(at)).name().toStdString(), QColor(colour).name().toStdString());
        }
    }
}

// The page's margins and the band's place move everything on them.
TEST(Painter, MarginsAndBandsMoveWhatIsOnThem) {
    reporttest::app();
    PreparedObject mark;
    mark.Kind = ObjectKind::Shape;
    mark.Rect = QRectF(0, 0, 10, 10);
    mark.Filled = true;
    mark.Fill = qRgb(0, 0, 0);
    PreparedReport report = onePage(mark);
    PreparedPage& page = report.Pages[0];
    page.LeftMargin = 10;
    page.TopMargin = 20;
    PreparedBand& band = page.Bands.emplace_back();
    band.Top = 100;
    // onePage has already copied mark at (0, 0), so this new rect applies only to the copy placed
    // on the band.
    mark.Rect = QRectF(50, 5, 10, 10);
    band.Objects.push_back(mark);
    const QImage image = render(report);
    // Margins are in millimetres and are converted with kPixelsPerMm, while object and band
    // positions are already in pixels.
    const QPointF origin(10 * kPixelsPerMm, 20 * kPixelsPerMm);
    const QRect onPage = ink(image, QRect(origin.toPoint(), QSize(30, 30)));
    // The 1.5 px tolerance covers rounding of the millimetre origin to whole pixels.
    EXPECT_NEAR(onPage.left(), origin.x(), 1.5);
    EXPECT_NEAR(onPage.top(), origin.y(), 1.5);
    // The band's copy should start 50 px right of the margin origin and 105 px below it (band.Top
    // 100 plus the rect's 5). The search window starts 40 by 90 px from the origin, so the
    // page-level mark stays outside it.
    const QRect onBand = ink(image, QRect((origin + QPointF(40, 90)).toPoint(), QSize(40, 40)));
    EXPECT_NEAR(onBand.left(), origin.x() + 50, 1.5);
    EXPECT_NEAR(onBand.top(), origin.y() + 105, 1.5);
}

// A clipped memo keeps its text inside it; an unclipped one lets the lines that
// do not fit run out of it.
TEST(Painter, AnUnclippedMemosTextRunsOutOfIt) {
    reporttest::app();
    const QString lines = QStringLiteral("M\nM\nM\nM\nM\nM");
    // Six lines go into a memo only 20 px tall, spanning y 20..40. When clipped, the ink must end
    // by y 40; when unclipped, it must reach past y 60, at least two lines further.
    for (const bool clipped : {true, false}) {
        SCOPED_TRACE(clipped);
        PreparedObject memo = memoOf(lines, QRectF(20, 20, 100, 20));
        memo.Clipped = clipped;
        const QRect box = ink(render(onePage(memo)), QRect(0, 0, 200, 200));
        ASSERT_TRUE(box.isValid());
        if (clipped)
            EXPECT_LE(box.bottom(), 40);
        else
            EXPECT_GT(box.bottom(), 60);
    }
}

// A memo's measured height is the one its text is painted in: the wrap width leaves both side gaps out,
// and the height holds the top and the bottom gap.
TEST(Painter, MeasuredHeightLeavesTheGapsOut) {
    reporttest::app();
    const QString text = QStringLiteral("MMMM MMMM");
    // The one-line unit is measured on a 400 px memo with default gaps, less 2.
    const double line = memoTextHeight(memoOf(QStringLiteral("M"), QRectF(0, 0, 400, 20))) - 2;
    // The narrowest memo without gaps that holds the text on one line.
    PreparedObject bare = memoOf(text, QRectF(0, 0, 10, 20));
    bare.GapX = bare.GapY = 0;
    // The gapless memo widens 1 px at a time until the text measures under 1.5 lines. The 1000 px
    // cap stops the loop even if the text never fits one line.
    while (memoTextHeight(bare) > line * 1.5 && bare.Rect.width() < 1000)
        bare.Rect.setWidth(bare.Rect.width() + 1);
    const double fits = bare.Rect.width();
    struct Case {
        double width, gapX, gapY;
        int lines;
    };
    // fits is the narrowest width that holds the text on one line. In the first case, fits + 80
    // less two 40 px gaps leaves exactly fits: one line. In the second, fits + 60 less 80 leaves
    // fits - 20: two lines. In the third, fits + 60 less two 20 px gaps leaves fits + 20: one
    // line. gapY changes between cases to show that the height adds 2 * gapY to the lines.
    const Case cases[] = {{fits + 80, 40, 10, 1}, {fits + 60, 40, 10, 2}, {fits + 60, 20, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        PreparedObject memo = memoOf(text, QRectF(0, 0, c.width, 20));
        memo.GapX = c.gapX;
        memo.GapY = c.gapY;
        // A third of a line of tolerance makes one line too many or too few always fail.
        EXPECT_NEAR(memoTextHeight(memo), c.lines * line + 2 * c.gapY, line / 3);
    }
}
