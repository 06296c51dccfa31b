#pragma once
// Sorting by raw values and one filter per column over the invoice model; the table's order is untouched.
#include <QSortFilterProxyModel>
#include <QStringList>

namespace app {

class InvoiceFilterProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit InvoiceFilterProxy(QObject* parent = nullptr);

    // A row passes when each non-empty filter is found, ignoring case, in its column's shown text.
    void setColumnFilter(int column, const QString& text);
    QString columnFilter(int column) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QStringList filters_;
};

} // namespace app
