#pragma once
// The grid's model over the invoice table: one row per record in table order, no rows while it is closed.
#include "app/InvoiceTable.h"
#include "rtl/Variants.h"

#include <QAbstractTableModel>

namespace app {

class InvoiceModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The raw value of a cell: the text, or the double of Valor.
    static constexpr int SortRole = Qt::UserRole;

    explicit InvoiceModel(InvoiceTable& table, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool insertRows(int row, int count, const QModelIndex& parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

    // The value at a record (table order) and item (column list order), as the gap check reads it;
    // rtl::Exception "RecordIndex out of range" / "ItemIndex out of range" outside the rows shown.
    rtl::Variant GetValue(int32_t recordIndex, int32_t itemIndex) const;

    // Lets the views see a change made to the table behind the model's back, such as an import.
    template <class F> void changeTable(F&& change) {
        beginResetModel();
        struct EndReset {
            InvoiceModel* model;
            ~EndReset() { model->endResetModel(); }
        } end{this};
        change();
    }

    static Column columnAt(int section) { return kFields[static_cast<size_t>(section)].column; }

private:
    // The shown text, or under SortRole the raw value.
    QVariant cellValue(int32_t row, Column column, int role) const;

    InvoiceTable& table_;
};

} // namespace app
