#pragma once
// Code tables: a layout code text <-> an enumeration value.
#include "rtl/RtlString.h"

#include <cstdint>
#include <span>

namespace nfe {

using rtl::String;
using rtl::StringView;

struct TCodigo {
    constexpr TCodigo(const char16_t* c, int32_t v) : code(c), value(v), inicio(chaveInicial(c)) {}

    const char16_t* code;
    int32_t value;
    // The first two characters, ASCII upper-cased (a NUL past the end), so most rows are told apart from a
    // looked-up code without reading the text; kSemChave where one of them lies beyond ASCII.
    uint32_t inicio;

    static constexpr uint32_t kSemChave = 0xFFFFFFFFu;
    static constexpr uint32_t chaveInicial(const char16_t* c) {
        return chaveInicial(c[0], c[0] == u'\0' ? u'\0' : c[1]);
    }
    static constexpr uint32_t chaveInicial(char16_t first, char16_t second) {
        if (first >= 0x80 || second >= 0x80) {
            return kSemChave;
        }
        return static_cast<uint32_t>(rtl::UpperAscii(first)) |
               (static_cast<uint32_t>(rtl::UpperAscii(second)) << 16);
    }
};

// One row of a code table, so tables can be written with the enumeration's own values.
template <class E> constexpr TCodigo codeRow(const char16_t* code, E value) {
    return {code, static_cast<int32_t>(value)};
}

// The value of the last row whose code equals codigo ignoring case; unknown: the first row's value, ok false.
int32_t StrToEnumerado(bool& ok, StringView codigo, std::span<const TCodigo> tabela);
// The code of the last row holding value; unknown: the empty text.
String EnumeradoToStr(int32_t value, std::span<const TCodigo> tabela);

// StrToEnumerado's answer for the empty code: the last row with an empty code, else the first row's value.
struct TRespostaVazia {
    int32_t value = 0;
    bool ok = false;
};
constexpr TRespostaVazia RespostaVazia(std::span<const TCodigo> tabela) {
    for (auto row = tabela.rbegin(); row != tabela.rend(); ++row) {
        if (row->code[0] == u'\0') {
            return {row->value, true};
        }
    }
    return {tabela.empty() ? -1 : tabela.front().value, false};
}

// Most codes the reader looks up are of absent tags: the table's answer for the empty one is worked out when
// the program is compiled.
template <class E, const auto& Tabela> E StrToEnum(bool& ok, StringView codigo) {
    if (codigo.empty()) {
        constexpr TRespostaVazia vazia = RespostaVazia(Tabela);
        ok = vazia.ok;
        return static_cast<E>(vazia.value);
    }
    return static_cast<E>(StrToEnumerado(ok, codigo, Tabela));
}
template <class E> String EnumToStr(E value, std::span<const TCodigo> tabela) {
    return EnumeradoToStr(static_cast<int32_t>(value), tabela);
}

enum class TModeloDF : uint8_t { moNFe, moNFCe };
enum class TVersaoDF : uint8_t { ve200, ve300, ve310, ve400 };

String ModeloDFToStr(TModeloDF m);
// 0 for an ordinal outside the enumeration.
double VersaoDFToDbl(TVersaoDF v);

} // namespace nfe
