#pragma once
// Colours, fonts and the styled controls shared by the three windows.
#include <QColor>
#include <QFont>
#include <QString>

class QAbstractButton;
class QLabel;
class QPushButton;
class QWidget;

namespace app {

// RGB 0, 34, 69: the header bars and the smooth buttons of every window.
inline constexpr QColor kDarkBlue{0, 34, 69};
// The original platform's button face grey, active-caption blue and disabled-text grey.
inline constexpr QColor kBtnFace{240, 240, 240};
inline constexpr QColor kActiveCaption{153, 180, 209};
inline constexpr QColor kGrayText{109, 109, 109};

// Sizes are character heights in pixels; Tahoma is rarely installed, so it falls back to Liberation Sans.
QFont tahomaFont(int pixelSize);
QFont robotoFont(int pixelSize, bool bold);

// The dark-blue header panel of the frameless windows.
QWidget* makeHeaderPanel(QWidget* parent, int height);
// White text on dark blue, with the given corner radius.
void styleSmoothButton(QPushButton* button, const QFont& font, int radius);
// Enter and Return press the button while it has the focus, as Space does, without making it the window's
// default button that Enter in any other control would press.
void pressOnEnter(QAbstractButton* button);
// A white title label for a header.
QLabel* makeHeaderLabel(const QString& text, const QFont& font, QWidget* parent);

// Moves a top-level window to the centre of its screen.
void centreOnScreen(QWidget* window);

} // namespace app
