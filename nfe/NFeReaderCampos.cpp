#include "nfe/NFeReaderCampos.h"

namespace nfe {

int32_t LerInt(TLeitor& leitor, const TNomeTag& tag, TTipoCampo tipo) {
    return leitor.Campo(tipo, tag).AsInteger();
}

rtl::TDateTime LerData(TLeitor& leitor, const TNomeTag& tag, TTipoCampo tipo) {
    return leitor.Campo(tipo, tag).AsDateTime();
}

bool Presente(TLeitor& leitor, int32_t nivel, const TNomeTag& tag, int32_t item) {
    return leitor.Extrai(nivel, tag, {}, item);
}

} // namespace nfe
