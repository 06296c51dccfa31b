// Real invoices with many items, loaded through the whole load road and checked item by item against
// summaries written beforehand with an XML parser (tests/fixtures/items/*.itens.tsv).
#include "nfe/NFeNotasFiscais.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace nfe;

// Pairs a real invoice with its summary file. Each summary row describes one item, in document
// order, and has 13 tab-separated columns.
struct Nota {
    const char* xml;    // under tests/fixtures/peers
    const char* resumo; // under tests/fixtures/items
};

// Returns every row after the header as a list of its fields. If the file cannot be opened,
// getline fails at once and no rows come back, which the caller's ASSERT_FALSE turns into a
// failure.
std::vector<std::vector<std::string>> LerResumo(const std::string& caminho) {
    std::ifstream in(caminho);
    std::vector<std::vector<std::string>> linhas;
    std::string linha;
    std::getline(in, linha); // header
    while (std::getline(in, linha)) {
        std::vector<std::string> campos;
        std::stringstream ss(linha);
        std::string campo;
        while (std::getline(ss, campo, '\t')) {
            campos.push_back(campo);
        }
        // Splitting with getline yields no field after a final tab, so an empty last column would
        // be lost. For example, "a\tb\t" gives only a and b; this step adds the empty third field.
        if (linha.ends_with('\t')) {
            campos.emplace_back();
        }
        linhas.push_back(campos);
    }
    return linhas;
}

// Money and quantity columns hold the scaled integer that the caller compares with a value's raw
// member, not decimal text.
int64_t Raw(const std::string& s) {
    return std::stoll(s);
}

TEST(ItensNotasReais, EveryItemAsWritten) {
    const Nota notas[] = {
        {"csharp-dfe/35190755773964000164550020001169151378998522-NFe.xml",
         "35190755773964000164550020001169151378998522-NFe.itens.tsv"},
        {"php-danfe-lib/nfe.xml", "nfe.itens.tsv"},
        {"python-xsdata/35180834128745000152550010000476861118934859-nfe.xml",
         "35180834128745000152550010000476861118934859-nfe.itens.tsv"},
        {"ts-lib/complete-xml-production-protocoled.xml", "complete-xml-production-protocoled.itens.tsv"},
        {"php-lib/nfce.xml", "nfce.itens.tsv"},
    };
    for (const Nota& n : notas) {
        SCOPED_TRACE(n.xml);
        const auto resumo = LerResumo(std::string(UXML_FIXTURES) + "/items/" + n.resumo);
        ASSERT_FALSE(resumo.empty());
        TNFeComponent componente;
        componente.NotasFiscais.LoadFromFile(rtl::FromUtf8(std::string(UXML_FIXTURES) + "/peers/" + n.xml));
        ASSERT_EQ(componente.NotasFiscais.Count(), 1);
        const TNFe& nfe = componente.NotasFiscais.Items(0).NFe;
        // The item count must match the row count before rows and items are paired by position.
        ASSERT_EQ(nfe.Det.Count(), static_cast<int32_t>(resumo.size()));
        for (size_t i = 0; i < resumo.size(); ++i) {
            const auto& r = resumo[i];
            ASSERT_EQ(r.size(), 13u);
            SCOPED_TRACE("item " + r[0]);
            const TDetCollectionItem& det = nfe.Det.Items(static_cast<int32_t>(i));
            const TProd& p = det.Prod;
            const TICMS& icms = det.Imposto.ICMS;
            EXPECT_EQ(p.nItem, std::stoi(r[0]));
            EXPECT_EQ(rtl::ToUtf8(p.cProd), r[1]);
            EXPECT_EQ(rtl::ToUtf8(p.xProd), r[2]);
            EXPECT_EQ(rtl::ToUtf8(p.CFOP), r[3]);
            EXPECT_EQ(p.qCom.value, Raw(r[4]));
            // vUnCom is a double, so it is compared with the parsed decimal rather than with a raw
            // integer.
            EXPECT_DOUBLE_EQ(p.vUnCom, std::stod(r[5]));
            EXPECT_EQ(p.vProd.value, Raw(r[6]));
            // Under the simple regime CST reads as its empty code, and CSOSN likewise otherwise.
            EXPECT_EQ(rtl::ToUtf8(CSTICMSToStr(icms.CST)), r[7]);
            EXPECT_EQ(rtl::ToUtf8(CSOSNIcmsToStr(icms.CSOSN)), r[8]);
            EXPECT_EQ(icms.vBC.value, Raw(r[9]));
            EXPECT_EQ(icms.pICMS.value, Raw(r[10]));
            EXPECT_EQ(icms.vICMS.value, Raw(r[11]));
            // "-": no IPI group, so the code keeps its first value.
            EXPECT_EQ(rtl::ToUtf8(CSTIPIToStr(det.Imposto.IPI.CST)), r[12] == "-" ? "00" : r[12]);
        }
    }
}

} // namespace
