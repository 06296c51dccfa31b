#pragma once
// One painting routine per prepared page, shared by the preview, the printer, the PDF export and images.
#include "report/PreparedReport.h"

#include <QFont>
#include <QPainter>

namespace report {

// Paints page n in page pixels at 96 dpi from the paper's top-left corner; the caller scales the painter
// to its device. Nothing is painted for a page number out of range.
void paintPage(const PreparedReport& report, int n, QPainter& painter);

// The page's size in pixels at 96 dpi.
QSizeF pageSizePixels(const PreparedPage& page);

// Texts are laid out in a finer unit than a pixel so that fractional point sizes keep their size.
constexpr double kTextScale = 8;
QFont textFont(const FontDesc& desc);
// Height in pixels a memo needs for its text, gaps included.
double memoTextHeight(const PreparedObject& memo);

} // namespace report
