#pragma once
// A horizontal header with a filter row under the titles: one editor per column and, while every editor
// is empty and unfocused, the hint "Clique aqui para filtrar" across the row.
#include <QHeaderView>
#include <QList>

class QLabel;
class QLineEdit;

namespace app {

class FilterHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit FilterHeader(QWidget* parent = nullptr);

    void setFilterCount(int count);
    QLineEdit* filterEditor(int column) const;
    QLabel* hintLabel() const { return hint_; }
    // Follows the sections after a resize, a move or a horizontal scroll.
    void placeEditors();

    QSize sizeHint() const override;

signals:
    void filterChanged(int column, const QString& text);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void updateGeometries() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateHint();
    int titleHeight() const;

    QList<QLineEdit*> editors_;
    QLabel* hint_;
};

} // namespace app
