#include "report/ReportPainter.h"

#include <QImage>
#include <QTextOption>

#include <cmath>

namespace report {
namespace {

QTextOption textOption(const PreparedObject& o) {
    int flags = 0;
    switch (o.HAlign) {
    case HAlignment::Left:
        flags |= Qt::AlignLeft;
        break;
    case HAlignment::Right:
        flags |= Qt::AlignRight;
        break;
    case HAlignment::Center:
        flags |= Qt::AlignHCenter;
        break;
    case HAlignment::Block:
        flags |= Qt::AlignJustify;
        break;
    }
    switch (o.VAlign) {
    case VAlignment::Top:
        flags |= Qt::AlignTop;
        break;
    case VAlignment::Bottom:
        flags |= Qt::AlignBottom;
        break;
    case VAlignment::Center:
        flags |= Qt::AlignVCenter;
        break;
    }
    QTextOption option(static_cast<Qt::Alignment>(flags));
    // A word wider than the memo is broken where it reaches the edge instead of running out of the memo,
    // where clipping would cut its end off.
    option.setWrapMode(o.WordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::ManualWrap);
    return option;
}

// A field's text may break its lines with CR LF or a lone CR, which the text layout would print as a blank.
QString layoutText(const QString& text) {
    if (!text.contains(u'\r'))
        return text;
    return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

Qt::PenStyle penStyle(FrameStyle s) {
    switch (s) {
    case FrameStyle::Dash:
        return Qt::DashLine;
    case FrameStyle::Dot:
        return Qt::DotLine;
    case FrameStyle::DashDot:
        return Qt::DashDotLine;
    case FrameStyle::DashDotDot:
        return Qt::DashDotDotLine;
    case FrameStyle::Solid:
    case FrameStyle::Double:
        break;
    }
    return Qt::SolidLine;
}

QPen framePen(const PreparedObject& o) {
    QPen pen(QColor::fromRgb(o.FrameColor));
    pen.setWidthF(std::max(0.5, o.FrameWidth));
    pen.setStyle(penStyle(o.LineStyle));
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

void paintMemo(QPainter& p, const PreparedObject& o) {
    const QRectF r = o.Rect;
    if (o.Filled)
        p.fillRect(r, QColor::fromRgb(o.Fill));
    if (!o.Text.isEmpty()) {
        p.save();
        if (o.Clipped)
            p.setClipRect(r, Qt::IntersectClip);
        const QRectF inner = r.adjusted(o.GapX, o.GapY, -o.GapX, -o.GapY);
        p.scale(1 / kTextScale, 1 / kTextScale);
        p.setFont(textFont(o.Font));
        p.setPen(QColor::fromRgb(o.Font.Color));
        QRectF scaled(inner.topLeft() * kTextScale, inner.size() * kTextScale);
        const QString text = layoutText(o.Text);
        const QTextOption option = textOption(o);
        // The painter cuts a text that does not fit at the rectangle it is given: an unclipped memo's text
        // gets a rectangle grown to hold it, grown away from its alignment so that it stays where it was.
        if (!o.Clipped)
            scaled = scaled.united(p.boundingRect(scaled, text, option));
        p.drawText(scaled, text, option);
        p.restore();
    }
    if (o.FrameTyp & 0xF) {
        QPen pen = framePen(o);
        // Each side reaches half its width past the memo's corners, so two solid sides meet without a notch
        // there; dashes keep their ends so that their pattern stays as it is.
        if (pen.style() == Qt::SolidLine)
            pen.setCapStyle(Qt::SquareCap);
        p.setPen(pen);
        if (o.FrameTyp & 1)
            p.drawLine(r.topLeft(), r.bottomLeft());
        if (o.FrameTyp & 2)
            p.drawLine(r.topRight(), r.bottomRight());
        if (o.FrameTyp & 4)
            p.drawLine(r.topLeft(), r.topRight());
        if (o.FrameTyp & 8)
            p.drawLine(r.bottomLeft(), r.bottomRight());
    }
}

void paintLine(QPainter& p, const PreparedObject& o) {
    p.setPen(framePen(o));
    const QRectF r = o.Rect;
    if (o.Diagonal)
        p.drawLine(r.topLeft(), r.bottomRight());
    else if (r.width() > r.height())
        p.drawLine(QPointF(r.left(), r.top()), QPointF(r.right(), r.top()));
    else
        p.drawLine(QPointF(r.left(), r.top()), QPointF(r.left(), r.bottom()));
}

void paintShape(QPainter& p, const PreparedObject& o) {
    p.setPen(framePen(o));
    p.setBrush(o.Filled ? QBrush(QColor::fromRgb(o.Fill)) : QBrush(Qt::NoBrush));
    const QRectF r = o.Rect;
    switch (o.Shape) {
    case ShapeKind::Rectangle:
        p.drawRect(r);
        break;
    case ShapeKind::RoundRectangle:
        p.drawRoundedRect(r, std::min(r.width(), r.height()) / 8, std::min(r.width(), r.height()) / 8);
        break;
    case ShapeKind::Ellipse:
        p.drawEllipse(r);
        break;
    case ShapeKind::Triangle:
        p.drawPolygon(QPolygonF({QPointF(r.center().x(), r.top()), r.bottomRight(), r.bottomLeft()}));
        break;
    case ShapeKind::Diamond:
        p.drawPolygon(QPolygonF({QPointF(r.center().x(), r.top()), QPointF(r.right(), r.center().y()),
                                 QPointF(r.center().x(), r.bottom()), QPointF(r.left(), r.center().y())}));
        break;
    case ShapeKind::Diagonal1:
        p.drawLine(r.bottomLeft(), r.topRight());
        break;
    case ShapeKind::Diagonal2:
        p.drawLine(r.topLeft(), r.bottomRight());
        break;
    }
    p.setBrush(Qt::NoBrush);
}

void paintObject(QPainter& p, const PreparedObject& o) {
    switch (o.Kind) {
    case ObjectKind::Memo:
        paintMemo(p, o);
        break;
    case ObjectKind::Line:
        paintLine(p, o);
        break;
    case ObjectKind::Shape:
        paintShape(p, o);
        break;
    }
}

} // namespace

QSizeF pageSizePixels(const PreparedPage& page) {
    return {page.PaperWidth * kPixelsPerMm, page.PaperHeight * kPixelsPerMm};
}

QFont textFont(const FontDesc& desc) {
    static const bool substituted = [] {
        // Templates name Windows fonts; these metric-compatible ones keep the layout.
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
        QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
        return true;
    }();
    (void)substituted;
    QFont f(desc.Family);
    const double pixels = desc.PointSize * 96.0 / 72.0 * kTextScale;
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(std::min(pixels, 100000.0)))));
    f.setBold(desc.Style & 1);
    f.setItalic(desc.Style & 2);
    f.setUnderline(desc.Style & 4);
    f.setStrikeOut(desc.Style & 8);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

double memoTextHeight(const PreparedObject& memo) {
    // Measured as painted: font metrics alone cannot wrap at word boundaries or anywhere.
    QImage device(1, 1, QImage::Format_RGB32);
    QPainter painter(&device);
    painter.setFont(textFont(memo.Font));
    const double width = std::max(1.0, (memo.Rect.width() - 2 * memo.GapX) * kTextScale);
    // The painter measures an empty text as no lines at all; a memo keeps one line's height for it.
    const QString text = memo.Text.isEmpty() ? QStringLiteral(" ") : layoutText(memo.Text);
    const QRectF bounds = painter.boundingRect(QRectF(0, 0, width, 1e9), text, textOption(memo));
    return bounds.height() / kTextScale + 2 * memo.GapY;
}

void paintPage(const PreparedReport& report, int n, QPainter& painter) {
    if (n < 0 || static_cast<size_t>(n) >= report.Pages.size())
        return;
    const PreparedPage& page = report.Pages[static_cast<size_t>(n)];
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.translate(page.LeftMargin * kPixelsPerMm, page.TopMargin * kPixelsPerMm);
    for (const auto& o : page.Objects)
        paintObject(painter, o);
    for (const auto& band : page.Bands) {
        painter.save();
        painter.translate(0, band.Top);
        for (const auto& o : band.Objects)
            paintObject(painter, o);
        painter.restore();
    }
    painter.restore();
}

} // namespace report
