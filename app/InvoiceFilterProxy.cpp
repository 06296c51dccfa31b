#include "app/InvoiceFilterProxy.h"

#include "app/InvoiceModel.h"

namespace app {

InvoiceFilterProxy::InvoiceFilterProxy(QObject* parent) : QSortFilterProxyModel(parent) {
    setSortRole(InvoiceModel::SortRole);
}

void InvoiceFilterProxy::setColumnFilter(int column, const QString& text) {
    if (column < 0) {
        return;
    }
    if (filters_.size() <= column) {
        filters_.resize(column + 1);
    }
    if (filters_[column] == text) {
        return;
    }
    filters_[column] = text;
    invalidateRowsFilter();
}

QString InvoiceFilterProxy::columnFilter(int column) const {
    return column >= 0 && column < filters_.size() ? filters_[column] : QString();
}

bool InvoiceFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    const QAbstractItemModel* model = sourceModel();
    for (int column = 0; column < filters_.size(); ++column) {
        if (filters_[column].isEmpty()) {
            continue;
        }
        const QString shown = model->index(sourceRow, column, sourceParent).data(Qt::DisplayRole).toString();
        if (!shown.contains(filters_[column], Qt::CaseInsensitive)) {
            return false;
        }
    }
    return true;
}

} // namespace app
