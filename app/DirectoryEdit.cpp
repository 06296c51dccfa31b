#include "app/DirectoryEdit.h"

#include "app/HandlerGuard.h"

#include <QAction>
#include <QFileDialog>
#include <QStyle>

namespace app {

DirectoryEdit::DirectoryEdit(QWidget* parent)
    : QLineEdit(parent), browse_(addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), TrailingPosition)) {
    connect(browse_, &QAction::triggered, this, [this] { guarded(this, [this] { browse(); }); });
}

void DirectoryEdit::browse() {
    const QString folder = QFileDialog::getExistingDirectory(this, {}, text());
    if (!folder.isEmpty()) {
        setText(folder);
    }
}

} // namespace app
