#include "nfe/NFeDocumentoPartes.h"

namespace nfe {

TCRT StrToCRT(bool& ok, StringView codigo) {
    return StrToEnum<TCRT>(ok, codigo, kTabelaCRT);
}
String CRTToStr(TCRT value) {
    return EnumToStr(value, kTabelaCRT);
}

TindIEDest StrToindIEDest(bool& ok, StringView codigo) {
    return StrToEnum<TindIEDest>(ok, codigo, kTabelaindIEDest);
}
String indIEDestToStr(TindIEDest value) {
    return EnumToStr(value, kTabelaindIEDest);
}

} // namespace nfe
