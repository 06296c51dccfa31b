/*
 * Each function is a one-line wrapper that hands its code or value to StrToEnum or EnumToStr with
 * the matching table from the header.
 */
#include "nfe/NFeDocumentoPartes.h"

namespace nfe {

TCRT StrToCRT(bool& ok, StringView codigo) {
    return StrToEnum<TCRT, kTabelaCRT>(ok, codigo);
}
String CRTToStr(TCRT value) {
    return EnumToStr(value, kTabelaCRT);
}

TindIEDest StrToindIEDest(bool& ok, StringView codigo) {
    return StrToEnum<TindIEDest, kTabelaindIEDest>(ok, codigo);
}
String indIEDestToStr(TindIEDest value) {
    return EnumToStr(value, kTabelaindIEDest);
}

} // namespace nfe
