#include "nfe/NFeConversao.h"

#include <array>

namespace nfe {

namespace {

constexpr std::array<TCodigo, 2> kModeloDF = {{
    {u"55", static_cast<int32_t>(TModeloDF::moNFe)},
    {u"65", static_cast<int32_t>(TModeloDF::moNFCe)},
}};

int32_t upperAscii(char16_t c) {
    return (c >= u'a' && c <= u'z') ? c - 32 : c;
}

// Two ASCII characters that differ ignoring case; beyond ASCII only the locale casing can tell.
bool asciiDiffer(char16_t a, char16_t b) {
    return a != b && a < 0x80 && b < 0x80 && upperAscii(a) != upperAscii(b);
}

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
        if (upperAscii(a) != upperAscii(b)) {
            return false;
        }
    }
    return i == codigo.size() && code[i] == u'\0';
}

} // namespace

int32_t StrToEnumerado(bool& ok, StringView codigo, std::span<const TCodigo> tabela) {
    int32_t result = -1;
    // The last equal code wins: the search runs from the end. Most rows differ at the first character (the
    // NUL that ends the code stands for the end of codigo).
    const char16_t first = codigo.empty() ? u'\0' : codigo[0];
    for (auto row = tabela.rbegin(); row != tabela.rend(); ++row) {
        if (!asciiDiffer(row->code[0], first) && mesmoCodigo(row->code, codigo)) {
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
