#pragma once
// What the window tests share: the application object, invoice files written into a temporary folder, and
// a way through the modal windows a handler opens.
#include <QDir>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace apptest {

struct Invoice {
    int serie = 1;
    int nNF = 1;
    QString dhEmi = QStringLiteral("2026-12-01T10:15:00-03:00"); // empty: no issue date
    QString vNF = QStringLiteral("10.00");
    QString xNome = QStringLiteral("Mercado Exemplo Ltda");
};

// An NFC-e of layout 4.00 in its nfeProc envelope, UTF-8.
std::string invoiceXml(const Invoice& invoice);
void writeFile(const QDir& dir, const QString& name, const std::string& bytes);

// What a modal window showed: a message box's text, or the gap window's list.
struct ModalSeen {
    enum class Kind { Message, Gap, Other } kind;
    QString text;
};

// Runs action; each modal window it opens is recorded and closed: a message box by the given button
// (Ok when it has none), the gap window by its "Sair" button.
std::vector<ModalSeen> runThroughModals(const std::function<void()>& action,
                                        QMessageBox::StandardButton answer = QMessageBox::Ok);

} // namespace apptest
