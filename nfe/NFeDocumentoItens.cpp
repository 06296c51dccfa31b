/*
 * Converts the item-level coded tags between text and enum; every StrTo function forwards to
 * StrToEnum with its table as template argument, every ToStr function to EnumToStr with the table
 * passed in.
 */
#include "nfe/NFeDocumentoItens.h"

namespace nfe {

// indTotToStr(itSomaTotalNFe), the enum's ordinal 0, gives "1".
TIndicadorTotal StrToindTot(bool& ok, StringView s) {
    return StrToEnum<TIndicadorTotal, kTabelaindTot>(ok, s);
}
String indTotToStr(TIndicadorTotal value) {
    return EnumToStr(value, kTabelaindTot);
}

// "0" maps to toOutros, the last ordinal, while "1" to "3" map to ordinals 0 to 2.
TTipoOperacao StrTotpOP(bool& ok, StringView s) {
    return StrToEnum<TTipoOperacao, kTabelatpOP>(ok, s);
}
String tpOPToStr(TTipoOperacao value) {
    return EnumToStr(value, kTabelatpOP);
}

TCondicaoVeiculo StrTocondVeic(bool& ok, StringView s) {
    return StrToEnum<TCondicaoVeiculo, kTabelacondVeic>(ok, s);
}
String condVeicToStr(TCondicaoVeiculo value) {
    return EnumToStr(value, kTabelacondVeic);
}

TTipoArma StrTotpArma(bool& ok, StringView s) {
    return StrToEnum<TTipoArma, kTabelatpArma>(ok, s);
}
String tpArmaToStr(TTipoArma value) {
    return EnumToStr(value, kTabelatpArma);
}

TIndEscala StrToIndEscala(bool& ok, StringView s) {
    return StrToEnum<TIndEscala, kTabelaIndEscala>(ok, s);
}
String IndEscalaToStr(TIndEscala value) {
    return EnumToStr(value, kTabelaIndEscala);
}

// The two-digit codes "10" to "13" map to ordinals 9 to 12.
TTipoViaTransp StrToTipoViaTransp(bool& ok, StringView s) {
    return StrToEnum<TTipoViaTransp, kTabelaTipoViaTransp>(ok, s);
}
String TipoViaTranspToStr(TTipoViaTransp value) {
    return EnumToStr(value, kTabelaTipoViaTransp);
}

TTipoIntermedio StrToTipoIntermedio(bool& ok, StringView s) {
    return StrToEnum<TTipoIntermedio, kTabelaTipoIntermedio>(ok, s);
}
String TipoIntermedioToStr(TTipoIntermedio value) {
    return EnumToStr(value, kTabelaTipoIntermedio);
}

TindImport StrToindImport(bool& ok, StringView s) {
    return StrToEnum<TindImport, kTabelaindImport>(ok, s);
}
String indImportToStr(TindImport value) {
    return EnumToStr(value, kTabelaindImport);
}

} // namespace nfe
