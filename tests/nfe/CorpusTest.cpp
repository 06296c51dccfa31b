/*
 * Loads every XML fixture under the peers folder the way the import does. It compares a one-line
 * summary of each with the line recorded for it in summary.txt. The summary holds the file,
 * series, number, issue date-time and total, and resumo builds it with dataHora and moeda. A load
 * error or a file without documents is summarised as text too, so it can be expected like any
 * other result. The test also counts the .xml files, so a fixture without a summary line fails.
 */
#include "nfe/NFeNotasFiscais.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kPeers = std::filesystem::path(UXML_FIXTURES) / "peers";

std::string dataHora(rtl::TDateTime dt) {
    int32_t ano = 0, mes = 0, dia = 0;
    rtl::DecodeDate(dt, ano, mes, dia);
    // Multiplies the fraction of the day by 86400 and rounds it to whole seconds. For example, a
    // fraction of 0.5 gives 43200 s, which prints as 12:00:00.
    const auto segundos = static_cast<int64_t>(std::llround((dt - std::floor(dt)) * 86400.0));
    char texto[96];
    std::snprintf(texto, sizeof texto, "%04d-%02d-%02d %02lld:%02lld:%02lld", ano, mes, dia,
                  static_cast<long long>(segundos / 3600), static_cast<long long>(segundos / 60 % 60),
                  static_cast<long long>(segundos % 60));
    return texto;
}

// The raw value holds ten-thousandths, and the sign is taken apart so the remainder stays
// positive. For example, raw -12345 prints "-1.2345".
std::string moeda(rtl::Currency valor) {
    const int64_t v = valor.value < 0 ? -valor.value : valor.value;
    char texto[64];
    std::snprintf(texto, sizeof texto, "%s%lld.%04lld", valor.value < 0 ? "-" : "",
                  static_cast<long long>(v / 10000), static_cast<long long>(v % 10000));
    return texto;
}

// What the import shows of a file: the first document's series, number, issue date and total.
std::string resumo(const std::string& arquivo) {
    nfe::TNFeComponent componente;
    nfe::TNotasFiscais& notas = componente.NotasFiscais;
    try {
        // A thrown rtl::Exception becomes the summary text, so an expected failure can be written
        // in summary.txt.
        notas.LoadFromFile(rtl::FromUtf8((kPeers / arquivo).string()));
    } catch (const rtl::Exception& e) {
        return arquivo + ";erro: " + e.what();
    }
    if (notas.Count() == 0) {
        return arquivo + ";sem documentos";
    }
    const nfe::TNFe& nfe = notas.Items(0).NFe;
    return arquivo + ";" + std::to_string(nfe.Ide.serie) + ";" + std::to_string(nfe.Ide.nNF) + ";" +
           dataHora(nfe.Ide.dEmi) + ";" + moeda(nfe.Total.ICMSTot.vNF);
}

TEST(Corpus, EveryPeerInvoiceLoadsAsItsSummarySays) {
    std::ifstream resumos(kPeers / "summary.txt");
    ASSERT_TRUE(resumos.good());
    std::string linha;
    size_t lidas = 0;
    while (std::getline(resumos, linha)) {
        // Blank lines and lines that start with '#' are neither checked nor counted.
        if (linha.empty() || linha.front() == '#') {
            continue;
        }
        // The file name is the text before the first ';'.
        const std::string arquivo = linha.substr(0, linha.find(';'));
        SCOPED_TRACE(arquivo);
        EXPECT_EQ(resumo(arquivo), linha);
        ++lidas;
    }
    size_t arquivos = 0;
    // The count is recursive, so fixtures in subfolders count too. Summary lines and files are
    // matched only by their number.
    for (const auto& entrada : std::filesystem::recursive_directory_iterator(kPeers)) {
        arquivos += entrada.path().extension() == ".xml" ? 1 : 0;
    }
    EXPECT_EQ(lidas, arquivos) << "every peer fixture has its summary line";
}

} // namespace
