#pragma once
// The report side of the main window: the invoice table as the report's data set, and the report's
// regional settings taken from the runtime's.
#include "app/InvoiceTable.h"
#include "report/ReportDataSet.h"
#include "report/ReportSettings.h"

namespace app {

// The report reaches the table through this link as "frxDBDataset1", with its six fields. Preparing a
// report opens the table when it is closed and leaves it open.
class InvoiceDataSet final : public report::ReportDataSet {
public:
    explicit InvoiceDataSet(InvoiceTable& table) : table_(table) {}

    bool IsOpen() const override { return table_.Active(); }
    void Open() override { table_.Open(); }
    int fieldCount() const override { return kFieldCount; }
    QString fieldName(int field) const override;
    report::FieldType fieldType(int field) const override;
    int rowCount() const override { return table_.Active() ? table_.RecordCount() : 0; }
    report::Value value(int row, int field) const override;

private:
    InvoiceTable& table_;
};

// The name templates address the invoice table by.
inline constexpr char16_t kReportDataSetName[] = u"frxDBDataset1";
// The template each print loads; with no drive letter it lies at the root of the current drive.
inline constexpr char16_t kReportTemplatePath[] = u"/utilitario nfce/rel/F000001.fr3";

// Separators, short date format and currency string of the global format settings.
report::ReportSettings ReportSettingsFromGlobal();

} // namespace app
