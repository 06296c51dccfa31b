#pragma once
// The list a header's drop-down button opens: "(Todos)" and then the column's values; a pick closes it.
#include <QFrame>
#include <QStringList>

#include <optional>

class QListWidget;

namespace app {

class HeaderFilterPopup : public QFrame {
    Q_OBJECT
public:
    // current is the value filtered now, none for all rows; opener is the button, in global coordinates.
    HeaderFilterPopup(const QStringList& values, const std::optional<QString>& current, const QRect& opener,
                      int columnWidth, QWidget* parent);

    QListWidget* list() const { return list_; }

signals:
    void picked(const std::optional<QString>& value);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Row 0 is "(Todos)".
    void pick(int row);

    QListWidget* list_;
    QRect opener_;
    bool done_ = false;
};

} // namespace app
