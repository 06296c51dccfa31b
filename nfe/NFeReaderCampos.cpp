#include "nfe/NFeReaderCampos.h"

namespace nfe {

namespace {

// tcDe2 to tcDe10 stand together in the enumeration; tcDe1, which has no reading, stands apart.
bool decimal(TTipoCampo tipo) {
    return tipo >= TTipoCampo::tcDe2 && tipo <= TTipoCampo::tcDe10;
}

} // namespace

// The commonest types take their value without a variant between, as the variant would convert it.
String LerStr(TLeitor& leitor, const TNomeTag& tag, TTipoCampo tipo) {
    if (tipo == TTipoCampo::tcStr) {
        return TLeitor::Texto(leitor.Valor(tag));
    }
    return leitor.Campo(tipo, tag).AsString();
}

int32_t LerInt(TLeitor& leitor, const TNomeTag& tag, TTipoCampo tipo) {
    return leitor.Campo(tipo, tag).AsInteger();
}

rtl::Currency LerCur(TLeitor& leitor, const TNomeTag& tag, TTipoCampo tipo) {
    if (decimal(tipo)) {
        return rtl::Currency::FromDouble(TLeitor::Decimal(leitor.Valor(tag)));
    }
    return leitor.Campo(tipo, tag).AsCurrency();
}

double LerDbl(TLeitor& leitor, const TNomeTag& tag, TTipoCampo tipo) {
    if (decimal(tipo)) {
        return TLeitor::Decimal(leitor.Valor(tag));
    }
    return leitor.Campo(tipo, tag).AsDouble();
}

rtl::TDateTime LerData(TLeitor& leitor, const TNomeTag& tag, TTipoCampo tipo) {
    return leitor.Campo(tipo, tag).AsDateTime();
}

bool Presente(TLeitor& leitor, int32_t nivel, const TNomeTag& tag, int32_t item) {
    return leitor.Extrai(nivel, tag, {}, item);
}

} // namespace nfe
