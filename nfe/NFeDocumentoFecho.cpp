#include "nfe/NFeDocumentoFecho.h"

namespace nfe {

TIndicadorProcesso StrToindProc(bool& ok, StringView codigo) {
    return StrToEnum<TIndicadorProcesso>(ok, codigo, kTabelaindProc);
}
String indProcToStr(TIndicadorProcesso value) {
    return EnumToStr(value, kTabelaindProc);
}

TtpAto StrTotpAto(bool& ok, StringView codigo) {
    return StrToEnum<TtpAto>(ok, codigo, kTabelatpAto);
}
String tpAtoToStr(TtpAto value) {
    return EnumToStr(value, kTabelatpAto);
}

} // namespace nfe
