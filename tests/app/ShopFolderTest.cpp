// A shop's folder as it really is: invoices bare and in their envelope (one of them twice), in every
// encoding and line end a tool leaves, among event files, voiding files, rejected answers, other fiscal
// documents and files that are no XML at all. Only the invoices give rows, nothing else is shown or counted
// beyond the bar's range, and the gap check sees only the invoices' numbers.
#include "AppTestSupport.h"
#include "app/DirectoryEdit.h"
#include "app/InvoiceTable.h"
#include "app/NumericEdit.h"
#include "app/Principal.h"
#include "app/ProgressBar.h"
#include "rtl/FormatSettings.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kShopFolder = QStringLiteral(UXML_FIXTURES "/shop_folder");

struct ExpectedRow {
    const char* file;
    const char* numero;
    const char* emissao;
    double valor;
    const char* fantasiaUtf8;
};

// In the folder's listing order (names ignoring case). Every row is of series 1 and its key is the digits
// of its file's name.
const ExpectedRow kInvoices[] = {
    {"35261212345678000195650010000000101000010100-nfe.xml", "10", "01/12/2026", 10.5,
     "Padaria São João Ltda"},
    {"35261212345678000195650010000000101000010100-procNFe.xml", "10", "01/12/2026", 10.5,
     "Padaria São João Ltda"},
    {"35261212345678000195650010000000111000011111-nfe.XML", "11", "02/12/2026", 20.0,
     "Padaria São João Ltda"},
    {"35261212345678000195650010000000121000012122-nfe.xml", "12", "03/12/2026", 3.0,
     "Padaria São João Ltda"},
    {"35261212345678000195650010000000131000013133-nfe.xml", "13", "04/12/2026", 5.25, "Açougue Bom Preço"},
    {"35261212345678000195650010000000141000014144-nfe.xml", "14", "05/12/2026", 7.0, "Mercearia Conceição"},
    {"35261212345678000195650010000000181000018188-nfe.xml", "18", "06/12/2026", 1.99,
     "Padaria São João Ltda"},
    // Windows-1252 bytes without a declaration are read as UTF-8: the accented letter does not survive.
    {"35261212345678000195650010000000191000019199-nfe.xml", "19", "07/12/2026", 4.0, "Armaz?m Central"},
    // Cut short inside its protocol, after the document's own closing tag: the document is read.
    {"35261212345678000195650010000000201000020200-nfe-download-interrompido.xml", "20", "10/12/2026", 6.0,
     "Padaria São João Ltda"},
};

// Files from which no document is read: each opens the table (it loads without error) and gives no row.
const char* const kNoDocument[] = {
    "35261298765432000110570010000004561000004567-cte.xml",
    "35261298765432000110580010000000781000000789-mdfe.xml",
    "AD35261212345678000195590001234560000451234568.xml",
    "danfe-impresso.xml",
    "ID1101103526121234567800019565001000000011100001111101-procEventoNFe.xml",
    "ID1101113526121234567800019565001000000012100001212201-procEventoNFe.xml",
    "ID35261234567800019565001000000015000000017-procInutNFe.xml",
    "nota-salva-como-unicode.xml",
    "retConsReciNFe-lote-1001.xml",
    "retEnviNFe-lote-1002.xml",
    "vazio.xml",
};

QString digitsOf(const QString& name) {
    QString digits;
    for (QChar c : name) {
        if (c >= u'0' && c <= u'9') {
            digits += c;
        }
    }
    return digits;
}

class ShopFolder : public ::testing::Test {
protected:
    ShopFolder() { window.show(); }

    // The import through its button; no window of any kind may open on the way.
    void importFolder(const QString& folder) {
        window.diredtPasta->setText(folder);
        const std::vector<apptest::ModalSeen> seen =
            apptest::runThroughModals([this] { window.AdvSmoothButton1->click(); });
        EXPECT_TRUE(seen.empty()) << seen.front().text.toStdString();
    }

    QString text(int32_t row, app::Column column) const {
        const std::string_view bytes = window.tblNotasXML.Text(row, column);
        // Windows-1252 and Latin-1 agree on every letter these rows hold.
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }

    void expectRow(int32_t row, const ExpectedRow& expected) const {
        SCOPED_TRACE(expected.file);
        EXPECT_EQ(text(row, app::Column::Serie), QStringLiteral("1"));
        EXPECT_EQ(text(row, app::Column::Numero), QString::fromUtf8(expected.numero));
        EXPECT_EQ(text(row, app::Column::Emissao), QString::fromUtf8(expected.emissao));
        EXPECT_EQ(text(row, app::Column::Chave), digitsOf(QString::fromUtf8(expected.file)));
        EXPECT_EQ(window.tblNotasXML.Double(row, app::Column::Valor), expected.valor);
        EXPECT_EQ(text(row, app::Column::Fantasia), QString::fromUtf8(expected.fantasiaUtf8));
    }

    rtl::ScopedFormatSettings brazil{rtl::BrazilianFormatSettings()};
    TfrmPrincipal window;
};

} // namespace

TEST_F(ShopFolder, OnlyTheInvoicesGiveRowsAndTheGapsAreTheirs) {
    const qsizetype entries = QDir(kShopFolder).entryList(QDir::Files | QDir::Hidden).size();
    ASSERT_EQ(entries, qsizetype{std::size(kInvoices) + std::size(kNoDocument)});

    importFolder(kShopFolder);

    ASSERT_EQ(window.tblNotasXML.RecordCount(), static_cast<int32_t>(std::size(kInvoices)));
    for (int32_t row = 0; row < static_cast<int32_t>(std::size(kInvoices)); ++row) {
        expectRow(row, kInvoices[row]);
    }
    EXPECT_TRUE(window.tblNotasXML.Active());
    EXPECT_EQ(window.edtNotas->text(), QString::number(std::size(kInvoices)));
    EXPECT_EQ(window.edtSoma->text(), QStringLiteral("R$ 68,24"));
    EXPECT_EQ(window.ProgressBar1->minimum(), 0);
    EXPECT_EQ(window.ProgressBar1->maximum(), entries);
    EXPECT_EQ(window.ProgressBar1->value(), static_cast<int>(std::size(kInvoices)));

    // The voided numbers are missing invoices; the cancelled one and the one held twice are not.
    const std::vector<apptest::ModalSeen> seen =
        apptest::runThroughModals([this] { window.btnVerif->click(); });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, apptest::ModalSeen::Kind::Gap);
    EXPECT_EQ(seen[0].text, QStringLiteral("15\n16\n17"));
}

TEST_F(ShopFolder, EachFileAloneGivesItsRowOrOpensTheTableEmpty) {
    for (const ExpectedRow& invoice : kInvoices) {
        QTemporaryDir one;
        ASSERT_TRUE(QFile::copy(kShopFolder + u'/' + QString::fromUtf8(invoice.file),
                                one.filePath(QString::fromUtf8(invoice.file))));
        importFolder(one.path());
        ASSERT_EQ(window.tblNotasXML.RecordCount(), 1) << invoice.file;
        expectRow(0, invoice);
    }
    for (const char* file : kNoDocument) {
        SCOPED_TRACE(file);
        QTemporaryDir one;
        ASSERT_TRUE(
            QFile::copy(kShopFolder + u'/' + QString::fromUtf8(file), one.filePath(QString::fromUtf8(file))));
        importFolder(one.path());
        EXPECT_EQ(window.tblNotasXML.RecordCount(), 0);
        EXPECT_TRUE(window.tblNotasXML.Active());
        EXPECT_EQ(window.edtNotas->text(), QStringLiteral("0"));
        EXPECT_EQ(window.edtSoma->text(), QStringLiteral("R$ 0,00"));
        EXPECT_EQ(window.ProgressBar1->maximum(), 1);
    }
}
