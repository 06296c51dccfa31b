/*
 * Drives prepareReport over templates read from inline XML and checks the prepared pages: which
 * bands print, in what order, on which sheet, where they sit, and what text each memo ends up
 * with. prepare registers a ListDataSet as "ds" and always passes BrazilianReportSettings and a
 * fixed run time, so dates, times, numbers and currency print the same on every run.
 * preparationError turns a ReportError into its message. bandNames, lastBand, memoText and count
 * read a prepared page back by band and memo name. Several tests build very large templates in
 * loops to check that linking, lookup and evaluation stay bounded in time, memory and stack.
 */
#include "ReportTestSupport.h"

#include "report/Report.h"
#include "report/ReportError.h"
#include "report/ReportPreparer.h"
#include "report/TemplateReader.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace report;
using reporttest::ListDataSet;

namespace {

// A 100 mm page with 10 mm margins: 302.36 px of printable height, bands of 20 px.
const char* const kListTemplate = R"(<?xml version="1.0" encoding="utf-8" standalone="no"?>
<TfrxReport>
  <Datasets><item DataSet="ds" DataSetName="ds"/></Datasets>
  <Variables><item Name=" cat"/><item Name="titulo" Value="'Lista ' + 'de notas'"/><item Name="vazio"/></Variables>
  <TfrxReportPage Name="Page1" PaperWidth="100" PaperHeight="100">
    <TfrxReportTitle Name="ReportTitle1" Top="0" Height="20">
      <TfrxMemoView Name="Title" Left="0" Top="0" Width="200" Height="20" Text="[titulo][vazio]: [ds.&#34;Fantasia&#34;]"/>
    </TfrxReportTitle>
    <TfrxPageHeader Name="PageHeader1" Top="30" Height="20">
      <TfrxMemoView Name="PageNo" Left="0" Top="0" Width="200" Height="20" DisplayFormat.Kind="fkNumeric" DisplayFormat.FormatStr="000#" Text="Página: [Page#]"/>
    </TfrxPageHeader>
    <TfrxHeader Name="Header1" Top="60" Height="20">
      <TfrxMemoView Name="Caption" Left="0" Top="0" Width="200" Height="20" Text="Número"/>
    </TfrxHeader>
    <TfrxMasterData Name="MasterData1" Top="90" Height="20" DataSet="ds" DataSetName="ds">
      <TfrxMemoView Name="Line" Left="0" Top="0" Width="40" Height="20" Text="[Line#]"/>
      <TfrxMemoView Name="Numero" Left="40" Top="0" Width="60" Height="20" Text="[ds.&#34;Numero&#34;]"/>
      <TfrxMemoView Name="Cupom" Left="100" Top="0" Width="60" Height="20" Text="[ds.&#34;Cupom&#34;]"/>
      <TfrxMemoView Name="Valor" Left="160" Top="0" Width="80" Height="20" DataSet="ds" DataSetName="ds" DataField="Valor" DisplayFormat.Kind="fkNumeric" DisplayFormat.FormatStr="%2.2f"/>
    </TfrxMasterData>
    <TfrxFooter Name="Footer1" Top="120" Height="20">
      <TfrxSysMemoView Name="Count" Left="0" Top="0" Width="60" Height="20" Text="[LINE#]"/>
      <TfrxMemoView Name="Total" Left="60" Top="0" Width="200" Height="20" DisplayFormat.Kind="fkNumeric" DisplayFormat.FormatStr="%2.2m" Text="[SUM(&#60;ds.&#34;Valor&#34;&#62;,MasterData1)]"/>
    </TfrxFooter>
    <TfrxReportSummary Name="ReportSummary1" Top="150" Height="20">
      <TfrxMemoView Name="Rows" Left="0" Top="0" Width="200" Height="20" Text="[COUNT(MasterData1)] de [TotalPages#]"/>
    </TfrxReportSummary>
    <TfrxPageFooter Name="PageFooter1" Top="180" Height="20">
      <TfrxMemoView Name="PageSum" Left="0" Top="0" Width="200" Height="20" DisplayFormat.Kind="fkNumeric" DisplayFormat.FormatStr="%2.2f" Text="[SUM(&#60;ds.&#34;Valor&#34;&#62;,MasterData1)]"/>
    </TfrxPageFooter>
  </TfrxReportPage>
</TfrxReport>)";

// This is the 80 mm left when two 10 mm margins come off the 100 mm paper, converted to pixels.
// The tests expect each page footer to end exactly here.
constexpr double kPrintable = 80 * kPixelsPerMm;

// The data set is registered under "ds", the name the templates use, and the run time is fixed, so
// that is what Date and Time print.
PreparedReport prepare(const char* xml, ListDataSet& ds) {
    reporttest::app();
    DataSetRegistry registry;
    registry.add(QStringLiteral("ds"), &ds);
    return prepareReport(readTemplate(QByteArray(xml)), registry, BrazilianReportSettings(),
                         QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
}

// The message of the error preparation raises, or "no error" when it prepares the report.
QString preparationError(const char* xml, ListDataSet& ds) {
    // Only ReportError is caught, so any other exception still fails the test.
    try {
        prepare(xml, ds);
        return QStringLiteral("no error");
    } catch (const ReportError& e) {
        return e.message();
    }
}

// The bands on a page of 100 x 100 mm, prepared over an empty data set.
PreparedReport prepareBands(const std::string& bands) {
    ListDataSet ds;
    const std::string xml = R"(<TfrxReport><TfrxReportPage PaperWidth="100" PaperHeight="100">)" + bands +
                            "</TfrxReportPage></TfrxReport>";
    return prepare(xml.c_str(), ds);
}

// Band names in print order, compared against names() lists.
std::vector<QString> bandNames(const PreparedPage& page) {
    std::vector<QString> names;
    for (const auto& b : page.Bands)
        names.push_back(b.Name);
    return names;
}

// Turns UTF-8 literals into QStrings so that lists of expected names compare directly with
// bandNames().
std::vector<QString> names(std::initializer_list<const char*> list) {
    std::vector<QString> out;
    for (const char* n : list)
        out.push_back(QString::fromUtf8(n));
    return out;
}

// Returns the last band of that name, or nullptr when there is none; the loop keeps overwriting
// found, so the latest match wins.
const PreparedBand* lastBand(const PreparedPage& page, const char* name) {
    const PreparedBand* found = nullptr;
    for (const auto& b : page.Bands)
        if (b.Name == QString::fromUtf8(name))
            found = &b;
    return found;
}

// Returns the text of the first object of that name. For an absent memo it returns "<missing>",
// which fails visibly instead of matching an expected empty text.
std::string memoText(const PreparedBand& band, const char* name) {
    for (const auto& o : band.Objects)
        if (o.Name == QString::fromUtf8(name))
            return o.Text.toStdString();
    return "<missing>";
}

// Each name comparison adds its bool as 0 or 1.
int count(const PreparedPage& page, const char* name) {
    int n = 0;
    for (const auto& b : page.Bands)
        n += b.Name == QString::fromUtf8(name);
    return n;
}

} // namespace

// With no rows, the header, data band and footer are left out, while the title, page header,
// summary and page footer still print.
TEST(Preparation, NoRowsGiveOnePageWithoutHeaderDataOrFooter) {
    ListDataSet ds;
    const PreparedReport r = prepare(kListTemplate, ds);
    EXPECT_TRUE(ds.IsOpen()) << "preparing opens the closed data set and leaves it open";
    EXPECT_EQ(ds.opened, 1);
    ASSERT_EQ(r.Pages.size(), 1u);
    EXPECT_EQ(bandNames(r.Pages[0]), names({"ReportTitle1", "PageHeader1", "ReportSummary1", "PageFooter1"}));
    // The variable vazio is empty and the absent row's field prints nothing, so only the evaluated
    // titulo remains.
    EXPECT_EQ(memoText(r.Pages[0].Bands[0], "Title"), "Lista de notas: ");
    // COUNT over no rows is 0 and TotalPages# is 1, and the page sum formatted with %2.2f still
    // prints 0,00.
    EXPECT_EQ(memoText(r.Pages[0].Bands[2], "Rows"), "0 de 1");
    EXPECT_EQ(memoText(r.Pages[0].Bands[3], "PageSum"), "0,00");
}

TEST(Preparation, OneRowPrintsEveryBandInOrder) {
    ListDataSet ds = ListDataSet::withRows(1);
    ds.open = true;
    const PreparedReport r = prepare(kListTemplate, ds);
    EXPECT_EQ(ds.opened, 0) << "an open data set is not opened again";
    ASSERT_EQ(r.Pages.size(), 1u);
    const PreparedPage& p = r.Pages[0];
    EXPECT_EQ(bandNames(p), names({"ReportTitle1", "PageHeader1", "Header1", "MasterData1", "Footer1",
                                   "ReportSummary1", "PageFooter1"}));
    // The title, which sits outside the data band, reads Fantasia from the data set's row.
    EXPECT_EQ(memoText(p.Bands[0], "Title"), "Lista de notas: LOJA EXEMPLO LTDA");
    // Page# 1 formatted with the numeric format 000# gives 0001.
    EXPECT_EQ(memoText(p.Bands[1], "PageNo"), "Página: 0001");
    const PreparedBand& row = p.Bands[3];
    EXPECT_EQ(memoText(row, "Line"), "1");
    EXPECT_EQ(memoText(row, "Numero"), "101");
    EXPECT_EQ(memoText(row, "Cupom"), "") << "a field the data set lacks prints empty";
    // Valor 10.25 formatted with %2.2f under Brazilian settings takes a comma decimal; the
    // footer's %2.2m adds the currency symbol.
    EXPECT_EQ(memoText(row, "Valor"), "10,25");
    // The footer starts exactly where the row ends.
    EXPECT_DOUBLE_EQ(p.Bands[4].Top, row.Top + row.Height);
    EXPECT_EQ(memoText(p.Bands[4], "Count"), "1");
    EXPECT_EQ(memoText(p.Bands[4], "Total"), "R$ 10,25");
}

TEST(Preparation, ThirtyRowsFlowOverThreePages) {
    ListDataSet ds = ListDataSet::withRows(30);
    const PreparedReport r = prepare(kListTemplate, ds);
    ASSERT_EQ(r.Pages.size(), 3u);
    // Page 1: title, page header and header (60 px), then rows up to the page footer's 20 px: 11 rows.
    EXPECT_EQ(count(r.Pages[0], "ReportTitle1"), 1);
    EXPECT_EQ(count(r.Pages[0], "Header1"), 1);
    EXPECT_EQ(count(r.Pages[0], "MasterData1"), 11);
    EXPECT_EQ(count(r.Pages[1], "ReportTitle1"), 0);
    EXPECT_EQ(count(r.Pages[1], "Header1"), 0) << "the header is not flagged ReprintOnNewPage";
    // Page 2 opens with only the 20 px page header, which leaves 262.36 px above the footer: room
    // for 13 rows.
    EXPECT_EQ(count(r.Pages[1], "MasterData1"), 13);
    // After 11 and 13 rows, 30 - 11 - 13 = 6 rows remain for page 3, followed by Footer1, the
    // summary and the page footer.
    EXPECT_EQ(count(r.Pages[2], "MasterData1"), 6);
    EXPECT_EQ(bandNames(r.Pages[2]).back(), QStringLiteral("PageFooter1"));

    for (size_t i = 0; i < r.Pages.size(); ++i) {
        SCOPED_TRACE(i);
        const PreparedPage& page = r.Pages[i];
        EXPECT_EQ(count(page, "PageHeader1"), 1);
        const PreparedBand* footer = lastBand(page, "PageFooter1");
        ASSERT_TRUE(footer);
        // On every page the page footer sits 20 px above kPrintable.
        EXPECT_NEAR(footer->Top, kPrintable - 20, 1e-9);
        EXPECT_EQ(memoText(*lastBand(page, "PageHeader1"), "PageNo"), "Página: 000" + std::to_string(i + 1));
        for (const auto& b : page.Bands) {
            if (b.Kind != BandKind::PageFooter) {
                // No other band may reach into the page footer; 1e-9 absorbs floating-point error
                // in the summed band heights.
                EXPECT_LE(b.Top + b.Height, footer->Top + 1e-9) << b.Name.toStdString();
            }
        }
    }
    const PreparedBand* lastRow = lastBand(r.Pages[2], "MasterData1");
    const PreparedBand* footer = lastBand(r.Pages[2], "Footer1");
    ASSERT_TRUE(lastRow && footer);
    EXPECT_EQ(memoText(*lastRow, "Line"), "30");
    // Page 2 ends with row 24, after 11 rows on page 1 and 13 on page 2.
    EXPECT_EQ(memoText(*lastBand(r.Pages[1], "MasterData1"), "Line"), "24");
    EXPECT_DOUBLE_EQ(footer->Top, lastRow->Top + lastRow->Height) << "the footer follows the last row";
    EXPECT_EQ(memoText(*footer, "Count"), "30");
    // Values are 10 i + 0.25 for i = 1..30.
    EXPECT_EQ(memoText(*footer, "Total"), "R$ 4.657,50");
    // COUNT covers all 30 rows across the pages, and TotalPages# gives the final 3.
    EXPECT_EQ(memoText(*lastBand(r.Pages[2], "ReportSummary1"), "Rows"), "30 de 3");
    // The page footer adds up the rows of its own page: 1..11, 12..24, 25..30.
    EXPECT_EQ(memoText(*lastBand(r.Pages[0], "PageFooter1"), "PageSum"), "662,75");
    // Rows 12..24 give 10 * 234 + 13 * 0.25 = 2343.25, with no thousands separator because the
    // format is %2.2f.
    EXPECT_EQ(memoText(*lastBand(r.Pages[1], "PageFooter1"), "PageSum"), "2343,25");
    // Rows 25..30 give 10 * 165 + 6 * 0.25 = 1651.5.
    EXPECT_EQ(memoText(*lastBand(r.Pages[2], "PageFooter1"), "PageSum"), "1651,50");
}

TEST(Preparation, BandFlagsAndRowCount) {
    // A data band without a data set prints RowCount times; the page header skips the first page, the
    // page footer the last one, and a reprinted header starts each new page.
    const char* const xml = R"(<TfrxReport><TfrxReportPage PaperWidth="100" PaperHeight="100">
      <TfrxPageHeader Name="PH" Top="0" Height="20" PrintOnFirstPage="False"/>
      <TfrxHeader Name="H" Top="10" Height="20" ReprintOnNewPage="True"/>
      <TfrxMasterData Name="M" Top="20" Height="50" RowCount="8">
        <TfrxMemoView Name="L" Left="0" Top="0" Width="40" Height="20" Text="[Line]"/>
      </TfrxMasterData>
      <TfrxPageFooter Name="PF" Top="30" Height="20" PrintOnLastPage="False"/>
    </TfrxReportPage></TfrxReport>)";
    ListDataSet ds;
    const PreparedReport r = prepare(xml, ds);
    EXPECT_FALSE(ds.IsOpen()) << "a template that does not use the data set leaves it alone";
    ASSERT_EQ(r.Pages.size(), 2u);
    // Page 1 skips PH. H takes 20 px, and five 50 px rows fit (ending at 270) before the footer
    // line at 282.36, so the sixth row moves on.
    EXPECT_EQ(bandNames(r.Pages[0]), names({"H", "M", "M", "M", "M", "M", "PF"}));
    // The last page reprints H under PH, takes the remaining three rows and leaves PF out.
    EXPECT_EQ(bandNames(r.Pages[1]), names({"PH", "H", "M", "M", "M"}));
    // [Line] without # also gives the row number: 8 on the last row.
    EXPECT_EQ(memoText(r.Pages[1].Bands.back(), "L"), "8");
}

TEST(Preparation, RowCountWithoutADataSetIsBounded) {
    // A count of billions in a template of a few bytes would print for hours until memory ran out.
    struct Case {
        const char* name;
        const char* rowCount;
        bool dataSet;
        size_t bands; // 0 when preparation fails
    };
    // A RowCount of exactly 1,000,000 is accepted and one more fails with a message naming the
    // band. Once a data set is attached, the RowCount is not applied and only the three rows
    // print.
    const Case cases[] = {
        {"a million lines", "1000000", false, 1000000},
        {"one line more", "1000001", false, 0},
        {"billions of lines", "2000000000", false, 0},
        {"billions of lines over a data set of three rows", "2000000000", true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string xml =
            std::string(
                R"(<TfrxReport><TfrxReportPage><TfrxMasterData Name="MasterData1" Height="0" RowCount=")") +
            c.rowCount + (c.dataSet ? R"(" DataSet="ds)" : "") + R"("/></TfrxReportPage></TfrxReport>)";
        ListDataSet ds = ListDataSet::withRows(3);
        if (c.bands == 0) {
            EXPECT_EQ(
                preparationError(xml.c_str(), ds),
                QStringLiteral("MasterData1: RowCount %1 is too large").arg(QString::fromUtf8(c.rowCount)));
            continue;
        }
        const PreparedReport r = prepare(xml.c_str(), ds);
        ASSERT_EQ(r.Pages.size(), 1u);
        EXPECT_EQ(r.Pages[0].Bands.size(), c.bands);
    }
}

TEST(Preparation, OrderChildStretchAndNewPages) {
    // Title after the page header, a child band after its parent, a data band that starts a page per row,
    // an object on the page itself (first sheet only) and a stretched band that grows with its memo.
    const char* const xml =
        R"(<TfrxReport><TfrxReportPage PaperWidth="100" PaperHeight="100" TitleBeforeHeader="False">
      <TfrxMemoView Name="OnPage" Left="0" Top="0" Width="50" Height="20" Text="folha"/>
      <TfrxReportTitle Name="T" Top="0" Height="20" Child="C"/>
      <TfrxPageHeader Name="PH" Top="10" Height="20"/>
      <TfrxChild Name="C" Top="15" Height="10"/>
      <TfrxMasterData Name="M" Top="20" Height="20" RowCount="2" StartNewPage="True" Stretched="True">
        <TfrxMemoView Name="Long" Left="0" Top="0" Width="60" Height="20" StretchMode="smActualHeight"
          Text="uma frase longa que ocupa varias linhas nesta coluna estreita"/>
      </TfrxMasterData>
    </TfrxReportPage></TfrxReport>)";
    ListDataSet ds;
    const PreparedReport r = prepare(xml, ds);
    ASSERT_EQ(r.Pages.size(), 2u);
    // TitleBeforeHeader False puts PH before T, and the child C follows its parent T.
    EXPECT_EQ(bandNames(r.Pages[0]), names({"PH", "T", "C", "M"}));
    // StartNewPage sends the second row to a fresh page, where the title and its child do not
    // repeat.
    EXPECT_EQ(bandNames(r.Pages[1]), names({"PH", "M"}));
    EXPECT_EQ(r.Pages[0].Objects.size(), 1u);
    EXPECT_TRUE(r.Pages[1].Objects.empty());
    const PreparedBand& data = r.Pages[0].Bands[3];
    // The data band starts at PH 20 + T 20 + C 10 = 50 px.
    EXPECT_DOUBLE_EQ(data.Top, 50);
    EXPECT_GT(data.Height, 40) << "the memo wraps to several lines and the band grows with it";
    // The band's height ends exactly at the bottom of its stretched memo.
    EXPECT_DOUBLE_EQ(data.Height, data.Objects[0].Rect.bottom());
}

TEST(Preparation, ErrorsNameTheMemoAndTheExpression) {
    struct Case {
        const char* name;
        const char* body;
        const char* message;
    };
    // Each message gives the memo or band name, then the expression as written, then the reason.
    const Case cases[] = {
        {"syntax",
         R"(<TfrxReportTitle Name="T" Height="20"><TfrxMemoView Name="Memo1" Text="a [1 +] b"/></TfrxReportTitle>)",
         "Memo1: error in expression \"1 +\": missing operand"},
        {"unknown name",
         R"(<TfrxReportTitle Name="T" Height="20"><TfrxMemoView Name="Memo2" Text="[Nada]"/></TfrxReportTitle>)",
         "Memo2: error in expression \"Nada\": unknown name \"Nada\""},
        {"unsupported band", R"(<TfrxGroupHeader Name="GroupHeader1" Height="20"/>)",
         "GroupHeader1: bands of the kind TfrxGroupHeader are not supported"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string xml =
            std::string("<TfrxReport><TfrxReportPage>") + c.body + "</TfrxReportPage></TfrxReport>";
        ListDataSet ds;
        EXPECT_EQ(preparationError(xml.c_str(), ds).toStdString(), c.message);
    }
}

TEST(Preparation, TextOutsideDelimitersAndQuotedBrackets) {
    const char* const xml = R"(<TfrxReport><TfrxReportPage><TfrxReportTitle Name="T" Height="20">
      <TfrxMemoView Name="A" Text="['a]' + 'b'] [1 + (2 * 3)] [open"/>
      <TfrxMemoView Name="B" AllowExpressions="False" Text="[Page#]"/>
      <TfrxMemoView Name="C" ExpressionDelimiters="&#60;%,%&#62;" Text="&#60;%Page#%&#62; [Page#]"/>
      <TfrxMemoView Name="D" HideZeros="True" Text="[0]"/>
    </TfrxReportTitle></TfrxReportPage></TfrxReport>)";
    ListDataSet ds;
    const PreparedReport r = prepare(xml, ds);
    ASSERT_EQ(r.Pages.size(), 1u);
    const PreparedBand& t = r.Pages[0].Bands[0];
    // A bracket inside quotes does not close the expression, and an opening bracket without a
    // close stays as text: "'a]' + 'b'" gives a]b and "1 + (2 * 3)" gives 7.
    EXPECT_EQ(memoText(t, "A"), "a]b 7 [open");
    // With AllowExpressions False the brackets stay literal.
    EXPECT_EQ(memoText(t, "B"), "[Page#]");
    // With <%,%> as delimiters only those are evaluated; square brackets become plain text.
    EXPECT_EQ(memoText(t, "C"), "1 [Page#]");
    // HideZeros turns a result of 0 into an empty text.
    EXPECT_EQ(memoText(t, "D"), "");
}

TEST(Preparation, ValuesJoinedToATextReadAsTheyPrintOnTheirOwn) {
    // The run starts on 5 March 2024 at 9:30; the first row's Valor is 10.25.
    struct Case {
        const char* text;
        const char* expected; // under the Brazilian settings
    };
    // A value joined to text prints as it does alone: date and time in the Brazilian pattern,
    // numbers with a comma decimal (so 5 / 2 is 2,5), and the page number as 1.
    const Case cases[] = {
        {"['Emitido em ' + Date]", "Emitido em 05/03/2024"},
        {"['às ' + Time]", "às 09:30:00"},
        {"[Date + ' ' + Time]", "05/03/2024 09:30:00"},
        {"['Valor: ' + &#60;ds.&#34;Valor&#34;&#62;]", "Valor: 10,25"},
        {"['Média: ' + 5 / 2]", "Média: 2,5"},
        {"['Página ' + Page#]", "Página 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string xml =
            std::string(R"(<TfrxReport><TfrxReportPage><TfrxReportTitle Name="T" Height="20">
          <TfrxMemoView Name="M" Text=")") +
            c.text + R"("/></TfrxReportTitle></TfrxReportPage></TfrxReport>)";
        // One row gives the data-set field a value in the title.
        ListDataSet ds = ListDataSet::withRows(1);
        const PreparedReport r = prepare(xml.c_str(), ds);
        EXPECT_EQ(memoText(r.Pages[0].Bands[0], "M"), c.expected);
    }
}

// Loading a path with no file behind it clears the held template. It returns false when the second
// argument is false and throws ReportError when it is true.
TEST(Report, MissingTemplateGivesAnEmptyReport) {
    reporttest::app();
    QTemporaryDir dir;
    Report report;
    // A real template is loaded first, so the failed load that follows has something to clear.
    ASSERT_TRUE(report.LoadFromFile(QString::fromUtf8(UXML_EXAMPLES "/F000001.fr3"), false));
    ListDataSet ds;
    report.RegisterDataSet(QStringLiteral("frxDBDataset1"), &ds);
    EXPECT_FALSE(report.LoadFromFile(dir.filePath(QStringLiteral("F000001.fr3")), false));
    EXPECT_TRUE(report.Template().Pages.empty()) << "loading clears the template held before";
    // Preparing the empty template gives no pages and leaves the registered data set closed.
    report.PrepareReport();
    EXPECT_TRUE(report.Prepared().Pages.empty());
    EXPECT_FALSE(ds.IsOpen());
    EXPECT_THROW(report.LoadFromFile(dir.filePath(QStringLiteral("F000001.fr3")), true), ReportError);
    ASSERT_TRUE(report.LoadFromFile(QString::fromUtf8(UXML_EXAMPLES "/F000001.fr3"), false));
    EXPECT_FALSE(report.LoadFromFile(dir.path(), false)) << "a folder at the path is as a missing file";
    EXPECT_TRUE(report.Template().Pages.empty());
}

TEST(Preparation, ChildBandsThatNameEachOtherPrintOnce) {
    // C2 names C1 again: following the links would never end.
    const char* const xml = R"(<TfrxReport><TfrxReportPage PaperWidth="100" PaperHeight="100">
      <TfrxReportTitle Name="T" Top="0" Height="20" Child="C1"/>
      <TfrxChild Name="C1" Top="10" Height="10" Child="C2"/>
      <TfrxChild Name="C2" Top="20" Height="10" Child="C1"/>
    </TfrxReportPage></TfrxReport>)";
    ListDataSet ds;
    const PreparedReport r = prepare(xml, ds);
    ASSERT_EQ(r.Pages.size(), 1u);
    // Each band prints at most once per chain, so the cycle stops after C2 instead of going back
    // to C1.
    EXPECT_EQ(bandNames(r.Pages[0]), names({"T", "C1", "C2"}));
}

TEST(Preparation, ChildBandIsFoundByNameIgnoringCase) {
    struct Case {
        const char* what;
        const char* bands;
        std::vector<QString> printed;
    };
    // In the second case, of C and c the later c is T's child and prints; c names no child, so C
    // and D are left out. In the third, T takes the later C, which names itself and so takes the
    // other C; that one's child D ends the chain. In the fourth, a summary named as a child prints
    // only in its own place, after T.
    const Case cases[] = {
        {"named in another case",
         R"(<TfrxReportTitle Name="T" Top="0" Height="20" Child="c1"/>
            <TfrxChild Name="C1" Top="10" Height="10"/>)",
         names({"T", "C1"})},
        // Of two child bands of one name, the later on the page is the child.
        {"two of one name",
         R"(<TfrxReportTitle Name="T" Top="0" Height="20" Child="C"/>
            <TfrxChild Name="C" Top="10" Height="10" Child="D"/>
            <TfrxChild Name="c" Top="20" Height="10"/>
            <TfrxChild Name="D" Top="30" Height="10"/>)",
         names({"T", "c"})},
        {"a band naming itself takes the other of its name",
         R"(<TfrxReportTitle Name="T" Top="0" Height="20" Child="C"/>
            <TfrxChild Name="C" Top="10" Height="10" Child="D"/>
            <TfrxChild Name="C" Top="20" Height="10" Child="C"/>
            <TfrxChild Name="D" Top="30" Height="10"/>)",
         names({"T", "C", "C", "D"})},
        {"a band that is no child band is not taken",
         R"(<TfrxReportTitle Name="T" Top="0" Height="20" Child="S"/>
            <TfrxReportSummary Name="S" Top="10" Height="10"/>)",
         names({"T", "S"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PreparedReport r = prepareBands(c.bands);
        ASSERT_EQ(r.Pages.size(), 1u);
        EXPECT_EQ(bandNames(r.Pages[0]), c.printed);
    }
}

TEST(Preparation, LongChainOfChildBandsIsLinkedAtOnce) {
    // The first child is hidden, so nothing of the chain prints; its last band leads back to its first.
    // Walking the whole chain again from each of its bands would take hours here.
    constexpr int kChain = 20000;
    // T links to C1, which is hidden and starts the ring built below.
    std::string xml = R"(<TfrxReport><TfrxReportPage PaperWidth="100" PaperHeight="100">
      <TfrxReportTitle Name="T" Top="0" Height="20" Child="C1"/>
      <TfrxChild Name="C1" Top="1" Height="1" Visible="False" Child="C2"/>)";
    // Each C links to the next one, and C20000 links back to C1, closing the ring.
    for (int i = 2; i <= kChain; ++i)
        xml += "<TfrxChild Name=\"C" + std::to_string(i) + "\" Top=\"1\" Height=\"1\" Child=\"C" +
               std::to_string(i == kChain ? 1 : i + 1) + "\"/>";
    xml += "</TfrxReportPage></TfrxReport>";
    ListDataSet ds;
    const PreparedReport r = prepare(xml.c_str(), ds);
    ASSERT_EQ(r.Pages.size(), 1u);
    // Only T prints, because hiding C1 drops the whole chain behind it.
    EXPECT_EQ(bandNames(r.Pages[0]), names({"T"}));
}

TEST(Preparation, LongChainOfChildBandsPrintsEveryBand) {
    // Following the chain by recursion would run out of stack long before its end.
    constexpr int kChain = 50000;
    std::string xml = R"(<TfrxReport><TfrxReportPage PaperWidth="100" PaperHeight="100">
      <TfrxReportTitle Name="T" Top="0" Height="20" Child="C1"/>)";
    // The C chain ends at C50000, whose child C50001 does not exist; the D chain below ends the
    // same way.
    for (int i = 1; i <= kChain; ++i)
        xml += "<TfrxChild Name=\"C" + std::to_string(i) + "\" Top=\"1\" Height=\"1\" Child=\"C" +
               std::to_string(i + 1) + "\"/>";
    xml += R"(<TfrxMasterData Name="M" Top="2" Height="10" RowCount="1" Child="D1"/>)";
    for (int i = 1; i <= kChain; ++i)
        xml += "<TfrxChild Name=\"D" + std::to_string(i) + "\" Top=\"3\" Height=\"1\" Child=\"D" +
               std::to_string(i + 1) + "\"/>";
    xml += "</TfrxReportPage></TfrxReport>";
    ListDataSet ds;
    const PreparedReport r = prepare(xml.c_str(), ds);
    size_t bands = 0;
    for (const PreparedPage& p : r.Pages)
        bands += p.Bands.size();
    // T, C1..C50000, M and D1..D50000 must all print, across however many pages their 1 px bands
    // take.
    EXPECT_EQ(bands, 2u + 2u * kChain);
    ASSERT_FALSE(r.Pages.empty());
    // The last band printed is the end of the data band's own chain.
    EXPECT_EQ(r.Pages.back().Bands.back().Name, QStringLiteral("D%1").arg(kChain));
}

TEST(Preparation, ThousandsOfHeadersAndFootersAwayFromAnyDataBand) {
    // Footers with no data band above them and headers with no data band below them: looking for one from
    // each of them in turn takes time growing with the square of their number, seconds here already.
    constexpr int kBands = 50000;
    std::string xml = R"(<TfrxReport><TfrxReportPage PaperWidth="100" PaperHeight="100">)";
    for (int i = 0; i < kBands; ++i)
        xml += "<TfrxFooter Name=\"F" + std::to_string(i) + "\" Top=\"" + std::to_string(i) +
               "\" Height=\"1\"/>";
    // A header, data band and footer sit together between the 50000 footers above and the 50000
    // headers below.
    xml += std::string(R"(<TfrxHeader Name="HM" Top=")") + std::to_string(kBands) + R"(" Height="1"/>
      <TfrxMasterData Name="M" Top=")" +
           std::to_string(kBands + 1) + R"(" Height="1" RowCount="1"/>
      <TfrxFooter Name="FM" Top=")" +
           std::to_string(kBands + 2) + R"(" Height="1"/>)";
    for (int i = 0; i < kBands; ++i)
        xml += "<TfrxHeader Name=\"H" + std::to_string(i) + "\" Top=\"" + std::to_string(kBands + 3 + i) +
               "\" Height=\"1\"/>";
    xml += "</TfrxReportPage></TfrxReport>";
    ListDataSet ds;
    const PreparedReport r = prepare(xml.c_str(), ds);
    ASSERT_EQ(r.Pages.size(), 1u);
    // Only the data band with its own header and footer prints; the footers with no data band
    // above and the headers with none below are left out.
    EXPECT_EQ(bandNames(r.Pages[0]), names({"HM", "M", "FM"}));
}

TEST(Preparation, ThousandsOfPagesEachPrintTheirOwnObjects) {
    // Each page's memos were looked for among those of every page before it, and their aggregates compiled
    // again for each later page: over ten minutes here.
    constexpr int kPages = 40000;
    std::string xml = "<TfrxReport>";
    // Each page holds a memo called M that prints its page index and a SUM over a band D that no
    // page contains.
    for (int i = 0; i < kPages; ++i)
        xml += "<TfrxReportPage><TfrxMemoView Name=\"M\" Text=\"" + std::to_string(i) +
               " [SUM(1,D)]\"/></TfrxReportPage>";
    xml += "</TfrxReport>";
    ListDataSet ds;
    const PreparedReport r = prepare(xml.c_str(), ds);
    ASSERT_EQ(r.Pages.size(), static_cast<size_t>(kPages));
    // Pages 0, 9999, 19998, 29997 and 39996 are sampled. The SUM over the band D, which does not
    // exist, gives 0.
    for (int i = 0; i < kPages; i += 9999) {
        ASSERT_EQ(r.Pages[static_cast<size_t>(i)].Objects.size(), 1u);
        EXPECT_EQ(r.Pages[static_cast<size_t>(i)].Objects[0].Text, QStringLiteral("%1 0").arg(i));
    }
}

TEST(Preparation, HiddenHeaderIsNotReprintedOnNewPages) {
    const char* const xml = R"(<TfrxReport><TfrxReportPage PaperWidth="100" PaperHeight="100">
      <TfrxHeader Name="H" Top="10" Height="20" ReprintOnNewPage="True" Visible="False"/>
      <TfrxMasterData Name="M" Top="20" Height="50" RowCount="8"/>
    </TfrxReportPage></TfrxReport>)";
    ListDataSet ds;
    const PreparedReport r = prepare(xml, ds);
    ASSERT_EQ(r.Pages.size(), 2u);
    // With no page footer, six 50 px rows fill 300 of the 302.36 px. The hidden header prints
    // neither on page 1 nor again on page 2.
    EXPECT_EQ(bandNames(r.Pages[0]), names({"M", "M", "M", "M", "M", "M"}));
    EXPECT_EQ(bandNames(r.Pages[1]), names({"M", "M"}));
}

TEST(Preparation, PageCountUnderEitherName) {
    struct Case {
        const char* name;
        const char* text;
    };
    // [Page] and [TotalPages], with or without #, and the reference form in any case, must all
    // give the page number and the total.
    const Case cases[] = {{"with the mark", "[TotalPages#]"},
                          {"without it", "[TotalPages]"},
                          {"inside a reference", "[&#60;totalpages&#62;]"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PreparedReport r = prepareBands(std::string(R"(<TfrxPageHeader Name="PH" Top="0" Height="20">
            <TfrxMemoView Name="P" Left="0" Top="0" Width="100" Height="20" Text="[Page] / )") +
                                              c.text + R"("/>
          </TfrxPageHeader>
          <TfrxMasterData Name="M" Top="20" Height="50" RowCount="8"/>)");
        // Eight 50 px rows under a 20 px page header: five fit page 1 (270 px) and three go to
        // page 2.
        ASSERT_EQ(r.Pages.size(), 2u);
        EXPECT_EQ(memoText(r.Pages[0].Bands[0], "P"), "1 / 2");
        EXPECT_EQ(memoText(r.Pages[1].Bands[0], "P"), "2 / 2");
    }
}

TEST(Preparation, FrameTooTallForItsPageDoesNotBreakForEver) {
    // From the second sheet on, the page header's child, the reprinted header and its child open every
    // sheet, and together they do not fit one.
    const char* const xml = R"(<TfrxReport><TfrxReportPage PaperWidth="100" PaperHeight="100">
      <TfrxPageHeader Name="PH" Top="0" Height="20" Child="C1"/>
      <TfrxChild Name="C1" Top="5" Height="20"/>
      <TfrxHeader Name="H" Top="10" Height="20" ReprintOnNewPage="True" Child="C2"/>
      <TfrxChild Name="C2" Top="15" Height="280"/>
      <TfrxMasterData Name="M" Top="20" Height="100" RowCount="3"/>
    </TfrxReportPage></TfrxReport>)";
    ListDataSet ds;
    const PreparedReport r = prepare(xml, ds);
    // Page 1 takes PH, C1, H and C2, which already come to 340 px, more than the 302.36 px
    // printable. Each row then gets its own page behind that same frame, so three rows make four
    // pages.
    ASSERT_EQ(r.Pages.size(), 4u);
    EXPECT_EQ(bandNames(r.Pages[0]), names({"PH", "C1", "H", "C2"}));
    for (size_t i = 1; i < r.Pages.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bandNames(r.Pages[i]), names({"PH", "C1", "H", "C2", "M"}));
    }
}

TEST(Preparation, PageFooterCountsARowWhoseChildMovesToTheNextPage) {
    // Each row takes 100 px and its child 50; 282 px lie above the page footer. Row 2 ends at 250 on
    // page 1 and its child goes to page 2.
    const char* const xml = R"(<TfrxReport><TfrxReportPage PaperWidth="100" PaperHeight="100">
      <TfrxMasterData Name="M" Top="20" Height="100" DataSet="ds" DataSetName="ds" Child="C"/>
      <TfrxChild Name="C" Top="30" Height="50"/>
      <TfrxPageFooter Name="PF" Top="40" Height="20">
        <TfrxMemoView Name="S" Left="0" Top="0" Width="100" Height="20" Text="[SUM(&#60;ds.&#34;Valor&#34;&#62;,M)] [COUNT(M)]"/>
      </TfrxPageFooter>
    </TfrxReportPage></TfrxReport>)";
    ListDataSet ds = ListDataSet::withRows(2);
    const PreparedReport r = prepare(xml, ds);
    ASSERT_EQ(r.Pages.size(), 2u);
    EXPECT_EQ(bandNames(r.Pages[0]), names({"M", "C", "M", "PF"}));
    // Rows 10.25 and 20.25 add up to 30.5, and both rows count on page 1, where they printed,
    // although row 2's child moved on.
    EXPECT_EQ(memoText(*lastBand(r.Pages[0], "PF"), "S"), "30,5 2");
    EXPECT_EQ(bandNames(r.Pages[1]), names({"C", "PF"}));
    // Page 2 holds only the child, so its footer adds up nothing.
    EXPECT_EQ(memoText(*lastBand(r.Pages[1], "PF"), "S"), "0 0");
}

TEST(Preparation, BandThatFitsAFreshPageDoesNotRunOffTheFirstOne) {
    // 302 px are printable and the title takes 250: what follows it goes to the second page.
    struct Case {
        const char* name;
        const char* bands;
        std::vector<QString> first, second;
    };
    const Case cases[] = {
        {"first row", R"(<TfrxMasterData Name="M" Top="20" Height="100" RowCount="1"/>)", names({"T"}),
         names({"M"})},
        {"header",
         R"(<TfrxHeader Name="H" Top="10" Height="100"/><TfrxMasterData Name="M" Top="20" Height="20" RowCount="1"/>)",
         names({"T"}), names({"H", "M"})},
        {"summary with no rows", R"(<TfrxReportSummary Name="S" Top="20" Height="100"/>)", names({"T"}),
         names({"S"})},
    };
    // The title leaves 52.36 px. The 100 px band that follows, or the header together with its
    // row, does not fit there but fits a fresh page, so it moves whole to page 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PreparedReport r =
            prepareBands(std::string(R"(<TfrxReportTitle Name="T" Top="0" Height="250"/>)") + c.bands);
        ASSERT_EQ(r.Pages.size(), 2u);
        EXPECT_EQ(bandNames(r.Pages[0]), c.first);
        EXPECT_EQ(bandNames(r.Pages[1]), c.second);
    }
}

TEST(Preparation, PageHeaderChildAfterATallTitleIsPrintedOncePerPage) {
    // The title and its child fill most of page 1; the page header's child does not fit below them.
    const char* const xml = R"(<TfrxReport><TfrxReportPage PaperWidth="100" PaperHeight="100">
      <TfrxReportTitle Name="T" Top="0" Height="250" Child="C"/>
      <TfrxChild Name="C" Top="5" Height="10"/>
      <TfrxPageHeader Name="PH" Top="10" Height="10" Child="PC"/>
      <TfrxChild Name="PC" Top="15" Height="50"/>
      <TfrxMasterData Name="M" Top="20" Height="100" RowCount="1"/>
    </TfrxReportPage></TfrxReport>)";
    ListDataSet ds;
    const PreparedReport r = prepare(xml, ds);
    ASSERT_EQ(r.Pages.size(), 2u);
    // PC stays with its PH on page 1 and prints once more with PH on page 2, where the row goes.
    EXPECT_EQ(bandNames(r.Pages[0]), names({"T", "C", "PH", "PC"}));
    EXPECT_EQ(bandNames(r.Pages[1]), names({"PH", "PC", "M"}));
}

// Variables from v<first> holding value, each next one the one before it joined to itself, up to v<last>.
std::string doublingVariables(int first, const std::string& value, int last) {
    std::string vars = "<item Name=\"v" + std::to_string(first) + "\" Value=\"" + value + "\"/>";
    for (int k = first + 1; k <= last; ++k)
        vars += "<item Name=\"v" + std::to_string(k) + "\" Value=\"&#60;v" + std::to_string(k - 1) +
                "&#62; + &#60;v" + std::to_string(k - 1) + "&#62;\"/>";
    return vars;
}

TEST(Preparation, VariablesNamingEachOtherTwiceStayCheap) {
    // Each variable names the one before it twice: followed naively, v30 takes 2^29 lookups.
    struct Case {
        const char* name;
        const char* first;
        const char* expected; // empty when preparation fails
    };
    // The numeric chain gives 2^29 = 536870912. The text chain doubles 'ab' 29 times to 2^30
    // characters, and preparing it must throw ReportError.
    const Case cases[] = {
        {"numbers", "1", "536870912"},
        {"texts that double up to 2^29 characters", "'ab'", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string vars = doublingVariables(1, c.first, 30);
        const std::string xml = "<TfrxReport><Variables>" + vars +
                                R"(</Variables><TfrxReportPage><TfrxReportTitle Name="T" Height="20">
          <TfrxMemoView Name="M" Text="[v30]"/></TfrxReportTitle></TfrxReportPage></TfrxReport>)";
        ListDataSet ds;
        if (*c.expected) {
            const PreparedReport r = prepare(xml.c_str(), ds);
            EXPECT_EQ(memoText(r.Pages[0].Bands[0], "M"), c.expected);
        } else {
            EXPECT_THROW(prepare(xml.c_str(), ds), ReportError);
        }
    }
}

TEST(Preparation, TextsBuiltAnewOnEveryRowFailOnceTheyOutgrowTheReport) {
    // v23 doubles 'x' up to 8M characters, within the size of one text, and the data band builds it on every
    // row: over many rows the texts would take gigabytes.
    struct Case {
        const char* name;
        int rows;
        bool fails;
    };
    const Case cases[] = {
        {"one row", 1, false},
        {"many rows", 40, true},
    };
    // Starting from v0 = 'x', v23 holds 2^23 characters, and forty rows would each build one such
    // text.
    const std::string vars = doublingVariables(0, "'x'", 23);
    const std::string xml = "<TfrxReport><Variables>" + vars +
                            R"(</Variables><TfrxReportPage><TfrxMasterData Name="D" Height="20" DataSet="ds">
          <TfrxMemoView Name="M" Text="[v23]"/></TfrxMasterData></TfrxReportPage></TfrxReport>)";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListDataSet ds = ListDataSet::withRows(c.rows);
        if (!c.fails) {
            const PreparedReport r = prepare(xml.c_str(), ds);
            // One row builds the text once: 2^23 = 8388608 characters.
            EXPECT_EQ(memoText(r.Pages[0].Bands[0], "M").size(), size_t{1} << 23);
            continue;
        }
        // The error names the memo, the expression, and the reason that the texts outgrow the
        // report.
        EXPECT_EQ(preparationError(xml.c_str(), ds),
                  QStringLiteral("M: error in expression \"v23\": the report's texts grow too long"));
    }
}

TEST(Preparation, TextReadAsANumberOverAndOverFailsOnceItOutgrowsTheReport) {
    // v23 holds 8M zeros (or blanks, read as no number), built once; each product or negation reads it as a
    // number again, seconds each here.
    struct Case {
        const char* name;
        const char* first; // the text v23 doubles
        const char* term;
        const char* joiner;
        int terms;
        bool fails;
    };
    const Case cases[] = {
        {"a few products", "'0'", "v23", " * ", 3, false},
        {"many products", "'0'", "v23", " * ", 40, true},
        {"a few negations", "' '", "-v23", " + ", 3, false},
        {"many negations", "' '", "-v23", " + ", 40, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string vars = doublingVariables(0, c.first, 23);
        std::string expression = c.term;
        // Joins the terms, so that for example three products give "v23 * v23 * v23".
        for (int i = 1; i < c.terms; ++i)
            expression += c.joiner + std::string(c.term);
        const std::string xml = "<TfrxReport><Variables>" + vars +
                                R"(</Variables><TfrxReportPage><TfrxReportTitle Name="T" Height="20">
          <TfrxMemoView Name="M" Text="[)" +
                                expression + R"(]"/></TfrxReportTitle></TfrxReportPage></TfrxReport>)";
        ListDataSet ds;
        if (!c.fails) {
            const PreparedReport r = prepare(xml.c_str(), ds);
            // Zeros multiply to 0, and blanks read as no number negate and add up to 0.
            EXPECT_EQ(memoText(r.Pages[0].Bands[0], "M"), "0");
            continue;
        }
        EXPECT_EQ(preparationError(xml.c_str(), ds),
                  QStringLiteral("M: error in expression \"%1\": the report's texts grow too long")
                      .arg(QString::fromStdString(expression)));
    }
}

TEST(Preparation, ManyVariablesNamedOnEveryRowAreFoundAtOnce) {
    // A memo names each of tens of thousands of variables, in any case: looking each name up among all the
    // variables, when the memo is read and on every row, takes most of a minute here. Of two variables of one
    // name the first is read.
    constexpr int kVariables = 40000;
    std::string vars, text;
    for (int i = 0; i < kVariables; ++i) {
        vars += "<item Name=\"v" + std::to_string(i) + "\" Value=\"" + std::to_string(i % 10) + "\"/>";
        // Odd indices use a capital V, so names must match whatever their case.
        text += (i % 2 ? "[V" : "[v") + std::to_string(i) + "]";
    }
    // A second V0 follows v0, and the first one, whose value is 0, must be the one read.
    vars += R"(<item Name="V0" Value="'second'"/>)";
    const std::string xml = "<TfrxReport><Variables>" + vars +
                            R"(</Variables><TfrxReportPage><TfrxMasterData Name="D" Height="20" DataSet="ds">
          <TfrxMemoView Name="M" Text=")" +
                            text + R"("/></TfrxMasterData></TfrxReportPage></TfrxReport>)";
    ListDataSet ds = ListDataSet::withRows(3);
    const PreparedReport r = prepare(xml.c_str(), ds);
    std::string expected;
    for (int i = 0; i < kVariables; ++i)
        expected += std::to_string(i % 10);
    ASSERT_EQ(r.Pages.size(), 1u);
    // The three rows give three bands, each printing the same 40000 digits.
    ASSERT_EQ(r.Pages[0].Bands.size(), 3u);
    for (const PreparedBand& band : r.Pages[0].Bands)
        EXPECT_EQ(memoText(band, "M"), expected);
}

TEST(Preparation, VariablesChainingLongSumsFailInsteadOfOverflowingTheStack) {
    // Each variable adds up a long sum that starts with the one before it, so evaluating the last one walks
    // every sum of the chain at once.
    struct Case {
        const char* name;
        int variables;
        const char* expected; // empty when preparation fails
    };
    // Four variables give 1 + 4 * 990 = 3961. With 31, the chain nests too deeply, and the error
    // text must say so.
    const Case cases[] = {
        {"a few long sums", 4, "3961"},
        {"as many as variables may name each other", 31, ""},
    };
    std::string sum;
    // 990 "+1" terms make each value one long sum.
    for (int i = 0; i < 990; ++i)
        sum += "+1";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string vars = R"(<item Name="v0" Value="1"/>)";
        for (int k = 1; k <= c.variables; ++k)
            vars += "<item Name=\"v" + std::to_string(k) + "\" Value=\"&#60;v" + std::to_string(k - 1) +
                    "&#62;" + sum + "\"/>";
        const std::string xml = "<TfrxReport><Variables>" + vars +
                                R"(</Variables><TfrxReportPage><TfrxReportTitle Name="T" Height="20">
          <TfrxMemoView Name="M" Text="[v)" +
                                std::to_string(c.variables) +
                                R"(]"/></TfrxReportTitle></TfrxReportPage></TfrxReport>)";
        ListDataSet ds;
        if (*c.expected) {
            const PreparedReport r = prepare(xml.c_str(), ds);
            EXPECT_EQ(memoText(r.Pages[0].Bands[0], "M"), c.expected);
        } else {
            const QString error = preparationError(xml.c_str(), ds);
            // Only the phrase is checked, since the message also carries the nested expressions;
            // the output is cut to 200 characters.
            EXPECT_NE(error.indexOf(QStringLiteral("expression nested too deeply")), -1)
                << error.toStdString().substr(0, 200);
        }
    }
}

TEST(Preparation, VariableIsEvaluatedAnewForEachRowAndCannotNameItself) {
    const char* const xml = R"(<TfrxReport><Variables><item Name="dez" Value="&#60;Line#&#62; * 10"/>
      <item Name="laco" Value="&#60;laco&#62; + 1"/></Variables>
      <TfrxReportPage PaperWidth="100" PaperHeight="100">
      <TfrxMasterData Name="M" Top="20" Height="20" RowCount="3">
        <TfrxMemoView Name="V" Left="0" Top="0" Width="40" Height="20" Text="[dez] [dez + 1]"/>
      </TfrxMasterData>
    </TfrxReportPage></TfrxReport>)";
    ListDataSet ds;
    const PreparedReport r = prepare(xml, ds);
    ASSERT_EQ(r.Pages.size(), 1u);
    ASSERT_EQ(r.Pages[0].Bands.size(), 3u);
    // dez is Line# * 10 for each row, so row 1 prints 10 and 11 and row 3 prints 30 and 31.
    EXPECT_EQ(memoText(r.Pages[0].Bands[0], "V"), "10 11");
    EXPECT_EQ(memoText(r.Pages[0].Bands[2], "V"), "30 31");

    std::string looping(xml);
    // The second expression is replaced by laco, which names itself, so preparation must throw.
    looping.replace(looping.find("[dez + 1]"), 9, "[laco]");
    EXPECT_THROW(prepare(looping.c_str(), ds), ReportError);
}

TEST(Preparation, DateOfARunOnADayWhoseMidnightClocksSkipped) {
    // Under the tests' time zone, clocks went from 00:00 to 01:00 on 4 November 2018.
    reporttest::app();
    const char* const xml = R"(<TfrxReport><TfrxReportPage><TfrxReportTitle Name="T" Height="20">
      <TfrxMemoView Name="D" Text="[Date] [Time]"/></TfrxReportTitle></TfrxReportPage></TfrxReport>)";
    // No data sets are registered. On the day named above, Date must still give that day and Time
    // must stay 09:30:00.
    const PreparedReport r =
        prepareReport(readTemplate(QByteArray(xml)), DataSetRegistry(), BrazilianReportSettings(),
                      QDateTime(QDate(2018, 11, 4), QTime(9, 30)));
    EXPECT_EQ(memoText(r.Pages[0].Bands[0], "D"), "04/11/2018 09:30:00");
}

TEST(Preparation, VariableThatCannotBeReadFailsOnlyWhereItIsUsed) {
    const char* const xml =
        R"x(<TfrxReport><Variables><item Name="periodo" Value="FormatDateTime('mm/yyyy', Date)"/>
      </Variables><TfrxReportPage><TfrxReportTitle Name="T" Height="20">
      <TfrxMemoView Name="M" Text="[Page#]"/></TfrxReportTitle></TfrxReportPage></TfrxReport>)x";
    ListDataSet ds;
    // periodo uses a function the evaluator does not know, but no memo names it, so the report
    // prepares.
    const PreparedReport r = prepare(xml, ds);
    EXPECT_EQ(memoText(r.Pages[0].Bands[0], "M"), "1");

    std::string used(xml);
    used.replace(used.find("[Page#]"), 7, "[periodo]");
    // Once the variable is named, the error nests: the memo's expression first, then the
    // variable's name, its expression and the reason.
    EXPECT_EQ(preparationError(used.c_str(), ds).toStdString(),
              "M: error in expression \"periodo\": periodo: error in expression "
              "\"FormatDateTime('mm/yyyy', Date)\": unknown function "
              "\"FormatDateTime\"");
}

TEST(Preparation, AggregateThatCannotAddARowNamesItsMemoAndExpression) {
    const char* const xml = R"(<TfrxReport><TfrxReportPage>
      <TfrxMasterData Name="MasterData1" Top="20" Height="20" DataSet="ds" DataSetName="ds"/>
      <TfrxFooter Name="Footer1" Top="30" Height="20">
        <TfrxMemoView Name="Total" Text="[SUM(&#60;ds.&#34;Fantasia&#34;&#62; * 2, MasterData1)]"/>
      </TfrxFooter>
    </TfrxReportPage></TfrxReport>)";
    ListDataSet ds = ListDataSet::withRows(1);
    // Fantasia holds text, so multiplying it inside SUM fails when the row is added; the message
    // names the memo and the whole aggregate expression.
    EXPECT_EQ(preparationError(xml, ds).toStdString(),
              "Total: error in expression \"SUM(<ds.\"Fantasia\"> * 2, MasterData1)\": \"LOJA EXEMPLO LTDA\" "
              "is not a number");
}

TEST(Preparation, AggregateFlagsBeyondAWholeNumberAreNoRunningTotal) {
    // Casting such flags to an integer is undefined behaviour, which a sanitizer build stops at.
    const char* const xml = R"(<TfrxReport><TfrxReportPage PaperWidth="100" PaperHeight="100">
      <TfrxMasterData Name="M" Top="20" Height="20" RowCount="2"/>
      <TfrxFooter Name="F" Top="30" Height="20">
        <TfrxMemoView Name="C" Text="[COUNT(M, 99999999999999999999)] [COUNT(M, 0 - 99999999999999999999)]"/>
      </TfrxFooter>
    </TfrxReportPage></TfrxReport>)";
    ListDataSet ds;
    const PreparedReport r = prepare(xml, ds);
    ASSERT_EQ(r.Pages.size(), 1u);
    // Neither huge flag makes a running total, so each COUNT gives the two rows.
    EXPECT_EQ(memoText(*lastBand(r.Pages[0], "F"), "C"), "2 2");
}

TEST(Preparation, AggregatesAddUpAFieldKeptAsTextOfDigits) {
    const char* const xml = R"(<TfrxReport><TfrxReportPage PaperWidth="100" PaperHeight="100">
      <TfrxMasterData Name="M" Top="20" Height="20" DataSet="ds" DataSetName="ds"/>
      <TfrxFooter Name="F" Top="30" Height="20">
        <TfrxMemoView Name="S" Text="[SUM(&#60;ds.&#34;Numero&#34;&#62;, M)]"/>
        <TfrxMemoView Name="A" Text="[AVG(&#60;ds.&#34;Numero&#34;&#62;, M)]"/>
        <TfrxMemoView Name="V" Text="[SUM(&#60;ds.&#34;Numero&#34;&#62; + &#60;ds.&#34;Valor&#34;&#62;, M)]"/>
      </TfrxFooter>
    </TfrxReportPage></TfrxReport>)";
    ListDataSet ds = ListDataSet::withRows(3); // numbers 101 to 103, values 10.25, 20.25, 30.25
    const PreparedReport r = prepare(xml, ds);
    ASSERT_EQ(r.Pages.size(), 1u);
    const PreparedBand* footer = lastBand(r.Pages[0], "F");
    ASSERT_TRUE(footer);
    // Numero is digits kept as text: 101 + 102 + 103 = 306 with an average of 102, and adding
    // Valor gives 306 + 60.75 = 366.75.
    EXPECT_EQ(memoText(*footer, "S"), "306");
    EXPECT_EQ(memoText(*footer, "A"), "102");
    EXPECT_EQ(memoText(*footer, "V"), "366,75");
}

TEST(Preparation, VariableWhoseNameHasBlanksPrintsWhenAMemoNamesIt) {
    const char* const xml = R"(<?xml version="1.0" encoding="utf-8" standalone="no"?><TfrxReport>
      <Variables><item Name=" var"/><item Name="Data inicial" Value="'01/01/2024'"/>
        <item Name="Período" Value="&#60;Data inicial&#62; + ' a 31/01/2024'"/></Variables>
      <TfrxReportPage><TfrxReportTitle Name="T" Height="20">
        <TfrxMemoView Name="A" Text="De [Data inicial]"/>
        <TfrxMemoView Name="B" Text="[ Período ]"/>
      </TfrxReportTitle></TfrxReportPage></TfrxReport>)";
    ListDataSet ds;
    // A name that starts with a blank, names with spaces or accents, and blanks around a name
    // inside brackets must all resolve; Período joins the text of Data inicial to its own.
    const PreparedReport r = prepare(xml, ds);
    ASSERT_EQ(r.Pages.size(), 1u);
    EXPECT_EQ(memoText(r.Pages[0].Bands[0], "A"), "De 01/01/2024");
    EXPECT_EQ(memoText(r.Pages[0].Bands[0], "B"), "01/01/2024 a 31/01/2024");
}

TEST(Preparation, HiddenPageOrBandOfAnUnsupportedKindIsNotPrinted) {
    // A second page kept in the template but hidden, holding a band kind the engine does not lay out; a
    // hidden band of such a kind on the printed page prints nothing either.
    const char* const xml = R"(<TfrxReport>
      <TfrxReportPage Name="Page1" PaperWidth="100" PaperHeight="100">
        <TfrxOverlay Name="Marca" Top="50" Height="20" Visible="False"/>
        <TfrxReportTitle Name="T1" Top="0" Height="20">
          <TfrxMemoView Name="P" Width="100" Height="20" Text="[Page#] de [TotalPages#]"/>
        </TfrxReportTitle>
      </TfrxReportPage>
      <TfrxReportPage Name="Page2" Visible="False" PaperWidth="100" PaperHeight="100">
        <TfrxReportTitle Name="T2" Top="0" Height="20"/>
        <TfrxGroupHeader Name="G" Top="30" Height="20"/>
      </TfrxReportPage>
    </TfrxReport>)";
    ListDataSet ds;
    const PreparedReport r = prepare(xml, ds);
    ASSERT_EQ(r.Pages.size(), 1u);
    // Neither the hidden overlay nor the whole hidden second page prints. That page's GroupHeader,
    // a kind that otherwise fails preparation, raises no error, and TotalPages# counts only the
    // printed page.
    EXPECT_EQ(bandNames(r.Pages[0]), names({"T1"}));
    EXPECT_EQ(memoText(r.Pages[0].Bands[0], "P"), "1 de 1");
}

TEST(Preparation, BandsEndAboveThePageFooter) {
    // 302 px are printable. A band's child that does not fit below it goes to the next page, also when the
    // band opened its page; a page footer grown to its six lines of text (about 95 px) leaves room for four
    // rows of 45 px above it.
    struct Case {
        const char* name;
        const char* bands;
        std::vector<std::vector<QString>> pages;
    };
    // In the first case, M of 200 px plus C of 100 px reach 300, past the footer line at 282.36,
    // so each C moves to its own page, even behind the M that opened page 1: four pages. In the
    // second, a footer of about 95 px leaves about 207 px, where four 45 px rows (180) fit and a
    // fifth (225) does not.
    const Case cases[] = {
        {"child of the first band on a page",
         R"(<TfrxMasterData Name="M" Top="10" Height="200" RowCount="2" Child="C"/>
            <TfrxChild Name="C" Top="30" Height="100"/>
            <TfrxPageFooter Name="PF" Top="50" Height="20"/>)",
         {names({"M", "PF"}), names({"C", "PF"}), names({"M", "PF"}), names({"C", "PF"})}},
        {"stretched page footer",
         R"(<TfrxMasterData Name="M" Top="10" Height="45" RowCount="6"/>
            <TfrxPageFooter Name="PF" Top="50" Height="20" Stretched="True">
              <TfrxMemoView Name="L" Width="30" Height="20" StretchMode="smActualHeight"
                Text="1&#13;&#10;2&#13;&#10;3&#13;&#10;4&#13;&#10;5&#13;&#10;6"/>
            </TfrxPageFooter>)",
         {names({"M", "M", "M", "M", "PF"}), names({"M", "M", "PF"})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PreparedReport r = prepareBands(c.bands);
        EXPECT_EQ(r.Pages.size(), c.pages.size());
        for (size_t i = 0; i < std::min(r.Pages.size(), c.pages.size()); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(bandNames(r.Pages[i]), c.pages[i]);
            const PreparedBand* footer = lastBand(r.Pages[i], "PF");
            if (!footer) {
                ADD_FAILURE() << "no page footer";
                continue;
            }
            // Every page footer ends exactly at the printable bottom, whether stretched or not.
            EXPECT_NEAR(footer->Top + footer->Height, kPrintable, 1e-9);
            for (const auto& b : r.Pages[i].Bands) {
                if (b.Kind != BandKind::PageFooter) {
                    EXPECT_LE(b.Top + b.Height, footer->Top + 1e-9) << b.Name.toStdString();
                }
            }
        }
    }
}

TEST(Preparation, BandsThatFillTheRoomExactlyFitInIt) {
    // Heights are millimetres in pixels as a designer stores them: 15 mm is 56.69295 px, 4 mm 15.11812 px,
    // 8 mm 30.23624 px and 30 mm 113.3859 px. A band as tall as the room left is not taller than it.
    struct Case {
        const char* name;
        const char* page;
        std::vector<std::vector<QString>> pages;
    };
    const std::vector<QString> eighteenRows(18, QStringLiteral("M"));
    std::vector<QString> rowsAndFooter = eighteenRows;
    rowsAndFooter.push_back(QStringLiteral("PF"));
    // Each case adds up exactly to the room: 2 x 56.69295 = 113.3859, and 18 x 15.11812 + 30.23624
    // = 302.36. A band exactly as tall as the room left must fit despite rounding. The child of
    // 113.3859 px does not fit behind M but fills page 2 exactly.
    const Case cases[] = {
        {"two rows filling a 30 mm page",
         R"(<TfrxReportPage PaperWidth="100" PaperHeight="50">
              <TfrxMasterData Name="M" Top="10" Height="56.69295" RowCount="2"/>)",
         {names({"M", "M"})}},
        {"eighteen rows filling the room above an 8 mm page footer",
         R"(<TfrxReportPage PaperWidth="100" PaperHeight="100">
              <TfrxMasterData Name="M" Top="10" Height="15.11812" RowCount="18"/>
              <TfrxPageFooter Name="PF" Top="20" Height="30.23624"/>)",
         {rowsAndFooter}},
        {"a summary filling the page below the title",
         R"(<TfrxReportPage PaperWidth="100" PaperHeight="50">
              <TfrxReportTitle Name="T" Top="0" Height="56.69295"/>
              <TfrxReportSummary Name="S" Top="10" Height="56.69295"/>)",
         {names({"T", "S"})}},
        {"a child as tall as a page moving off the first band",
         R"(<TfrxReportPage PaperWidth="100" PaperHeight="50">
              <TfrxMasterData Name="M" Top="10" Height="20" RowCount="1" Child="C"/>
              <TfrxChild Name="C" Top="20" Height="113.3859"/>)",
         {names({"M"}), names({"C"})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case supplies its own page element, so paper heights can differ between cases.
        const std::string xml = std::string("<TfrxReport>") + c.page + "</TfrxReportPage></TfrxReport>";
        ListDataSet ds;
        const PreparedReport r = prepare(xml.c_str(), ds);
        EXPECT_EQ(r.Pages.size(), c.pages.size());
        for (size_t i = 0; i < std::min(r.Pages.size(), c.pages.size()); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(bandNames(r.Pages[i]), c.pages[i]);
        }
    }
}

TEST(Preparation, AggregatesOfEachKindInAFooter) {
    const char* const xml = R"(<TfrxReport><TfrxReportPage PaperWidth="100" PaperHeight="100">
      <TfrxMasterData Name="M" Top="20" Height="20" DataSet="ds" DataSetName="ds"/>
      <TfrxFooter Name="F" Top="30" Height="20">
        <TfrxMemoView Name="Min" Text="[MIN(&#60;ds.&#34;Valor&#34;&#62;, M)]"/>
        <TfrxMemoView Name="Max" Text="[MAX(&#60;ds.&#34;Valor&#34;&#62;, M)]"/>
        <TfrxMemoView Name="Avg" Text="[AVG(&#60;ds.&#34;Valor&#34;&#62;, M)]"/>
        <TfrxMemoView Name="Sum" Text="[SUM(&#60;ds.&#34;Valor&#34;&#62;, M)]"/>
        <TfrxMemoView Name="Count" Text="[COUNT(m)]"/>
      </TfrxFooter>
    </TfrxReportPage></TfrxReport>)";
    ListDataSet ds = ListDataSet::withRows(3);
    // The least and the greatest value are neither the first row's nor the last one's.
    ds.rows[0].valor = 20.25;
    ds.rows[1].valor = 30.25;
    ds.rows[2].valor = 10.25;
    // A fourth row copies the first, so the values 20.25, 30.25, 10.25 and 20.25 sum to 81 and
    // average 20.25.
    ds.rows.push_back(ds.rows[0]);
    const PreparedReport r = prepare(xml, ds);
    ASSERT_EQ(r.Pages.size(), 1u);
    const PreparedBand* footer = lastBand(r.Pages[0], "F");
    ASSERT_TRUE(footer);
    EXPECT_EQ(memoText(*footer, "Min"), "10,25");
    EXPECT_EQ(memoText(*footer, "Max"), "30,25");
    EXPECT_EQ(memoText(*footer, "Avg"), "20,25");
    EXPECT_EQ(memoText(*footer, "Sum"), "81");
    EXPECT_EQ(memoText(*footer, "Count"), "4") << "the band is named in any case";
}

TEST(Preparation, PageFooterAddsUpItsPageOrRunsOnWithFlagTwo) {
    // 80 mm of printable height hold fourteen 20 px rows above the 20 px page footer.
    const char* const xml = R"(<TfrxReport><TfrxReportPage PaperWidth="100" PaperHeight="100">
      <TfrxMasterData Name="M" Top="20" Height="20" DataSet="ds" DataSetName="ds"/>
      <TfrxPageFooter Name="PF" Top="40" Height="20">
        <TfrxMemoView Name="Page" Text="[SUM(&#60;ds.&#34;Valor&#34;&#62;, M)] [COUNT(M)]"/>
        <TfrxMemoView Name="Running" Text="[SUM(&#60;ds.&#34;Valor&#34;&#62;, M, 2)] [COUNT(M, 3)]"/>
      </TfrxPageFooter>
    </TfrxReportPage></TfrxReport>)";
    ListDataSet ds = ListDataSet::withRows(20); // values 10.25 to 200.25
    const PreparedReport r = prepare(xml, ds);
    ASSERT_EQ(r.Pages.size(), 2u);
    ASSERT_EQ(count(r.Pages[0], "M"), 14);
    const PreparedBand* first = lastBand(r.Pages[0], "PF");
    const PreparedBand* second = lastBand(r.Pages[1], "PF");
    ASSERT_TRUE(first && second);
    // Rows 1..14 give 10 * 105 + 14 * 0.25 = 1053.5; on page 1 the totals are the same with or
    // without a flag.
    EXPECT_EQ(memoText(*first, "Page"), "1053,5 14");
    EXPECT_EQ(memoText(*first, "Running"), "1053,5 14");
    // Rows 15..20 give 10 * 105 + 6 * 0.25 = 1051.5 for the page alone. Flag 2 on SUM and flag 3
    // on COUNT run on across pages, to 2105 and 20.
    EXPECT_EQ(memoText(*second, "Page"), "1051,5 6");
    EXPECT_EQ(memoText(*second, "Running"), "2105 20");
}

TEST(Preparation, MemoWithoutParentFontTakesItsOwnFont) {
    const char* const xml = R"(<TfrxReport><TfrxReportPage Font.Name="Courier New">
      <TfrxReportTitle Name="T" Height="20" Font.Style="1">
        <TfrxMemoView Name="Own" ParentFont="False" Text="a"/>
        <TfrxMemoView Name="Parent" Text="b"/>
      </TfrxReportTitle></TfrxReportPage></TfrxReport>)";
    ListDataSet ds;
    const PreparedReport r = prepare(xml, ds);
    ASSERT_EQ(r.Pages.size(), 1u);
    const auto& objects = r.Pages[0].Bands[0].Objects;
    ASSERT_EQ(objects.size(), 2u);
    // With ParentFont False, Own takes neither the page's family nor the band's style and gets
    // Arial with style 0. Parent inherits Courier New from the page and style 1 from the band.
    EXPECT_EQ(objects[0].Font.Family.toStdString(), "Arial");
    EXPECT_EQ(objects[0].Font.Style, 0);
    EXPECT_EQ(objects[1].Font.Family.toStdString(), "Courier New");
    EXPECT_EQ(objects[1].Font.Style, 1);
}

TEST(Preparation, HiddenObjectIsLeftOutOfItsBand) {
    const char* const xml = R"(<TfrxReport><TfrxReportPage>
      <TfrxReportTitle Name="T" Height="20">
        <TfrxMemoView Name="Hidden" Visible="False" Text="a"/>
        <TfrxMemoView Name="Shown" Text="b"/>
      </TfrxReportTitle></TfrxReportPage></TfrxReport>)";
    ListDataSet ds;
    const PreparedReport r = prepare(xml, ds);
    ASSERT_EQ(r.Pages.size(), 1u);
    // Only the visible memo is left in the band's objects.
    ASSERT_EQ(r.Pages[0].Bands[0].Objects.size(), 1u);
    EXPECT_EQ(r.Pages[0].Bands[0].Objects[0].Name.toStdString(), "Shown");
}
