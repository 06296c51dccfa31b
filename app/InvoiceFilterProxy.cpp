/*
 * Keeps a text filter and a value filter per column in filters_, grown on demand by filterAt, and
 * rejects a row unless every set filter matches that row's displayed text. The setters return
 * early when nothing changes and otherwise re-run only the row filter. Sorting reads the model's
 * SortRole, and distinctValues orders a column's distinct shown texts by those keys through
 * sortsBefore.
 */
#include "app/InvoiceFilterProxy.h"

#include "app/InvoiceModel.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace app {

InvoiceFilterProxy::InvoiceFilterProxy(QObject* parent) : QSortFilterProxyModel(parent) {
    setSortRole(InvoiceModel::SortRole);
}

InvoiceFilterProxy::ColumnFilter& InvoiceFilterProxy::filterAt(int column) {
    if (filters_.size() <= column) {
        // Only the setters grow the list; the readers treat a missing column as unfiltered.
        filters_.resize(column + 1);
    }
    return filters_[column];
}

void InvoiceFilterProxy::setColumnFilter(int column, const QString& text) {
    // Negative columns are ignored, and an unchanged text skips refiltering every row.
    if (column < 0 || columnFilter(column) == text) {
        return;
    }
    filterAt(column).text = text;
    invalidateRowsFilter();
}

QString InvoiceFilterProxy::columnFilter(int column) const {
    return column >= 0 && column < filters_.size() ? filters_[column].text : QString();
}

void InvoiceFilterProxy::setValueFilter(int column, const std::optional<QString>& value) {
    if (column < 0 || valueFilter(column) == value) {
        return;
    }
    filterAt(column).value = value;
    invalidateRowsFilter();
}

std::optional<QString> InvoiceFilterProxy::valueFilter(int column) const {
    return column >= 0 && column < filters_.size() ? filters_[column].value : std::nullopt;
}

bool InvoiceFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    const QAbstractItemModel* model = sourceModel();
    for (int column = 0; column < filters_.size(); ++column) {
        const ColumnFilter& filter = filters_[column];
        // A column with neither filter is skipped without reading its data.
        if (filter.text.isEmpty() && !filter.value) {
            continue;
        }
        const QString shown = model->index(sourceRow, column, sourceParent).data(Qt::DisplayRole).toString();
        // Both filters test the same shown text: with text "ab" and value "Abc", a cell "Abc"
        // passes, while "abc" meets the case-insensitive text but fails the exact value.
        if (!shown.contains(filter.text, Qt::CaseInsensitive) || (filter.value && shown != *filter.value)) {
            return false;
        }
    }
    return true;
}

QStringList InvoiceFilterProxy::distinctValues(int column) const {
    const QAbstractItemModel* model = sourceModel();
    if (model == nullptr || column < 0 || column >= model->columnCount()) {
        return {};
    }
    struct Value {
        QVariant key;
        QString shown;
    };
    std::vector<Value> values;
    // The first row with a given shown text supplies its sort key; later rows with the same text
    // are dropped whatever their key.
    QSet<QString> seen;
    // Rows come from the source model, so rows hidden by the current filters still give values.
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, column);
        QString shown = index.data(Qt::DisplayRole).toString();
        if (!seen.contains(shown)) {
            seen.insert(shown);
            values.push_back({index.data(sortRole()), std::move(shown)});
        }
    }
    // Stable, so texts with equal keys keep their row order.
    std::stable_sort(values.begin(), values.end(),
                     [this](const Value& a, const Value& b) { return sortsBefore(a.key, b.key); });
    QStringList list;
    list.reserve(static_cast<qsizetype>(values.size()));
    for (Value& value : values) {
        list.append(std::move(value.shown));
    }
    return list;
}

// The comparison the proxy's own lessThan makes for the values the model gives: numbers as numbers,
// everything else as text.
bool InvoiceFilterProxy::sortsBefore(const QVariant& left, const QVariant& right) const {
    // Keys compare as numbers only when both are doubles; otherwise they compare as text, where
    // "10" sorts before "9".
    if (left.typeId() == QMetaType::Double && right.typeId() == QMetaType::Double) {
        return left.toDouble() < right.toDouble();
    }
    if (isSortLocaleAware()) {
        return left.toString().localeAwareCompare(right.toString()) < 0;
    }
    return left.toString().compare(right.toString(), sortCaseSensitivity()) < 0;
}

} // namespace app
