#pragma once
// A folder edit: the user types a path or picks a folder with the button at its right end.
#include <QLineEdit>

class QAction;

namespace app {

class DirectoryEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DirectoryEdit(QWidget* parent = nullptr);

    QAction* browseAction() const { return browse_; }

private:
    void browse();

    QAction* browse_;
};

} // namespace app
