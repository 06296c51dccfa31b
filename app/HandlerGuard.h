#pragma once
// Every event handler runs inside guarded(): an escaping exception is shown in a message box and the
// program goes on, so none ever reaches Qt's event loop.
#include <QString>

#include <exception>
#include <utility>

class QWidget;

namespace app {

// A modal error box carrying the message; never throws.
void showException(QWidget* owner, const QString& message) noexcept;
// The message of the exception in flight; call only inside a catch block.
QString currentExceptionMessage() noexcept;

template <class F> void guarded(QWidget* owner, F&& handler) noexcept {
    try {
        std::forward<F>(handler)();
    } catch (...) {
        showException(owner, currentExceptionMessage());
    }
}

} // namespace app
