#pragma once
// A progress bar whose empty range 0..0 shows an empty bar rather than a busy animation.
#include <QProgressBar>

namespace app {

class ProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit ProgressBar(QWidget* parent = nullptr);

    // While held, a new position is taken without being painted, which the bar otherwise does at once for
    // every pixel it grows; paintNow() paints it as it stands.
    void holdPainting(bool held) { setUpdatesEnabled(!held); }
    void paintNow();

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace app
