#include "app/ProgressBar.h"

#include <QStyleOptionProgressBar>
#include <QStylePainter>

namespace app {

ProgressBar::ProgressBar(QWidget* parent) : QProgressBar(parent) {
    setTextVisible(false);
}

void ProgressBar::paintNow() {
    const bool held = !updatesEnabled();
    setUpdatesEnabled(true);
    repaint();
    setUpdatesEnabled(!held);
}

void ProgressBar::paintEvent(QPaintEvent* event) {
    // The base painting records the value it painted; without that record every new value would be painted
    // at once, one synchronous repaint per file of an import.
    if (minimum() != 0 || maximum() != 0) {
        QProgressBar::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    option.maximum = 1;
    option.progress = 0;
    painter.drawControl(QStyle::CE_ProgressBar, option);
}

} // namespace app
