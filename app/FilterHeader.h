#pragma once
// A horizontal header with a filter row under the titles: one editor per column and, while every editor
// is empty and unfocused, the hint "Clique aqui para filtrar" across the row. Each title ends in a
// drop-down button for the column's value filter, drawn highlighted while that filter is set.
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
    // The title's drop-down button in viewport coordinates; empty where the section is too narrow for one.
    QRect filterButtonRect(int logicalIndex) const;
    void setColumnFiltered(int logicalIndex, bool filtered);
    // Follows the sections after a resize, a move or a horizontal scroll.
    void placeEditors();

    QSize sizeHint() const override;

signals:
    void filterChanged(int column, const QString& text);
    void filterButtonPressed(int logicalIndex);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void updateGeometries() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void updateHint();
    int titleHeight() const;
    void paintFilterButton(QPainter* painter, const QRect& button, int logicalIndex) const;

    QList<QLineEdit*> editors_;
    QLabel* hint_;
    QList<bool> filtered_;
    // The press that opened a drop-down, so that its release neither sorts nor ends a drag.
    bool buttonPressed_ = false;
};

} // namespace app
