#include "nfe/NFeReaderCampos.h"

namespace nfe {

String LerStr(TLeitor& leitor, StringView tag, TTipoCampo tipo) {
    return leitor.rCampo(tipo, tag).AsString();
}

int32_t LerInt(TLeitor& leitor, StringView tag, TTipoCampo tipo) {
    return leitor.rCampo(tipo, tag).AsInteger();
}

rtl::Currency LerCur(TLeitor& leitor, StringView tag, TTipoCampo tipo) {
    return leitor.rCampo(tipo, tag).AsCurrency();
}

double LerDbl(TLeitor& leitor, StringView tag, TTipoCampo tipo) {
    return leitor.rCampo(tipo, tag).AsDouble();
}

rtl::TDateTime LerData(TLeitor& leitor, StringView tag, TTipoCampo tipo) {
    return leitor.rCampo(tipo, tag).AsDateTime();
}

bool Presente(TLeitor& leitor, int32_t nivel, StringView tag, int32_t item) {
    return leitor.Extrai(nivel, tag, {}, item);
}

} // namespace nfe
