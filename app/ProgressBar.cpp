#include "app/ProgressBar.h"

#include <QStyleOptionProgressBar>
#include <QStylePainter>

namespace app {

ProgressBar::ProgressBar(QWidget* parent) : QProgressBar(parent) {
    setTextVisible(false);
}

void ProgressBar::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    if (option.minimum == 0 && option.maximum == 0) {
        option.maximum = 1;
        option.progress = 0;
    }
    painter.drawControl(QStyle::CE_ProgressBar, option);
}

} // namespace app
