#include "app/DirectoryEdit.h"

#include "app/HandlerGuard.h"

#include <QAction>
#include <QFileDialog>
#include <QStyle>

namespace app {

DirectoryEdit::DirectoryEdit(QWidget* parent)
    : QLineEdit(parent), browse_(addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), TrailingPosition)) {
    // The button takes no focus of its own; Alt+Down in the box presses it, as in the folder boxes of the
    // program's platform.
    browse_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Down));
    browse_->setShortcutContext(Qt::WidgetShortcut);
    connect(browse_, &QAction::triggered, this, [this] { guarded(this, [this] { browse(); }); });
}

void DirectoryEdit::browse() {
    const QString folder = QFileDialog::getExistingDirectory(this, {}, text());
    if (!folder.isEmpty()) {
        setText(folder);
    }
}

} // namespace app
