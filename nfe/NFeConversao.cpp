#include "nfe/NFeConversao.h"

#include <array>

namespace nfe {

namespace {

constexpr std::array<TCodigo, 2> kModeloDF = {{
    {u"55", static_cast<int32_t>(TModeloDF::moNFe)},
    {u"65", static_cast<int32_t>(TModeloDF::moNFCe)},
}};

// AnsiSameText of a row's code and codigo, in one pass over the code: codes are ASCII, so the locale casing
// is only asked for beyond ASCII.
bool mesmoCodigo(const char16_t* code, StringView codigo) {
    size_t i = 0;
    for (; i < codigo.size() && code[i] != u'\0'; ++i) {
        const char16_t a = code[i];
        const char16_t b = codigo[i];
        if (a == b) {
            continue;
        }
        if (a >= 0x80 || b >= 0x80) {
            return rtl::AnsiSameText(code, codigo);
        }
        if (rtl::UpperAscii(a) != rtl::UpperAscii(b)) {
            return false;
        }
    }
    return i == codigo.size() && code[i] == u'\0';
}

} // namespace

int32_t StrToEnumerado(bool& ok, StringView codigo, std::span<const TCodigo> tabela) {
    int32_t result = -1;
    // The last equal code wins: the search runs from the end. Two ASCII keys that differ tell the codes
    // differ; any other row is compared in full.
    const char16_t first = codigo.empty() ? u'\0' : codigo[0];
    const uint32_t chave =
        TCodigo::chaveInicial(first, first == u'\0' || codigo.size() < 2 ? u'\0' : codigo[1]);
    for (auto row = tabela.rbegin(); row != tabela.rend(); ++row) {
        if (row->inicio != chave && row->inicio != TCodigo::kSemChave && chave != TCodigo::kSemChave) {
            continue;
        }
        if (mesmoCodigo(row->code, codigo)) {
            result = row->value;
            break;
        }
    }
    ok = result != -1;
    if (!ok && !tabela.empty()) {
        result = tabela.front().value;
    }
    return result;
}

String EnumeradoToStr(int32_t value, std::span<const TCodigo> tabela) {
    String result;
    for (const TCodigo& row : tabela) {
        if (row.value == value) {
            result = row.code;
        }
    }
    return result;
}

String ModeloDFToStr(TModeloDF m) {
    return EnumToStr(m, kModeloDF);
}

double VersaoDFToDbl(TVersaoDF v) {
    switch (v) {
    case TVersaoDF::ve200:
        return 2.00;
    case TVersaoDF::ve300:
        return 3.00;
    case TVersaoDF::ve310:
        return 3.10;
    case TVersaoDF::ve400:
        return 4.00;
    }
    return 0;
}

} // namespace nfe
