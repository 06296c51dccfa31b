/*
 * Integer and date field readers, converting the tag's value through the scanner's typed field
 * variant.
 */
#include "nfe/NFeReaderCampos.h"

namespace nfe {

int32_t LerInt(TLeitor& leitor, const TNomeTag& tag, TTipoCampo tipo) {
    return leitor.Campo(tipo, tag).AsInteger();
}

rtl::TDateTime LerData(TLeitor& leitor, const TNomeTag& tag, TTipoCampo tipo) {
    return leitor.Campo(tipo, tag).AsDateTime();
}

} // namespace nfe
