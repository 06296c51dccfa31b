/*
 * Converts procRef's indProc and tpAto between code text and enum, each function forwarding to
 * StrToEnum or EnumToStr with its table.
 */
#include "nfe/NFeDocumentoFecho.h"

namespace nfe {

TIndicadorProcesso StrToindProc(bool& ok, StringView codigo) {
    return StrToEnum<TIndicadorProcesso, kTabelaindProc>(ok, codigo);
}
String indProcToStr(TIndicadorProcesso value) {
    return EnumToStr(value, kTabelaindProc);
}

TtpAto StrTotpAto(bool& ok, StringView codigo) {
    return StrToEnum<TtpAto, kTabelatpAto>(ok, codigo);
}
String tpAtoToStr(TtpAto value) {
    return EnumToStr(value, kTabelatpAto);
}

} // namespace nfe
