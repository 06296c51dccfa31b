#include "app/Pictures.h"

#include "app/AppStyle.h"

#include <QPainter>
#include <QPainterPath>

#include <initializer_list>

using namespace Qt::StringLiterals;

namespace app {
namespace {

QPixmap transparentPixmap(int width, int height) {
    QPixmap pixmap(width, height);
    // A new QPixmap's contents are undefined, so it is cleared before anything is drawn.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A square glyph of white strokes on a transparent ground.
QPixmap whiteStrokes(int size, std::initializer_list<QLineF> strokes) {
    QPixmap pixmap = transparentPixmap(size, size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const QLineF& stroke : strokes) {
        p.drawLine(stroke);
    }
    return pixmap;
}

} // namespace

QPixmap headerIcon() {
    QPixmap pixmap = transparentPixmap(50, 50);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The sheet stays within the middle 38 pixels, the width the header gives it.
    QPainterPath sheet;
    // The top-right corner is cut from (30, 9) to (37, 16), and the two dark lines below draw its
    // fold.
    sheet.moveTo(13, 9);
    sheet.lineTo(30, 9);
    sheet.lineTo(37, 16);
    sheet.lineTo(37, 41);
    sheet.lineTo(13, 41);
    sheet.closeSubpath();
    p.fillPath(sheet, Qt::white);
    p.setPen(QPen(kDarkBlue, 1.5));
    p.drawLine(QPointF(30, 9), QPointF(30, 16));
    p.drawLine(QPointF(30, 16), QPointF(37, 16));
    // Four text lines, at y 21, 26, 31 and 36.
    for (int y = 21; y <= 36; y += 5) {
        p.drawLine(QPointF(17, y), QPointF(33, y));
    }
    return pixmap;
}

QPixmap minimiseGlyph() {
    // Centred on x 21 in the 42-pixel square.
    return whiteStrokes(42, {QLineF(13, 26, 29, 26)});
}

QPixmap closeGlyph() {
    // A cross from 14 to 28 on both axes, centred like the minimise bar.
    return whiteStrokes(42, {QLineF(14, 14, 28, 28), QLineF(28, 14, 14, 28)});
}

QPixmap makerLogo() {
    QPixmap pixmap = transparentPixmap(638, 576);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kDarkBlue);
    p.drawRoundedRect(QRectF(40, 40, 558, 496), 90, 90);
    p.setBrush(QColor(0, 120, 200));
    p.drawEllipse(QRectF(380, 330, 170, 170));
    QFont font = robotoFont(260, true);
    p.setFont(font);
    p.setPen(Qt::white);
    // The text box stops 66 pixels above the panel's bottom, so "NF" sits above centre, clear of
    // the lower-right circle.
    p.drawText(QRectF(40, 40, 558, 430), Qt::AlignCenter, u"NF"_s);
    return pixmap;
}

QPixmap importGlyph() {
    // A shaft ends at (12, 15) where the two head strokes meet, and the last three lines form a
    // tray from y 16 to 20.
    return whiteStrokes(24, {QLineF(12, 3, 12, 15), QLineF(7, 10, 12, 15), QLineF(17, 10, 12, 15),
                             QLineF(4, 16, 4, 20), QLineF(4, 20, 20, 20), QLineF(20, 20, 20, 16)});
}

} // namespace app
