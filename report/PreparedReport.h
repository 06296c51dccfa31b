#pragma once
// Prepared pages as plain data: what the preview, the printer and the PDF export paint, and what a saved
// prepared report holds.
#include "report/ReportTemplate.h"

#include <QIODevice>
#include <QRectF>
#include <QRgb>

namespace report {

struct FontDesc {
    QString Family = QStringLiteral("Arial");
    double PointSize = 10;
    int Style = 0; // bits: 1 bold, 2 italic, 4 underline, 8 strike-out
    QRgb Color = qRgb(0, 0, 0);
};

struct PreparedObject {
    ObjectKind Kind = ObjectKind::Memo;
    QString Name;
    QRectF Rect; // pixels at 96 dpi, relative to the band (or to the printable area for page objects)
    QString Text;
    FontDesc Font;
    HAlignment HAlign = HAlignment::Left;
    VAlignment VAlign = VAlignment::Top;
    bool WordWrap = true;
    bool Clipped = true;
    double GapX = 2, GapY = 1;
    int FrameTyp = 0;
    double FrameWidth = 1;
    QRgb FrameColor = qRgb(0, 0, 0);
    FrameStyle LineStyle = FrameStyle::Solid;
    bool Filled = false;
    QRgb Fill = qRgb(255, 255, 255);
    bool Diagonal = false;
    ShapeKind Shape = ShapeKind::Rectangle;
};

struct PreparedBand {
    QString Name;
    BandKind Kind = BandKind::MasterData;
    double Top = 0; // pixels from the top of the printable area
    double Height = 0;
    std::vector<PreparedObject> Objects;
};

struct PreparedPage {
    double PaperWidth = 210, PaperHeight = 297; // millimetres, in the page's orientation
    double LeftMargin = 10, RightMargin = 10, TopMargin = 10, BottomMargin = 10;
    bool Landscape = false;
    std::vector<PreparedBand> Bands;
    std::vector<PreparedObject> Objects;
};

struct PreparedReport {
    std::vector<PreparedPage> Pages;
};

// Every memo text of the page, one per line, for the find function and for tests.
QString pageText(const PreparedPage& page);

void savePreparedReport(const PreparedReport& report, QIODevice& device);
// Raises ReportError when the device does not hold a saved prepared report.
PreparedReport loadPreparedReport(QIODevice& device);

} // namespace report
