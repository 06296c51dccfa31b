/*
 * Tests the report path of the main window: the invoice table served as a report data set,
 * preparing the example report with an empty table and with imported rows, the PDF export filter's
 * metadata, and the report's date settings built from the global format settings. addRow fills one
 * record. loadExample registers the window's data set under app::kReportDataSetName, copies the
 * global settings into the report and loads the example file, in that order. Brazilian settings
 * are installed where printed amounts are checked.
 */
#include "app/Principal.h"
#include "rtl/CodePage.h"
#include "rtl/FormatSettings.h"

#include <gtest/gtest.h>

namespace {

// Serie, Emissao and Chave are fixed, so rows differ only in number, value and trade name.
void addRow(app::InvoiceTable& table, const char16_t* numero, double valor, const char16_t* fantasia) {
    const int32_t row = table.Append();
    table.SetText(row, app::Column::Serie, u"1");
    table.SetText(row, app::Column::Numero, numero);
    table.SetText(row, app::Column::Emissao, u"01/12/2026");
    table.SetText(row, app::Column::Chave, u"35261200000000000000650010000000011000000010");
    table.SetDouble(row, app::Column::Valor, valor);
    table.SetText(row, app::Column::Fantasia, fantasia);
}

void loadExample(TfrmPrincipal& window) {
    window.frxReport1.RegisterDataSet(QString::fromUtf16(app::kReportDataSetName), &window.dsXML);
    window.frxReport1.Settings() = app::ReportSettingsFromGlobal();
    // A failed load ends only this helper; the calling test goes on running.
    ASSERT_TRUE(window.frxReport1.LoadFromFile(QStringLiteral(UXML_EXAMPLES "/F000001.fr3"), false));
}

} // namespace

TEST(ReportPrint, InvoiceTableIsTheDataSetWithItsSixFields) {
    app::InvoiceTable table;
    app::InvoiceDataSet ds(table);
    const char* const names[] = {"Serie", "Numero", "Emissao", "Chave", "Valor", "Fantasia"};
    ASSERT_EQ(ds.fieldCount(), 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(ds.fieldName(i).toStdString(), names[i]);
        // Index 4, Valor, is the only Float field; the other five are Text.
        EXPECT_EQ(ds.fieldType(i), i == 4 ? report::FieldType::Float : report::FieldType::Text);
    }
    // The data set starts closed, and opening it opens the underlying table.
    EXPECT_FALSE(ds.IsOpen());
    ds.Open();
    EXPECT_TRUE(table.Active());
    addRow(table, u"42", 1234.56, u"JOSÉ & FILHOS");
    ASSERT_EQ(ds.rowCount(), 1);
    EXPECT_EQ(ds.value(0, 1), report::Value(QStringLiteral("42")));
    EXPECT_EQ(ds.value(0, 4), report::Value(1234.56));
    // The accented name is kept in the table as Windows-1252 and reads back through the data set
    // as the same Unicode text.
    EXPECT_EQ(ds.value(0, 5), report::Value(QStringLiteral("JOSÉ & FILHOS"))) << "stored as Windows-1252";
    // An unknown field name gives -1.
    EXPECT_EQ(ds.fieldIndex(QStringLiteral("cupom")), -1);
}

TEST(ReportPrint, PrintingBeforeAnImportOpensTheEmptyTable) {
    rtl::ScopedFormatSettings brazil(rtl::BrazilianFormatSettings());
    TfrmPrincipal window;
    // The table is still closed here; preparing the report opens it.
    ASSERT_FALSE(window.tblNotasXML.Active());
    loadExample(window);
    window.frxReport1.PrepareReport();
    EXPECT_TRUE(window.tblNotasXML.Active()) << "the report leaves the table open";
    const auto& pages = window.frxReport1.Prepared().Pages;
    ASSERT_EQ(pages.size(), 1u);
    // With no rows, the single page carries no MasterData or Footer band.
    for (const auto& band : pages[0].Bands) {
        EXPECT_NE(band.Kind, report::BandKind::MasterData);
        EXPECT_NE(band.Kind, report::BandKind::Footer);
    }
}

TEST(ReportPrint, ImportedRowsPrintWithCountAndTotal) {
    rtl::ScopedFormatSettings brazil(rtl::BrazilianFormatSettings());
    TfrmPrincipal window;
    window.tblNotasXML.Open();
    addRow(window.tblNotasXML, u"7", 1000.5, u"MERCADO EXEMPLO");
    addRow(window.tblNotasXML, u"8", 234.06, u"MERCADO EXEMPLO");
    loadExample(window);
    // Printing twice loads and prepares afresh each time.
    for (int print = 0; print < 2; ++print) {
        SCOPED_TRACE(print);
        // Both passes must give the same page; the window is reloaded at the end of each.
        window.frxReport1.PrepareReport();
        const auto& pages = window.frxReport1.Prepared().Pages;
        ASSERT_EQ(pages.size(), 1u);
        const QString text = report::pageText(pages[0]);
        EXPECT_TRUE(text.contains(QStringLiteral("MERCADO EXEMPLO")));
        // Amounts use the Brazilian decimal comma. The total 1000.5 + 234.06 = 1234.56 shows as
        // "R$ 1.234,56".
        EXPECT_TRUE(text.contains(QStringLiteral("1000,50")));
        EXPECT_TRUE(text.contains(QStringLiteral("234,06")));
        EXPECT_TRUE(text.contains(QStringLiteral("R$ 1.234,56")));
        EXPECT_TRUE(text.contains(QStringLiteral("Página: 0001")));
        loadExample(window);
    }
}

// The preview exports through the window's PDF export filter, with the author and subject it keeps.
TEST(ReportPrint, ThePreviewExportsThroughTheWindowsPdfFilter) {
    TfrmPrincipal window;
    const report::PdfExport filter = window.frxReport1.PdfExportFilter();
    // The filter carries this author and subject text.
    EXPECT_EQ(filter.Author, QStringLiteral("FastReport"));
    EXPECT_EQ(filter.Subject, QStringLiteral("FastReport PDF export"));
}

TEST(ReportPrint, ReportDatesUseTheRegionalDateSeparator) {
    rtl::TFormatSettings settings = rtl::BrazilianFormatSettings();
    settings.ShortDateFormat = u"yyyy/mm/dd";
    settings.DateSeparator = u'-';
    rtl::ScopedFormatSettings scope(settings);
    // The slashes of "yyyy/mm/dd" are replaced by the regional separator '-', giving "yyyy-mm-dd".
    EXPECT_EQ(app::ReportSettingsFromGlobal().ShortDateFormat.toStdString(), "yyyy-mm-dd");
}
