#pragma once
// Sorting by raw values and the filters of each column over the invoice model; the table's order is
// untouched.
#include <QList>
#include <QSortFilterProxyModel>
#include <QStringList>

#include <optional>

namespace app {

class InvoiceFilterProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit InvoiceFilterProxy(QObject* parent = nullptr);

    // The filter row: a row passes when each non-empty text is found, ignoring case, in its column's
    // shown text.
    void setColumnFilter(int column, const QString& text);
    QString columnFilter(int column) const;

    // The header's drop-down: a row passes when its column's shown text equals the value; none lets
    // every row through. Both kinds of filter, over all columns, must pass.
    void setValueFilter(int column, const std::optional<QString>& value);
    std::optional<QString> valueFilter(int column) const;

    // The shown texts of a column over every row of the table, each once, in the order the column sorts.
    QStringList distinctValues(int column) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    struct ColumnFilter {
        QString text;
        std::optional<QString> value;
    };

    ColumnFilter& filterAt(int column);
    bool sortsBefore(const QVariant& left, const QVariant& right) const;

    QList<ColumnFilter> filters_;
};

} // namespace app
