// Every code table of the items: product tables and tax tables, walked by one table-driven test.
#include "nfe/NFeDocumentoItens.h"

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace nfe;

// One documented row, parsed from the esperado string: its code as UTF-16 and the ordinal that
// code maps to.
struct Linha {
    std::u16string code;
    int32_t value;
};

// Puts tables of different enum types into one vector. Each entry holds the row array and
// type-erased converters whose values cross as int32_t.
struct Tabela {
    const char* nome;
    std::span<const TCodigo> linhas;
    std::function<int32_t(bool&, StringView)> strTo;
    std::function<String(int32_t)> toStr;
    // The documented rows: "code=ordinal" separated by blanks, "=n" for the empty code.
    const char* esperado;
};

// Pastes Nome into kTabelaNome, StrToNome and NomeToStr, and casts between Enum and int32_t both
// ways. For example, TABELA(tpArma, TTipoArma, ...) uses kTabelatpArma, StrTotpArma and
// tpArmaToStr.
#define TABELA(Nome, Enum, documentadas)                                                                     \
    Tabela {                                                                                                 \
        .nome = #Nome, .linhas = kTabela##Nome,                                                              \
        .strTo = [](bool& ok, StringView s) { return static_cast<int32_t>(StrTo##Nome(ok, s)); },            \
        .toStr = [](int32_t v) { return Nome##ToStr(static_cast<Enum>(v)); }, .esperado = documentadas       \
    }

// Splits the text at single blanks and each field at its first '='. The text before the '=' is the
// code and the text after it is the value, read with stoi. For example, "S=0 N=1 =2" gives {S,0},
// {N,1} and {"",2}, because in "=2" the '=' is at 0 and the code is empty.
std::vector<Linha> Linhas(const char* texto) {
    std::vector<Linha> r;
    std::string s(texto);
    size_t i = 0;
    while (i < s.size()) {
        size_t fim = s.find(' ', i);
        if (fim == std::string::npos) {
            fim = s.size();
        }
        const std::string campo = s.substr(i, fim - i);
        const size_t igual = campo.find('=');
        r.push_back({rtl::FromUtf8(campo.substr(0, igual)), std::stoi(campo.substr(igual + 1))});
        // Steps over the blank. After the last field fim equals size, so i passes the end and the
        // loop stops.
        i = fim + 1;
    }
    return r;
}

// Built once, on the first call, and shared by all three table tests.
const std::vector<Tabela>& Tabelas() {
    // Rows need not be in value order nor start at 0. CSTICMS lists the empty code first as 17,
    // and modBCST and motDesICMS map the empty code to 255.
    static const std::vector<Tabela> tabelas = {
        TABELA(indTot, TIndicadorTotal, "0=1 1=0"),
        TABELA(tpOP, TTipoOperacao, "1=0 2=1 3=2 0=3"),
        TABELA(condVeic, TCondicaoVeiculo, "1=0 2=1 3=2"),
        TABELA(tpArma, TTipoArma, "0=0 1=1"),
        TABELA(IndEscala, TIndEscala, "S=0 N=1 =2"),
        TABELA(TipoViaTransp, TTipoViaTransp, "1=0 2=1 3=2 4=3 5=4 6=5 7=6 8=7 9=8 10=9 11=10 12=11 13=12"),
        TABELA(TipoIntermedio, TTipoIntermedio, "1=0 2=1 3=2"),
        TABELA(indImport, TindImport, "0=0 1=1"),
        TABELA(Orig, TOrigemMercadoria, "0=0 1=1 2=2 3=3 4=4 5=5 6=6 7=7 8=8 9=9 =10"),
        TABELA(CSOSNIcms, TCSOSNIcms, "=0 101=1 102=2 103=3 201=4 202=5 203=6 300=7 400=8 500=9 900=10"),
        TABELA(CSTICMS, TCSTIcms,
               "=17 00=0 10=1 20=2 30=3 40=4 41=5 45=6 50=7 51=8 60=9 70=10 80=11 81=12 90=13 91=18 SN=19 "
               "10part=14 90part=15 41rep=16 60rep=20 02=21 15=22 53=23 61=24"),
        TABELA(modBC, TDeterminacaoBaseIcms, "0=0 1=1 2=2 3=3 =4"),
        TABELA(modBCST, TDeterminacaoBaseIcmsST, "0=0 1=1 2=2 3=3 4=4 5=5 6=6 =255"),
        TABELA(motDesICMS, TMotivoDesoneracaoICMS,
               "1=0 2=1 3=2 4=3 5=4 6=5 7=6 8=7 9=8 10=9 11=10 12=11 16=12 90=13 =255"),
        TABELA(CSTIPI, TCstIpi, "00=0 49=1 50=2 99=3 01=4 02=5 03=6 04=7 05=8 51=9 52=10 53=11 54=12 55=13"),
        TABELA(CSTPIS, TCstPis,
               "01=0 02=1 03=2 04=3 05=4 06=5 07=6 08=7 09=8 49=9 50=10 51=11 52=12 53=13 54=14 55=15 56=16 "
               "60=17 61=18 62=19 63=20 64=21 65=22 66=23 67=24 70=25 71=26 72=27 73=28 74=29 75=30 98=31 "
               "99=32"),
        TABELA(CSTCOFINS, TCstCofins,
               "01=0 02=1 03=2 04=3 05=4 06=5 07=6 08=7 09=8 49=9 50=10 51=11 52=12 53=13 54=14 55=15 56=16 "
               "60=17 61=18 62=19 63=20 64=21 65=22 66=23 67=24 70=25 71=26 72=27 73=28 74=29 75=30 98=31 "
               "99=32"),
        TABELA(ISSQNcSitTrib, TISSQNcSitTrib, "=0 N=1 R=2 S=3 I=4"),
        TABELA(indISS, TindISS, "1=0 2=1 3=2 4=3 5=4 6=5 7=6"),
        TABELA(indIncentivo, TindIncentivo, "1=0 2=1"),
        TABELA(indSomaPISST, TIndSomaPISST, "=0 0=1 1=2"),
        TABELA(indSomaCOFINSST, TIndSomaCOFINSST, "=0 0=1 1=2"),
        TABELA(motRedAdRem, TmotRedAdRem, "1=0 9=1"),
    };
    return tabelas;
}

// Lowers only ASCII A–Z, so digits and the empty code are unchanged while codes such as "SN" or
// "10part" give lowercase variants for the lookup test.
std::u16string Minusculas(std::u16string s) {
    for (auto& c : s) {
        if (c >= u'A' && c <= u'Z') {
            c = static_cast<char16_t>(c + (u'a' - u'A'));
        }
    }
    return s;
}

TEST(TabelasItens, RowsInDocumentedOrder) {
    for (const Tabela& t : Tabelas()) {
        SCOPED_TRACE(t.nome);
        const auto esperado = Linhas(t.esperado);
        // A failed ASSERT returns from the whole test, so a size mismatch also skips every later
        // table. It also keeps index i inside both sequences.
        ASSERT_EQ(t.linhas.size(), esperado.size());
        for (size_t i = 0; i < esperado.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(rtl::ToUtf8(t.linhas[i].code), rtl::ToUtf8(esperado[i].code));
            EXPECT_EQ(t.linhas[i].value, esperado[i].value);
        }
    }
}

// Each code must map to its value in its written form and in lowercase. The value must also map
// back to the code exactly as written, so a value listed under two codes would fail here.
TEST(TabelasItens, EveryCodeFoundInAnyCaseAndWrittenBack) {
    for (const Tabela& t : Tabelas()) {
        SCOPED_TRACE(t.nome);
        for (const Linha& l : Linhas(t.esperado)) {
            SCOPED_TRACE(rtl::ToUtf8(l.code));
            // ok is reset to false before each lookup, so a true result proves that the call set
            // it.
            bool ok = false;
            EXPECT_EQ(t.strTo(ok, l.code), l.value);
            EXPECT_TRUE(ok);
            ok = false;
            EXPECT_EQ(t.strTo(ok, Minusculas(l.code)), l.value);
            EXPECT_TRUE(ok);
            EXPECT_EQ(rtl::ToUtf8(t.toStr(l.value)), rtl::ToUtf8(l.code));
        }
    }
}

// An unknown code, and the empty code where no row holds it, give the first row's value with ok false.
TEST(TabelasItens, UnknownCodeGivesFirstRow) {
    // The empty code is probed only for tables that have no row for it; in the others it is a
    // valid code.
    for (const Tabela& t : Tabelas()) {
        SCOPED_TRACE(t.nome);
        const auto linhas = Linhas(t.esperado);
        bool temVazio = false;
        for (const Linha& l : linhas) {
            temVazio = temVazio || l.code.empty();
        }
        // "ZZ" matches no row. " 1" shows that codes are not trimmed, and "100" shows that there
        // is no prefix match with rows such as "1" or "10".
        for (const std::u16string codigo : {u"ZZ", u" 1", u"100", u""}) {
            if (codigo.empty() && temVazio) {
                continue;
            }
            SCOPED_TRACE(rtl::ToUtf8(codigo));
            // ok starts true, so EXPECT_FALSE proves that the call cleared it.
            bool ok = true;
            // The result is the first documented row's value, not 0. For CSTICMS that is 17.
            EXPECT_EQ(t.strTo(ok, codigo), linhas.front().value);
            EXPECT_FALSE(ok);
        }
        // No table uses 200 as a value, so the reverse lookup gives the empty string.
        EXPECT_EQ(rtl::ToUtf8(t.toStr(200)), "");
    }
}

// These two tables map the empty code to 255 instead of to the next ordinal. The cast to int shows
// that stored value.
TEST(TabelasItens, EmptyCodeOfModBCSTAndMotDesICMSIs255) {
    bool ok = false;
    EXPECT_EQ(static_cast<int>(StrTomodBCST(ok, u"")), 255);
    EXPECT_TRUE(ok);
    EXPECT_EQ(static_cast<int>(StrTomotDesICMS(ok, u"")), 255);
    EXPECT_TRUE(ok);
}

} // namespace
