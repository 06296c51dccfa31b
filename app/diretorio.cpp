/*
 * Builds a small fixed-size dialog with a folder edit and a button. Pressing the button, or Enter
 * on it, copies the typed folder to the main window's endereco and closes the dialog.
 */
#include "app/diretorio.h"

#include "app/AppStyle.h"
#include "app/DirectoryEdit.h"
#include "app/HandlerGuard.h"
#include "app/Principal.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

TfrmDiretorio::TfrmDiretorio(TfrmPrincipal& principal, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), principal_(principal) {
    setWindowTitle(u"Diretório"_s);
    setFont(app::tahomaFont(11));
    setFixedSize(455, 66);

    diredtPasta = new app::DirectoryEdit(this);
    diredtPasta->setGeometry(8, 23, 312, 21);

    AdvSmoothButton1 = new QPushButton(u"Selecionar Diretório"_s, this);
    AdvSmoothButton1->setGeometry(326, 16, 120, 35);
    AdvSmoothButton1->setAutoDefault(false);
    app::styleSmoothButton(AdvSmoothButton1, app::robotoFont(11, false), 6);
    app::pressOnEnter(AdvSmoothButton1);
    connect(AdvSmoothButton1, &QPushButton::clicked, this,
            [this] { app::guarded(this, [this] { AdvSmoothButton1Click(); }); });

    app::centreOnScreen(this);
}

// The text is stored exactly as typed; nothing checks that the folder exists.
void TfrmDiretorio::AdvSmoothButton1Click() {
    principal_.endereco = diredtPasta->text();
    close();
}
