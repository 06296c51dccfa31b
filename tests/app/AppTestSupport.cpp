/*
 * Creates one QApplication for the whole test program through a googletest global environment, and
 * gives the window tests three helpers: one builds invoice XML from an Invoice's fields, one
 * writes files, and one closes modal windows. runThroughModals starts a polling timer before it
 * runs the action. While a dialog opened by the action runs its own event loop, the timer keeps
 * firing there, so each modal found is recorded and closed and the action can return.
 */
#include "AppTestSupport.h"

#include "app/Quebra_Sequencia.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace apptest {
namespace {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // These are static because QApplication keeps references to argc and argv for as long as
        // it exists.
        static int argc = 1;
        static char name[] = "test_app";
        static char* argv[] = {name, nullptr};
        application_ = std::make_unique<QApplication>(argc, argv);
    }
    // The application is destroyed only after every test has run, so each test's widgets are
    // created under the same instance.
    void TearDown() override { application_.reset(); }

private:
    // This pointer owns the application; SetUp creates it before the first test runs.
    std::unique_ptr<QApplication> application_;
};

// The environment is registered during static initialisation, and googletest takes ownership of
// it. The variable exists only so that the registration runs.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace

std::string invoiceXml(const Invoice& invoice) {
    // With an empty dhEmi the element is left out entirely, so the document carries no issue date.
    const QString date =
        invoice.dhEmi.isEmpty() ? QString() : QStringLiteral("<dhEmi>%1</dhEmi>").arg(invoice.dhEmi);
    // The two single-argument arg calls fill %1 and %2. The three-argument call then fills %3, %4
    // and every %5 in one pass, so a substituted value is not scanned again for markers. The name
    // is HTML-escaped so that characters like & or < keep the XML well formed.
    const QString xml =
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
            "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
            "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
            "<infNFe Id=\"NFe35261212345678000195650010000000011000000019\" versao=\"4.00\">"
            "<ide><cUF>35</cUF><cNF>00000001</cNF><natOp>VENDA</natOp><mod>65</mod>"
            "<serie>%1</serie><nNF>%2</nNF>%3<tpNF>1</tpNF><idDest>1</idDest><cMunFG>3550308</cMunFG>"
            "<tpImp>4</tpImp><tpEmis>1</tpEmis><cDV>9</cDV><tpAmb>2</tpAmb><finNFe>1</finNFe>"
            "<indFinal>1</indFinal><indPres>1</indPres><procEmi>0</procEmi><verProc>1.0</verProc></ide>"
            "<emit><CNPJ>12345678000195</CNPJ><xNome>%4</xNome><enderEmit><xLgr>Rua A</xLgr><nro>1</nro>"
            "<xBairro>Centro</xBairro><cMun>3550308</cMun><xMun>Sao Paulo</xMun><UF>SP</UF></enderEmit>"
            "<IE>111111111111</IE><CRT>1</CRT></emit>"
            "<total><ICMSTot><vBC>0.00</vBC><vICMS>0.00</vICMS><vProd>%5</vProd><vNF>%5</vNF></ICMSTot></"
            "total>"
            "<transp><modFrete>9</modFrete></transp>"
            "<pag><detPag><tPag>01</tPag><vPag>%5</vPag></detPag></pag>"
            "</infNFe></NFe></nfeProc>")
            .arg(invoice.serie)
            .arg(invoice.nNF)
            .arg(date, invoice.xNome.toHtmlEscaped(), invoice.vNF);
    // toStdString yields UTF-8 bytes, which matches the encoding the prolog declares.
    return xml.toStdString();
}

void writeFile(const QDir& dir, const QString& name, const std::string& bytes) {
    QFile file(dir.filePath(name));
    // A fatal assertion inside a void helper returns from writeFile only; the calling test keeps
    // running without the file.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

std::vector<ModalSeen> runThroughModals(const std::function<void()>& action,
                                        QMessageBox::StandardButton answer) {
    std::vector<ModalSeen> seen;
    QTimer poll;
    // The timer checks every 5 ms for a modal window.
    poll.setInterval(5);
    // The lambda captures seen by reference. That is valid because the timer, and with it this
    // connection, is destroyed when the function returns.
    QObject::connect(&poll, &QTimer::timeout, [&seen, answer] {
        QWidget* modal = QApplication::activeModalWidget();
        // If no modal is open yet, or it has not been shown, the check waits for the next tick.
        if (modal == nullptr || !modal->isVisible()) {
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            seen.push_back({ModalSeen::Kind::Message, box->text()});
            QAbstractButton* button = box->button(answer);
            // A box without the requested button is closed with the Ok result instead, so the poll
            // never leaves it open.
            button != nullptr ? button->click() : box->done(QMessageBox::Ok);
        } else if (auto* gap = qobject_cast<TfrmQuebra*>(modal)) {
            seen.push_back({ModalSeen::Kind::Gap, gap->memQuebra->toPlainText()});
            // The gap window is closed through its own button after its list text has been
            // recorded.
            gap->AdvSmoothButton1->click();
        } else {
            seen.push_back({ModalSeen::Kind::Other, modal->objectName()});
            // For any other modal only its object name is recorded, and it is closed without
            // choosing an answer.
            modal->close();
        }
    });
    // The timer has to be running before the action so that it fires inside the nested loops of
    // the dialogs the action opens. It stops when poll goes out of scope.
    poll.start();
    action();
    return seen;
}

} // namespace apptest
