/*
 * Lets the report engine read the invoice table as a data set and print it with the runtime's
 * regional settings. InvoiceDataSet looks up each field in kFields, reads its column from the
 * table, and returns either a double or text converted to QString. On each click, btn1Click
 * registers that data set, copies the global format settings, loads the template from disk and
 * shows the report.
 */
#include "app/PrincipalRelatorio.h"

#include "app/Principal.h"
#include "app/QtText.h"
#include "rtl/CodePage.h"
#include "rtl/FormatSettings.h"

namespace app {
namespace {

// The field index goes straight into kFields without a bounds check, so it must lie in
// 0..kFieldCount-1.
Column columnOf(int field) {
    return kFields[static_cast<size_t>(field)].column;
}

} // namespace

QString InvoiceDataSet::fieldName(int field) const {
    return toQString(kFields[static_cast<size_t>(field)].name);
}

// Only Double columns are reported as Float; every other column type reaches the report as Text.
report::FieldType InvoiceDataSet::fieldType(int field) const {
    return kFields[static_cast<size_t>(field)].type == FieldType::Double ? report::FieldType::Float
                                                                         : report::FieldType::Text;
}

report::Value InvoiceDataSet::value(int row, int field) const {
    const Column column = columnOf(field);
    if (fieldDef(column).type == FieldType::Double)
        return table_.Double(row, column);
    // Text cells are converted from the ANSI code page to native UTF-16 before they become a
    // QString.
    return toQString(rtl::AnsiToNative(table_.Text(row, column)));
}

report::ReportSettings ReportSettingsFromGlobal() {
    const rtl::TFormatSettings& global = rtl::FormatSettings();
    report::ReportSettings s;
    s.DecimalSeparator = QChar(global.DecimalSeparator);
    s.ThousandSeparator = QChar(global.ThousandSeparator);
    // "/" in the runtime's date pattern stands for the date separator.
    s.ShortDateFormat = toQString(global.ShortDateFormat).replace(u'/', QChar(global.DateSeparator));
    s.CurrencyString = toQString(global.CurrencyString);
    return s;
}

} // namespace app

void TfrmPrincipal::btn1Click() {
    frxReport1.RegisterDataSet(app::toQString(app::kReportDataSetName), &dsXML);
    // The settings are read again on every click, so they follow the global format settings as
    // they are at print time.
    frxReport1.Settings() = app::ReportSettingsFromGlobal();
    frxReport1.LoadFromFile(app::toQString(app::kReportTemplatePath), false);
    frxReport1.ShowReport(this);
}
