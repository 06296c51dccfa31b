#include "nfe/NFeConversao.h"

#include <array>

namespace nfe {

namespace {

constexpr std::array<TCodigo, 2> kModeloDF = {{
    {u"55", static_cast<int32_t>(TModeloDF::moNFe)},
    {u"65", static_cast<int32_t>(TModeloDF::moNFCe)},
}};

} // namespace

int32_t StrToEnumerado(bool& ok, StringView codigo, std::span<const TCodigo> tabela) {
    int32_t result = -1;
    // The search goes on after a hit, so the last equal code wins.
    for (const TCodigo& row : tabela) {
        if (rtl::AnsiSameText(row.code, codigo)) {
            result = row.value;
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
