#pragma once
// A progress bar whose empty range 0..0 shows an empty bar rather than a busy animation.
#include <QProgressBar>

namespace app {

class ProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit ProgressBar(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace app
