/*
 * Builds the shared look of the windows: font factories that list fallback families, a dark-blue
 * header panel and a white title label set through palettes, a style sheet for smooth buttons, and
 * window centring. pressOnEnter installs a private event filter on a button that turns a plain
 * Enter or Return key press into a click.
 */
#include "app/AppStyle.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace app {
namespace {

class EnterPresses : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<const QKeyEvent*>(event);
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            // The keypad's Enter carries KeypadModifier, so that flag is masked off; any other
            // modifier, as in Ctrl+Enter, lets the key pass on untouched.
            if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                if (auto* button = qobject_cast<QAbstractButton*>(watched)) {
                    // A key held down presses once: its repeats would queue one more import, gap window or
                    // preview each while the first keeps the program busy.
                    if (!key->isAutoRepeat()) {
                        button->click();
                    }
                    // The key is consumed even when it is an auto-repeat, so a repeat neither
                    // clicks nor reaches the button's own key handling.
                    return true;
                }
            }
        }
        // Other keys and watched objects that are not buttons go to the base filter, which lets
        // the event through.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

QFont tahomaFont(int pixelSize) {
    QFont font;
    font.setFamilies({u"Tahoma"_s, u"Liberation Sans"_s, u"DejaVu Sans"_s});
    font.setPixelSize(pixelSize);
    return font;
}

QFont robotoFont(int pixelSize, bool bold) {
    QFont font;
    font.setFamilies({u"Roboto"_s, u"Liberation Sans"_s});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QWidget* makeHeaderPanel(QWidget* parent, int height) {
    auto* panel = new QWidget(parent);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, kDarkBlue);
    panel->setPalette(palette);
    panel->setFixedHeight(height);
    return panel;
}

void styleSmoothButton(QPushButton* button, const QFont& font, int radius) {
    button->setFont(font);
    button->setCursor(Qt::PointingHandCursor);
    const QString base =
        u"QPushButton { color: white; background-color: %1; border: none; border-radius: %2px; }"
        u"QPushButton:hover { background-color: %3; }"
        u"QPushButton:pressed { background-color: %4; }"_s;
    // The hover colour is the dark blue lightened by a factor of 160 and the pressed colour
    // darkened by 130; the last arg fills %3 and %4 in one call.
    button->setStyleSheet(base.arg(kDarkBlue.name())
                              .arg(radius)
                              .arg(kDarkBlue.lighter(160).name(), kDarkBlue.darker(130).name()));
}

void pressOnEnter(QAbstractButton* button) {
    // Parented to the button, the filter is destroyed along with it.
    button->installEventFilter(new EnterPresses(button));
}

QLabel* makeHeaderLabel(const QString& text, const QFont& font, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    return label;
}

void centreOnScreen(QWidget* window) {
    // A window not yet placed on a screen falls back to the primary one; with no screen at all the
    // window stays where it is.
    const QScreen* screen = window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    // The frame geometry includes the title bar, so the whole window is centred within the screen
    // area left free by panels.
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

} // namespace app
