#include "nfe/NFeDocumentoItens.h"

namespace nfe {

TIndicadorTotal StrToindTot(bool& ok, StringView s) {
    return StrToEnum<TIndicadorTotal>(ok, s, kTabelaindTot);
}
String indTotToStr(TIndicadorTotal value) {
    return EnumToStr(value, kTabelaindTot);
}

TTipoOperacao StrTotpOP(bool& ok, StringView s) {
    return StrToEnum<TTipoOperacao>(ok, s, kTabelatpOP);
}
String tpOPToStr(TTipoOperacao value) {
    return EnumToStr(value, kTabelatpOP);
}

TCondicaoVeiculo StrTocondVeic(bool& ok, StringView s) {
    return StrToEnum<TCondicaoVeiculo>(ok, s, kTabelacondVeic);
}
String condVeicToStr(TCondicaoVeiculo value) {
    return EnumToStr(value, kTabelacondVeic);
}

TTipoArma StrTotpArma(bool& ok, StringView s) {
    return StrToEnum<TTipoArma>(ok, s, kTabelatpArma);
}
String tpArmaToStr(TTipoArma value) {
    return EnumToStr(value, kTabelatpArma);
}

TIndEscala StrToIndEscala(bool& ok, StringView s) {
    return StrToEnum<TIndEscala>(ok, s, kTabelaIndEscala);
}
String IndEscalaToStr(TIndEscala value) {
    return EnumToStr(value, kTabelaIndEscala);
}

TTipoViaTransp StrToTipoViaTransp(bool& ok, StringView s) {
    return StrToEnum<TTipoViaTransp>(ok, s, kTabelaTipoViaTransp);
}
String TipoViaTranspToStr(TTipoViaTransp value) {
    return EnumToStr(value, kTabelaTipoViaTransp);
}

TTipoIntermedio StrToTipoIntermedio(bool& ok, StringView s) {
    return StrToEnum<TTipoIntermedio>(ok, s, kTabelaTipoIntermedio);
}
String TipoIntermedioToStr(TTipoIntermedio value) {
    return EnumToStr(value, kTabelaTipoIntermedio);
}

TindImport StrToindImport(bool& ok, StringView s) {
    return StrToEnum<TindImport>(ok, s, kTabelaindImport);
}
String indImportToStr(TindImport value) {
    return EnumToStr(value, kTabelaindImport);
}

} // namespace nfe
