/*
 * Presents the invoice table to Qt views as a flat grid. Each row is a table record at the same
 * index, and each column is a kFields entry picked through columnAt. Reads go through cellValue,
 * which turns the table's ANSI bytes into native text or gives a double, and writes go through
 * setData. Row insertion and removal wrap the table calls in Qt's begin/end notifications so that
 * views stay in step. GetValue gives the same values as rtl::Variant and throws where the Qt
 * methods return an empty value. While the table is closed rowCount is 0, so every row is
 * rejected, even though the records are kept.
 */
#include "app/InvoiceModel.h"

#include "app/QtText.h"
#include "rtl/CodePage.h"
#include "rtl/SysUtils.h"

namespace app {

InvoiceModel::InvoiceModel(InvoiceTable& table, QObject* parent)
    : QAbstractTableModel(parent), table_(table) {}

int InvoiceModel::rowCount(const QModelIndex& parent) const {
    // Only the invisible root has children, because the model is flat.
    return parent.isValid() || !table_.Active() ? 0 : table_.RecordCount();
}

int InvoiceModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kFieldCount;
}

QVariant InvoiceModel::cellValue(int32_t row, Column column, int role) const {
    switch (fieldDef(column).type) {
    case FieldType::Text:
        return toQString(rtl::AnsiToNative(table_.Text(row, column)));
    case FieldType::Double: {
        const double value = table_.Double(row, column);
        return role == SortRole ? QVariant(value) : QVariant(toQString(rtl::FloatToStr(value)));
    }
    }
    return {};
}

QVariant InvoiceModel::data(const QModelIndex& index, int role) const {
    // This checks the current row count, so an index kept from before the table closed or shrank
    // gives an empty value instead of reaching the table's range exception.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= kFieldCount) {
        return {};
    }
    const Column column = columnAt(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case SortRole:
        return cellValue(index.row(), column, role);
    case Qt::TextAlignmentRole:
        // Only the Double field, Valor, is right-aligned; text cells keep the view's default
        // alignment.
        return fieldDef(column).type == FieldType::Double ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                          : QVariant();
    default:
        return {};
    }
}

QVariant InvoiceModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kFieldCount) {
        return {};
    }
    return toQString(kFields[static_cast<size_t>(section)].name);
}

Qt::ItemFlags InvoiceModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    // Every valid cell is editable, and each edit arrives through setData.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool InvoiceModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || index.row() >= rowCount() ||
        index.column() >= kFieldCount) {
        return false;
    }
    const Column column = columnAt(index.column());
    const rtl::String text = toNative(value.toString());
    switch (fieldDef(column).type) {
    case FieldType::Text:
        table_.SetText(index.row(), column, text);
        break;
    case FieldType::Double: {
        double number = 0.0;
        // An emptied cell holds 0; text that is no number leaves the cell as it was.
        if (!rtl::Trim(text).empty() && !rtl::TryStrToFloat(text, number)) {
            return false;
        }
        table_.SetDouble(index.row(), column, number);
        break;
    }
    }
    // The view re-reads the cell from the table, so it shows the value as stored: typing "12345"
    // into Serie leaves "123".
    emit dataChanged(index, index);
    return true;
}

bool InvoiceModel::insertRows(int row, int count, const QModelIndex& parent) {
    // A row equal to rowCount appends. With row 2 and count 3, Insert(2) runs three times and the
    // new rows are 2 to 4. A closed table is refused here rather than throwing from Insert.
    if (parent.isValid() || !table_.Active() || row < 0 || row > rowCount() || count < 1) {
        return false;
    }
    beginInsertRows(parent, row, row + count - 1);
    for (int i = 0; i < count; ++i) {
        table_.Insert(row);
    }
    endInsertRows();
    return true;
}

bool InvoiceModel::removeRows(int row, int count, const QModelIndex& parent) {
    // While the table is closed rowCount is 0, so any count of 1 or more fails this check.
    if (parent.isValid() || row < 0 || count < 1 || row + count > rowCount()) {
        return false;
    }
    beginRemoveRows(parent, row, row + count - 1);
    for (int i = 0; i < count; ++i) {
        // The same index each time: each Delete shifts the following record down into it.
        table_.Delete(row);
    }
    endRemoveRows();
    return true;
}

rtl::Variant InvoiceModel::GetValue(int32_t recordIndex, int32_t itemIndex) const {
    if (recordIndex < 0 || recordIndex >= rowCount()) {
        throw rtl::Exception(u"RecordIndex out of range");
    }
    if (itemIndex < 0 || itemIndex >= kFieldCount) {
        throw rtl::Exception(u"ItemIndex out of range");
    }
    // itemIndex follows the column list order, as section does in data.
    const Column column = columnAt(itemIndex);
    switch (fieldDef(column).type) {
    case FieldType::Text:
        return rtl::Variant::Text(rtl::AnsiToNative(table_.Text(recordIndex, column)));
    case FieldType::Double:
        return rtl::Variant::Floating(table_.Double(recordIndex, column));
    }
    return {};
}

} // namespace app
