// The main block: regional settings, the windows, and the event loop until the main window closes.
#include "app/Principal.h"
#include "app/Quebra_Sequencia.h"
#include "app/Regional.h"
#include "app/diretorio.h"
#include "rtl/FormatSettings.h"

#include <QApplication>
#include <QLocale>

using namespace Qt::StringLiterals;

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(u"UTILITARIO_NFCE"_s);
    rtl::FormatSettings() = app::FormatSettingsFromLocale(QLocale::system());

    TfrmPrincipal frmPrincipal;
    // Created as the program always did, and never shown: each gap check makes a window of its own.
    TfrmDiretorio frmDiretorio(frmPrincipal);
    TfrmQuebra frmQuebra(frmPrincipal);

    frmPrincipal.show();
    return QApplication::exec();
}
