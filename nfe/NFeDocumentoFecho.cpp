#include "nfe/NFeDocumentoFecho.h"

namespace nfe {

TIndicadorProcesso StrToindProc(bool& ok, StringView s) {
    return StrToEnum<TIndicadorProcesso>(ok, s, kIndicadorProcesso);
}

String indProcToStr(TIndicadorProcesso t) {
    return EnumToStr(t, kIndicadorProcesso);
}

TtpAto StrTotpAto(bool& ok, StringView s) {
    return StrToEnum<TtpAto>(ok, s, kTpAto);
}

String tpAtoToStr(TtpAto t) {
    return EnumToStr(t, kTpAto);
}

} // namespace nfe
