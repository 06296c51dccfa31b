#include "nfe/NFeReaderCampos.h"

namespace nfe {

String LerStr(TLeitor& leitor, const TNomeTag& tag, TTipoCampo tipo) {
    return leitor.Campo(tipo, tag).AsString();
}

int32_t LerInt(TLeitor& leitor, const TNomeTag& tag, TTipoCampo tipo) {
    return leitor.Campo(tipo, tag).AsInteger();
}

rtl::Currency LerCur(TLeitor& leitor, const TNomeTag& tag, TTipoCampo tipo) {
    return leitor.Campo(tipo, tag).AsCurrency();
}

double LerDbl(TLeitor& leitor, const TNomeTag& tag, TTipoCampo tipo) {
    return leitor.Campo(tipo, tag).AsDouble();
}

rtl::TDateTime LerData(TLeitor& leitor, const TNomeTag& tag, TTipoCampo tipo) {
    return leitor.Campo(tipo, tag).AsDateTime();
}

bool Presente(TLeitor& leitor, int32_t nivel, const TNomeTag& tag, int32_t item) {
    return leitor.Extrai(nivel, tag, {}, item);
}

} // namespace nfe
