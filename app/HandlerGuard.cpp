/*
 * Turns the exception in flight into text and shows it in a modal critical box owned by the given
 * widget; both functions are noexcept, so guarded can call them from its catch block.
 */
#include "app/HandlerGuard.h"

#include "app/QtText.h"
#include "rtl/Exceptions.h"

#include <QGuiApplication>
#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace app {

void showException(QWidget* owner, const QString& message) noexcept {
    try {
        QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), message,
                        QMessageBox::Ok, owner);
        box.exec();
    } catch (...) {
        // Nothing is left to report with: the handler's work is over either way.
    }
}

QString currentExceptionMessage() noexcept {
    try {
        // Rethrowing lets the catch clauses pick the type, rtl::Exception before std::exception.
        throw;
    } catch (const rtl::Exception& e) {
        return toQString(e.Message());
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return u"Unknown exception"_s;
    }
}

} // namespace app
