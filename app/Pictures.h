#pragma once
// The pictures of the windows, drawn here rather than stored.
#include <QPixmap>

namespace app {

// 50 x 50: a white invoice sheet for the dark-blue header.
QPixmap headerIcon();
// 42 x 42, white: the minimise and close glyphs.
QPixmap minimiseGlyph();
QPixmap closeGlyph();
// 638 x 576: the maker's logo, stretched by its label.
QPixmap makerLogo();
// 24 x 24, white: the arrow of "IMPORTAR".
QPixmap importGlyph();

} // namespace app
