#pragma once
// The folder window: created at start and never shown; its button hands the folder to the main window.
#include <QDialog>

class QPushButton;
class TfrmPrincipal;

namespace app {
class DirectoryEdit;
}

class TfrmDiretorio : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDiretorio(TfrmPrincipal& principal, QWidget* parent = nullptr);

    void AdvSmoothButton1Click();

    app::DirectoryEdit* diredtPasta;
    QPushButton* AdvSmoothButton1;

private:
    TfrmPrincipal& principal_;
};
