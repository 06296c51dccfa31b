// The code tables of the parties and totals groups, walked against the layout's codes.
#include "nfe/NFeDocumentoPartes.h"
#include "nfe/NFeDocumentoTotais.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace nfe;

struct Linha {
    std::u16string codigo;
    int32_t valor;
};

struct Tabela {
    const char* nome;
    std::function<int32_t(bool&, StringView)> strTo;
    std::function<String(int32_t)> toStr;
    // The layout's rows in table order, values as ordinals.
    std::vector<Linha> linhas;
};

template <class E>
Tabela Fazer(const char* nome, E (*strTo)(bool&, StringView), String (*toStr)(E), std::vector<Linha> linhas) {
    return {nome, [strTo](bool& ok, StringView c) { return static_cast<int32_t>(strTo(ok, c)); },
            [toStr](int32_t v) { return toStr(static_cast<E>(v)); }, std::move(linhas)};
}

std::vector<Linha> Bandeiras() {
    std::vector<Linha> linhas;
    for (int32_t i = 1; i <= 27; ++i) {
        const std::string codigo = (i < 10 ? "0" : "") + std::to_string(i);
        linhas.push_back({rtl::FromUtf8(codigo), i - 1});
    }
    linhas.push_back({u"99", 27});
    linhas.push_back({u"", 255});
    return linhas;
}

std::vector<Linha> FormasPagamento() {
    std::vector<Linha> linhas;
    int32_t valor = 0;
    for (const char16_t* codigo : {u"01", u"02", u"03", u"04", u"05", u"10", u"11", u"12", u"13", u"14",
                                   u"15", u"16", u"17", u"18", u"19", u"90", u"98", u"99"}) {
        linhas.push_back({codigo, valor++});
    }
    return linhas;
}

std::vector<Tabela> Tabelas() {
    return {
        Fazer("CRT", StrToCRT, CRTToStr, {{u"", 2}, {u"1", 0}, {u"2", 1}, {u"3", 2}}),
        Fazer("indIEDest", StrToindIEDest, indIEDestToStr, {{u"1", 0}, {u"2", 1}, {u"9", 2}}),
        Fazer("modFrete", StrTomodFrete, modFreteToStr,
              {{u"0", 0}, {u"1", 1}, {u"2", 2}, {u"3", 3}, {u"4", 4}, {u"9", 5}}),
        // The first row, and so an unknown code, is the enumeration's last value.
        Fazer("RegTribISSQN", StrToRegTribISSQN, RegTribISSQNToStr,
              {{u"0", 6}, {u"1", 0}, {u"2", 1}, {u"3", 2}, {u"4", 3}, {u"5", 4}, {u"6", 5}}),
        Fazer("FormaPagamento", StrToFormaPagamento, FormaPagamentoToStr, FormasPagamento()),
        Fazer("BandeiraCartao", StrToBandeiraCartao, BandeiraCartaoToStr, Bandeiras()),
        Fazer("tpIntegra", StrTotpIntegra, tpIntegraToStr, {{u"", 0}, {u"1", 1}, {u"2", 2}}),
    };
}

TEST(PartesTotaisTabelas, EveryCodeGivesItsValue) {
    for (const Tabela& t : Tabelas()) {
        SCOPED_TRACE(t.nome);
        for (const Linha& l : t.linhas) {
            SCOPED_TRACE(rtl::ToUtf8(l.codigo));
            bool ok = false;
            EXPECT_EQ(t.strTo(ok, l.codigo), l.valor);
            EXPECT_TRUE(ok);
        }
    }
}

// A code in no row, and the empty text where it is no row's code, give the first row's value.
TEST(PartesTotaisTabelas, UnknownCodesGiveTheFirstRow) {
    for (const Tabela& t : Tabelas()) {
        SCOPED_TRACE(t.nome);
        std::vector<std::u16string> desconhecidos = {u"7", u"00", u"X", u" 1"};
        bool temVazio = false;
        for (const Linha& l : t.linhas) {
            temVazio = temVazio || l.codigo.empty();
        }
        if (!temVazio) {
            desconhecidos.push_back(u"");
        }
        for (const std::u16string& codigo : desconhecidos) {
            SCOPED_TRACE(rtl::ToUtf8(codigo));
            bool ok = true;
            EXPECT_EQ(t.strTo(ok, codigo), t.linhas.front().valor);
            EXPECT_FALSE(ok);
        }
    }
}

// Writing gives the code of the last row holding the value; a value in no row gives the empty text.
TEST(PartesTotaisTabelas, ValuesBackToCodes) {
    for (const Tabela& t : Tabelas()) {
        SCOPED_TRACE(t.nome);
        for (const Linha& l : t.linhas) {
            std::u16string ultimo;
            for (const Linha& outra : t.linhas) {
                if (outra.valor == l.valor) {
                    ultimo = outra.codigo;
                }
            }
            SCOPED_TRACE(l.valor);
            EXPECT_EQ(rtl::ToUtf8(t.toStr(l.valor)), rtl::ToUtf8(ultimo));
        }
        EXPECT_EQ(rtl::ToUtf8(t.toStr(200)), "");
    }
}

} // namespace
