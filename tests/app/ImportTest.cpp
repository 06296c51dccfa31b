/*
 * Imports folders of invoice files through the main window as a user would and checks the
 * resulting table, count field, total, progress bar and grid. Each test writes its own files into
 * a temporary folder, so names, extensions and contents decide which files match, which give a row
 * and which fail to load. tableRows reads the data model in table order while gridColumn reads the
 * grid's proxy, which applies sorting and filtering; comparing the two shows that view changes
 * leave the table alone. Brazilian format settings are active for the fixture's lifetime, so
 * amounts show with a comma and a currency prefix.
 */
#include "AppTestSupport.h"
#include "app/DirectoryEdit.h"
#include "app/InvoiceFilterProxy.h"
#include "app/InvoiceGrid.h"
#include "app/NumericEdit.h"
#include "app/Principal.h"
#include "app/ProgressBar.h"
#include "rtl/FormatSettings.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using apptest::Invoice;
using apptest::invoiceXml;
using apptest::writeFile;

namespace {

using Row = std::vector<QString>;

class Import : public ::testing::Test {
protected:
    // The window is shown at once; later tests count its paints and send keys to it.
    Import() { window.show(); }

    // Types the folder into the directory edit and clicks the import button, the same path a user
    // takes; any string is accepted, including a folder that does not exist.
    void importFolder(const QString& folder) {
        window.diredtPasta->setText(folder);
        window.AdvSmoothButton1->click();
    }

    // The table's rows in table order, as the grid shows their cells.
    std::vector<Row> tableRows() const {
        // Every cell goes through the model's display data, so amounts come out formatted, 10.50
        // for example as "10,5".
        std::vector<Row> rows;
        for (int r = 0; r < window.ds1.rowCount(); ++r) {
            Row row;
            for (int c = 0; c < window.ds1.columnCount(); ++c) {
                row.push_back(window.ds1.index(r, c).data().toString());
            }
            rows.push_back(row);
        }
        return rows;
    }

    // A column as the grid shows it, after its sorting and filtering.
    QStringList gridColumn(app::Column column) const {
        QStringList values;
        const QAbstractItemModel* shown = window.cxGrid1->model();
        for (int r = 0; r < shown->rowCount(); ++r) {
            values << shown->index(r, static_cast<int>(column)).data().toString();
        }
        return values;
    }

    // Declared before the window so the Brazilian settings are active while it is built and stay
    // active until after it is destroyed.
    rtl::ScopedFormatSettings brazil{rtl::BrazilianFormatSettings()};
    QTemporaryDir dir;
    TfrmPrincipal window;
};

// Used both as a file name prefix and as the expected key column, since the key shown is made of
// the digits in the file name.
const QString kKey = QStringLiteral("35261212345678000195650010000000051000000051");

} // namespace

TEST_F(Import, GoodFilesGiveRowsAndEveryOtherMatchIsCountedOnly) {
    // Seven entries: a good invoice named by its key, a page with no invoice, an invoice that
    // fails to load, a directory named like a match, an upper-case extension, a hidden file and a
    // .txt file.
    QDir folder(dir.path());
    writeFile(folder, kKey + QStringLiteral("-nfe.xml"),
              invoiceXml({.serie = 1,
                          .nNF = 5,
                          .vNF = QStringLiteral("10.50"),
                          .xNome = QStringLiteral("Padaria São João")}));
    writeFile(folder, QStringLiteral("SEM_DOCUMENTO.xml"), "<html><body>nada</body></html>");
    std::string broken = invoiceXml({.nNF = 6});
    // Renames the first Id attribute to Xx, same length, so this otherwise valid invoice loses its
    // Id.
    broken.replace(broken.find("Id=\""), 4, "Xx=\"");
    writeFile(folder, QStringLiteral("quebrado.xml"), broken);
    ASSERT_TRUE(folder.mkdir(QStringLiteral("x.xml")));
    writeFile(folder, QStringLiteral("MAIUSCULA-7.XML"),
              invoiceXml({.nNF = 7, .vNF = QStringLiteral("1.25")}));
    writeFile(folder, QStringLiteral(".oculta-8.xml"), invoiceXml({.nNF = 8, .vNF = QStringLiteral("2.00")}));
    writeFile(folder, QStringLiteral("texto-9.txt"), invoiceXml({.nNF = 9}));

    importFolder(dir.path());

    // Listed by name ignoring case: the hidden file first, the directory last.
    const std::vector<Row> expected = {
        {QStringLiteral("1"), QStringLiteral("8"), QStringLiteral("01/12/2026"), QStringLiteral("8"),
         QStringLiteral("2"), QStringLiteral("Mercado Exemplo Ltda")},
        {QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("01/12/2026"), kKey, QStringLiteral("10,5"),
         QStringLiteral("Padaria São João")},
        {QStringLiteral("1"), QStringLiteral("7"), QStringLiteral("01/12/2026"), QStringLiteral("7"),
         QStringLiteral("1,25"), QStringLiteral("Mercado Exemplo Ltda")},
    };
    // Only three files give rows: the hidden one (key 8), the keyed one and the upper-case one
    // (key 7). The page without an invoice, the broken file and the directory add none.
    EXPECT_EQ(tableRows(), expected);
    EXPECT_EQ(window.edtNotas->text(), QStringLiteral("3"));
    // 10.50 + 1.25 + 2.00 = 13.75.
    EXPECT_EQ(window.edtSoma->value(), 13.75);
    EXPECT_EQ(window.edtSoma->text(), QStringLiteral("R$ 13,75"));
    EXPECT_EQ(window.ProgressBar1->minimum(), 0);
    // The maximum counts six matches, the .txt file being the one entry left out, while the value
    // counts only the three rows.
    EXPECT_EQ(window.ProgressBar1->maximum(), 6);
    EXPECT_EQ(window.ProgressBar1->value(), 3);
    // The second grid starts with no rows but already has its header.
    EXPECT_EQ(window.cxGrid2->model()->rowCount(), 0);
    EXPECT_EQ(window.cxGrid2->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("CHAVE"));
}

TEST_F(Import, FieldsOfOneInvoice) {
    struct Case {
        const char* name;
        Invoice invoice;
        QString fileName;
        app::Column column;
        QString shown;
    };
    // A name without digits leaves the key empty and one with several digit groups joins them,
    // n1-x2 giving 12. A time with an offset near midnight keeps the written day instead of
    // shifting it, and a longer issuer name is cut to its first 60 characters.
    const Case cases[] = {
        {"series of three digits",
         {.serie = 123},
         QStringLiteral("a.xml"),
         app::Column::Serie,
         QStringLiteral("123")},
        {"file name without digits", {}, QStringLiteral("nota.xml"), app::Column::Chave, QString()},
        {"every digit of the name",
         {},
         QStringLiteral("n1-x2.xml"),
         app::Column::Chave,
         QStringLiteral("12")},
        {"no issue date",
         {.dhEmi = QString()},
         QStringLiteral("a.xml"),
         app::Column::Emissao,
         QStringLiteral("30/12/1899")},
        {"issue time and offset dropped",
         {.dhEmi = QStringLiteral("2026-01-31T23:59:59-02:00")},
         QStringLiteral("a.xml"),
         app::Column::Emissao,
         QStringLiteral("31/01/2026")},
        {"largest number",
         {.nNF = 999999999},
         QStringLiteral("a.xml"),
         app::Column::Numero,
         QStringLiteral("999999999")},
        {"issuer name of 60",
         {.xNome = QString(60, u'N') + QStringLiteral("XYZ")},
         QStringLiteral("a.xml"),
         app::Column::Fantasia,
         QString(60, u'N')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case imports one file from its own temporary folder, so the table holds exactly one
        // row to read.
        QTemporaryDir one;
        writeFile(QDir(one.path()), c.fileName, invoiceXml(c.invoice));
        importFolder(one.path());
        ASSERT_EQ(window.ds1.rowCount(), 1);
        EXPECT_EQ(window.ds1.index(0, static_cast<int>(c.column)).data().toString(), c.shown);
    }
}

TEST_F(Import, TotalIsRoundedToCentsHalvesToEven) {
    struct Case {
        QStringList values;
        QString shown;
    };
    // Both halves are exact in binary: 0.125 is 12.5 cents and goes down to the even 12, 0.375 is
    // 37.5 cents and goes up to the even 38. 0.10 + 0.20 sums to a double just above 0.3 and still
    // shows 0,30, and thousands are grouped with dots.
    const Case cases[] = {
        {{QStringLiteral("0.125")}, QStringLiteral("R$ 0,12")},
        {{QStringLiteral("0.375")}, QStringLiteral("R$ 0,38")},
        {{QStringLiteral("1234.56")}, QStringLiteral("R$ 1.234,56")},
        {{QStringLiteral("999999.99"), QStringLiteral("1000000.01")}, QStringLiteral("R$ 2.000.000,00")},
        {{QStringLiteral("0.10"), QStringLiteral("0.20")}, QStringLiteral("R$ 0,30")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        QTemporaryDir one;
        // Each value gets its own file and a distinct number starting at 1.
        for (int i = 0; i < c.values.size(); ++i) {
            writeFile(QDir(one.path()), QStringLiteral("n%1.xml").arg(i),
                      invoiceXml({.nNF = i + 1, .vNF = c.values[i]}));
        }
        importFolder(one.path());
        EXPECT_EQ(window.edtSoma->text(), c.shown);
    }
}

TEST_F(Import, NothingToImportLeavesTheTableClosed) {
    struct Case {
        const char* name;
        QString folder;
    };
    // The missing folder is never created, and the broken file sits in the parent, outside both
    // case folders, so the cases find nothing to load.
    const QString missing = dir.filePath(QStringLiteral("nao-existe"));
    QDir(dir.path()).mkdir(QStringLiteral("vazia"));
    writeFile(QDir(dir.path()), QStringLiteral("quebrado.xml"),
              "<NFe><infNFe versao=\"4.00\"></infNFe></NFe>");
    const Case cases[] = {
        {"missing folder", missing},
        {"empty folder", dir.filePath(QStringLiteral("vazia"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        importFolder(c.folder);
        EXPECT_FALSE(window.tblNotasXML.Active());
        EXPECT_EQ(window.edtNotas->text(), QStringLiteral("0"));
        EXPECT_EQ(window.edtSoma->text(), QStringLiteral("R$ 0,00"));
        // With no match the bar's maximum stays at zero.
        EXPECT_EQ(window.ProgressBar1->maximum(), 0);
    }
    // A match that fails to load neither opens the table nor counts.
    importFolder(dir.path());
    EXPECT_FALSE(window.tblNotasXML.Active());
    EXPECT_EQ(window.edtNotas->text(), QStringLiteral("0"));
    // The parent's only match is the broken file, since the subfolder "vazia" has no .xml name, so
    // the maximum is one and the value stays at zero.
    EXPECT_EQ(window.ProgressBar1->maximum(), 1);
    EXPECT_EQ(window.ProgressBar1->value(), 0);
}

TEST_F(Import, AFileWithoutADocumentOpensTheTableWithoutARow) {
    writeFile(QDir(dir.path()), QStringLiteral("vazio.xml"), "<?xml version=\"1.0\"?><outro/>");
    importFolder(dir.path());
    // Unlike a file that fails to load, a readable file holding no invoice opens the table, yet
    // adds no row and no count.
    EXPECT_TRUE(window.tblNotasXML.Active());
    EXPECT_EQ(window.tblNotasXML.RecordCount(), 0);
    EXPECT_EQ(window.edtNotas->text(), QStringLiteral("0"));
}

TEST_F(Import, ImportingAgainReplacesRowsWhateverTheGridShows) {
    QDir folder(dir.path());
    // Files a, b and c give numbers 30, 10 and 20 in table order; only b has the issuer "Outra
    // Loja".
    writeFile(folder, QStringLiteral("a.xml"), invoiceXml({.nNF = 30}));
    writeFile(folder, QStringLiteral("b.xml"),
              invoiceXml({.nNF = 10, .xNome = QStringLiteral("Outra Loja")}));
    writeFile(folder, QStringLiteral("c.xml"), invoiceXml({.nNF = 20}));
    importFolder(dir.path());

    window.cxGrid1->sortByColumn(static_cast<int>(app::Column::Numero), Qt::AscendingOrder);
    EXPECT_EQ(gridColumn(app::Column::Numero),
              (QStringList{QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30")}));
    // The lower-case "mercado" matches "Mercado Exemplo Ltda" and drops b, so the ascending sort
    // shows 20 and 30.
    window.cxGrid1->proxy().setColumnFilter(static_cast<int>(app::Column::Fantasia),
                                            QStringLiteral("mercado"));
    EXPECT_EQ(gridColumn(app::Column::Numero), (QStringList{QStringLiteral("20"), QStringLiteral("30")}));
    // Column 1 of each table row is the number.
    const auto tableNumbers = [this] {
        QStringList numbers;
        for (const Row& row : tableRows()) {
            numbers << row[1];
        }
        return numbers;
    };
    EXPECT_EQ(tableNumbers(),
              (QStringList{QStringLiteral("30"), QStringLiteral("10"), QStringLiteral("20")}));

    // Importing again without c rebuilds the table as 30 and 10, while the grid keeps its sort and
    // filter, leaving only 30 in view.
    folder.remove(QStringLiteral("c.xml"));
    importFolder(dir.path());
    EXPECT_EQ(tableNumbers(), (QStringList{QStringLiteral("30"), QStringLiteral("10")}));
    EXPECT_EQ(window.edtNotas->text(), QStringLiteral("2"));
    EXPECT_EQ(gridColumn(app::Column::Numero), (QStringList{QStringLiteral("30")})) << "the filter stays";
}

TEST_F(Import, TheSampleFolder) {
    // UXML_EXAMPLES is a string macro giving the sample folder's location; its six invoices are
    // numbered 101 to 107 without 104, which the verify button reports as the single gap.
    importFolder(QStringLiteral(UXML_EXAMPLES "/notas"));
    EXPECT_EQ(window.edtNotas->text(), QStringLiteral("6"));
    EXPECT_EQ(window.edtSoma->text(), QStringLiteral("R$ 147,12"));
    EXPECT_EQ(gridColumn(app::Column::Numero),
              (QStringList{QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("103"),
                           QStringLiteral("105"), QStringLiteral("106"), QStringLiteral("107")}));
    // Key and issuer name of the first table row, read straight from the data model.
    EXPECT_EQ(window.ds1.index(0, static_cast<int>(app::Column::Chave)).data().toString(),
              QStringLiteral("35261212345678000195650010000001011400007078"));
    EXPECT_EQ(window.ds1.index(0, static_cast<int>(app::Column::Fantasia)).data().toString(),
              QStringLiteral("Padaria Pão Dourado Ltda"));
    const std::vector<apptest::ModalSeen> seen =
        apptest::runThroughModals([this] { window.btnVerif->click(); });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, QStringLiteral("104"));
}

// The first import leaves the bar at 2; the second folder's three files all fail to load, so the
// maximum becomes 3 while the value is not reset.
TEST_F(Import, TheBarKeepsItsPositionUntilAFileLoads) {
    QDir good(dir.path());
    good.mkdir(QStringLiteral("boas"));
    good.cd(QStringLiteral("boas"));
    writeFile(good, QStringLiteral("1.xml"), invoiceXml({.nNF = 1}));
    writeFile(good, QStringLiteral("2.xml"), invoiceXml({.nNF = 2}));
    importFolder(good.path());
    ASSERT_EQ(window.ProgressBar1->value(), 2);

    QDir bad(dir.path());
    bad.mkdir(QStringLiteral("ruins"));
    bad.cd(QStringLiteral("ruins"));
    for (const char* name : {"a.xml", "b.xml", "c.xml"}) {
        writeFile(bad, QString::fromUtf8(name), "<NFe><infNFe versao=\"4.00\"></infNFe></NFe>");
    }
    importFolder(bad.path());
    EXPECT_EQ(window.ProgressBar1->maximum(), 3);
    EXPECT_EQ(window.ProgressBar1->value(), 2) << "only a file that gives a row moves the bar";
}

// A long import paints the bar every so often (40 ms), not once per file nor for every few pixels it grows:
// painting a step costs more than loading a small file.
TEST_F(Import, TheBarIsNotPaintedAtEveryFile) {
    constexpr int kFiles = 600;
    QDir folder(dir.path());
    for (int n = 1; n <= kFiles; ++n) {
        // Names are padded to four digits, 1 becoming 0001.xml, and each file gets its own number.
        writeFile(folder, QStringLiteral("%1.xml").arg(n, 4, 10, QLatin1Char('0')), invoiceXml({.nNF = n}));
    }
    // Paints reach only an exposed window, so counting before this would mean nothing.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Counts paint events reaching the bar and returns false so each one still gets through.
    struct PaintCount : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            paints += event->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } counter;
    window.ProgressBar1->installEventFilter(&counter);
    QElapsedTimer clock;
    clock.start();
    // The clock spans only the import, which runs synchronously inside the click.
    importFolder(dir.path());
    const qint64 elapsed = clock.elapsed();
    window.ProgressBar1->removeEventFilter(&counter);
    // Every file gave a row, so the bar reached 600.
    ASSERT_EQ(window.ProgressBar1->value(), kFiles);
    // Besides the ticks: the paints before and after the walk and the one the window makes once it is idle.
    EXPECT_LE(counter.paints, elapsed / 40 + 4) << elapsed << " ms";
}

// The last row appended is the table's current row, and so the grid's, wherever a sort puts it.
TEST_F(Import, TheLastRowAppendedIsTheCurrentOne) {
    QDir folder(dir.path());
    writeFile(folder, QStringLiteral("a.xml"), invoiceXml({.nNF = 30}));
    writeFile(folder, QStringLiteral("b.xml"), invoiceXml({.nNF = 10}));
    writeFile(folder, QStringLiteral("c.xml"), invoiceXml({.nNF = 20}));
    writeFile(folder, QStringLiteral("d.xml"), "<html/>");
    // Sorting descending before the import makes the grid order differ from the table's: 30, 20,
    // 10 against 30, 10, 20.
    window.cxGrid1->sortByColumn(static_cast<int>(app::Column::Numero), Qt::DescendingOrder);
    importFolder(dir.path());

    // The grid's current index is mapped back through the proxy to a table row. c.xml, the last
    // file that gives a row, sits at row 2 although the sort puts it in the middle, and the page
    // in d.xml adds none.
    const QModelIndex current = window.cxGrid1->proxy().mapToSource(window.cxGrid1->currentIndex());
    EXPECT_EQ(current.row(), 2);
    // Ctrl+Delete acts on the current row and goes through runThroughModals so a dialog it raises
    // does not block; afterwards the row with 20 is gone.
    apptest::runThroughModals(
        [this] { QTest::keyClick(window.cxGrid1, Qt::Key_Delete, Qt::ControlModifier); });
    QStringList numbers;
    for (const Row& row : tableRows()) {
        numbers << row[1];
    }
    EXPECT_EQ(numbers, (QStringList{QStringLiteral("30"), QStringLiteral("10")}));

    // Importing a missing folder leaves the grid with no current index.
    importFolder(dir.filePath(QStringLiteral("nao-existe")));
    EXPECT_FALSE(window.cxGrid1->currentIndex().isValid());
}
