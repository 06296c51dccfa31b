// A month's folder as other programs leave it: valid invoices among broken and hostile entries. Each valid
// file gives its row; nothing else gives one, hangs the walk or disturbs the rows of the others.
#include "app/DirectoryEdit.h"
#include "app/InvoiceTable.h"
#include "app/NumericEdit.h"
#include "app/Principal.h"
#include "bench/GeradorNotas.h"
#include "rtl/FormatSettings.h"

#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderAsan = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kUnderAsan = true;
#else
constexpr bool kUnderAsan = false;
#endif
#else
constexpr bool kUnderAsan = false;
#endif

void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::string junk(size_t size, uint64_t seed) {
    std::mt19937_64 rng(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(rng() & 0xFF);
    }
    return bytes;
}

// The invoice with its first `from` replaced by `to`; the mutation must apply.
std::string mutated(std::string xml, const std::string& from, const std::string& to) {
    const size_t at = xml.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) {
        xml.replace(at, from.size(), to);
    }
    return xml;
}

std::string twoDigits(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

class FolderRobustness : public ::testing::Test {
protected:
    FolderRobustness() : folder(fs::path(temp.path().toStdString()) / "notas") { window.show(); }
    // Names that are not UTF-8 are beyond what the temporary folder can remove.
    ~FolderRobustness() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    void importFolder() {
        window.diredtPasta->setText(QString::fromStdString(folder.string()));
        window.AdvSmoothButton1Click();
    }

    // The row of table position `row` against the invoice the generator made.
    void expectRow(int32_t row, const bench::NotaGerada& nota) const {
        const app::InvoiceTable& table = window.tblNotasXML;
        const auto text = [&](app::Column column) { return QString::fromLatin1(table.Text(row, column)); };
        SCOPED_TRACE(nota.nome);
        EXPECT_EQ(text(app::Column::Serie), QString::number(nota.serie));
        EXPECT_EQ(text(app::Column::Numero), QString::number(nota.nNF));
        EXPECT_EQ(text(app::Column::Emissao),
                  QString::fromStdString(twoDigits(nota.dia) + "/" + twoDigits(nota.mes) + "/" +
                                         std::to_string(nota.ano)));
        EXPECT_EQ(text(app::Column::Chave), QString::fromStdString(nota.chave));
        EXPECT_EQ(std::llround(table.Double(row, app::Column::Valor) * 100), nota.vNFCentavos);
        const std::string_view name = table.Text(row, app::Column::Fantasia);
        EXPECT_EQ(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())),
                  QString::fromUtf8(nota.xNomeUtf8));
    }

    rtl::ScopedFormatSettings brazil{rtl::BrazilianFormatSettings()};
    QTemporaryDir temp;
    fs::path folder;
    TfrmPrincipal window;
};

TEST_F(FolderRobustness, BrokenAndHostileEntriesCostNoValidInvoice) {
    std::vector<bench::NotaGerada> notas = bench::GravarPasta(folder, 200, 20261212);
    // Half the names in capitals, so that listing by bytes instead of ignoring case would interleave wrongly.
    for (size_t i = 0; i < notas.size(); i += 2) {
        const std::string renamed = "NOTA-" + upper(notas[i].nome);
        fs::rename(folder / notas[i].nome, folder / renamed);
        notas[i].nome = renamed;
    }
    for (size_t i = 1; i < notas.size(); i += 2) {
        const std::string renamed = "nota-" + notas[i].nome;
        fs::rename(folder / notas[i].nome, folder / renamed);
        notas[i].nome = renamed;
    }

    bench::GeradorNotas gerador(7);
    // Bare, so that no envelope lends the document its version.
    const std::string base = gerador.Gerar(900, {.nfeProc = false}).xml;
    const std::string infNFe = "<infNFe Id=\"NFe";
    const size_t versao = base.find("\" versao=\"4.00\">", base.find(infNFe));
    ASSERT_NE(versao, std::string::npos);
    const std::string dhEmi = base.substr(base.find("<dhEmi>"), 17); // "<dhEmi>2026-MM-DD"

    struct Broken {
        const char* name;
        std::string bytes;
    };
    const Broken broken[] = {
        {"0-vazio.xml", ""},
        {"nota-lixo.XML", junk(4096, 1)},
        {"nota-lixo-com-fim.xml", junk(3000, 2) + "</NFe>" + junk(3000, 3)},
        {"nota-truncada.xml", base.substr(0, base.size() / 2)},
        {"NOTA-TRUNCADA-NO-FIM.xml", base.substr(0, base.find("</NFe>") + 4)},
        {"nota-sem-id.xml", mutated(base, infNFe, "<infNFe Xx=\"NFe")},
        {"nota-sem-versao.xml", base.substr(0, versao + 1) + base.substr(versao + 15)},
        {"nota-dia-impossivel.xml", mutated(base, dhEmi, "<dhEmi>2026-02-31")},
        {"nota-mes-impossivel.xml", mutated(base, dhEmi, "<dhEmi>2026-13-01")},
        {"nota-item-sem-numero.xml", mutated(base, "<det nItem=\"1\">", "<det nItem=\"um\">")},
        {"zz-ilegivel.xml", junk(2048, 4)},
    };
    for (const Broken& b : broken) {
        writeBytes(folder / b.name, b.bytes);
    }
    // Root reads a file of mode 000 all the same: its junk gives no row either way.
    fs::permissions(folder / "zz-ilegivel.xml", fs::perms::none);
    fs::create_directory(folder / "NOTA-PASTA.xml");
    writeBytes(folder / "NOTA-PASTA.xml" / "dentro.xml", base);
    fs::create_symlink(folder / "nao-existe.xml", folder / "nota-link-quebrado.xml");
    ASSERT_EQ(mkfifo((folder / "nota-fila.xml").c_str(), 0644), 0);
    // Sparse: junk, zeros and a closing tag, so that the whole of it reaches the reader as one document.
    // 100 MB takes about 30 s under AddressSanitizer; 20 MB there keeps the test near 10 s.
    const uintmax_t bigSize = kUnderAsan ? uintmax_t{20} << 20 : uintmax_t{100} << 20;
    {
        std::ofstream big(folder / "nota-enorme.xml", std::ios::binary);
        big << junk(4096, 5);
    }
    fs::resize_file(folder / "nota-enorme.xml", bigSize - 6);
    std::ofstream(folder / "nota-enorme.xml", std::ios::binary | std::ios::app) << "</NFe>";

    importFolder();
    fs::remove(folder / "nota-enorme.xml");

    std::sort(notas.begin(), notas.end(), [](const bench::NotaGerada& a, const bench::NotaGerada& b) {
        return upper(a.nome) < upper(b.nome);
    });
    ASSERT_EQ(window.tblNotasXML.RecordCount(), 200);
    int64_t cents = 0;
    for (int32_t row = 0; row < 200; ++row) {
        expectRow(row, notas[static_cast<size_t>(row)]);
        cents += notas[static_cast<size_t>(row)].vNFCentavos;
    }
    EXPECT_EQ(window.edtNotas->text(), QStringLiteral("200"));
    EXPECT_EQ(std::llround(window.edtSoma->value() * 100), cents);
}

TEST_F(FolderRobustness, NamesThatAreNotUtf8StillLoad) {
    // Names as a Windows tool or an old archive leaves them (Windows-1252 bytes, a lone continuation byte),
    // beside a UTF-8 one.
    const std::vector<bench::NotaGerada> notas = bench::GravarPasta(folder, 3, 99);
    const std::string names[] = {"a-pre\xE7o-1.xml", "b-\x80-2.xml", "c-\xC3\xA7-3.xml"};
    for (size_t i = 0; i < notas.size(); ++i) {
        fs::rename(folder / notas[i].nome, folder / names[i]);
    }

    importFolder();

    ASSERT_EQ(window.tblNotasXML.RecordCount(), 3);
    for (int32_t row = 0; row < 3; ++row) {
        EXPECT_EQ(window.tblNotasXML.Text(row, app::Column::Numero),
                  std::to_string(notas[static_cast<size_t>(row)].nNF));
        EXPECT_EQ(window.tblNotasXML.Text(row, app::Column::Chave), std::to_string(row + 1));
    }
}

} // namespace
