/*
 * Converts the ide group's coded tags between text and enum, one StrTo/ToStr pair per table. Each
 * StrTo function only forwards to StrToEnum with its table as a template argument, and each ToStr
 * function forwards to EnumToStr with the table passed in. Adding or changing a code therefore
 * means editing the table in the header, not these bodies.
 */
#include "nfe/NFeDocumentoIde.h"

namespace nfe {

// kTabelaIndpag ends with the empty code, so IndpagToStr(ipNenhum) gives the empty text.
TIndicadorPagamento StrToIndpag(bool& ok, StringView codigo) {
    return StrToEnum<TIndicadorPagamento, kTabelaIndpag>(ok, codigo);
}
String IndpagToStr(TIndicadorPagamento value) {
    return EnumToStr(value, kTabelaIndpag);
}

TTipoImpressao StrToTpImp(bool& ok, StringView codigo) {
    return StrToEnum<TTipoImpressao, kTabelaTpImp>(ok, codigo);
}
String TpImpToStr(TTipoImpressao value) {
    return EnumToStr(value, kTabelaTpImp);
}

// Code "3" gives teSCAN, ordinal 2; every code runs one above its ordinal.
TTipoEmissao StrToTpEmis(bool& ok, StringView codigo) {
    return StrToEnum<TTipoEmissao, kTabelaTpEmis>(ok, codigo);
}
String TpEmisToStr(TTipoEmissao value) {
    return EnumToStr(value, kTabelaTpEmis);
}

// "1" gives taProducao, ordinal 0.
TTipoAmbiente StrToTpAmb(bool& ok, StringView codigo) {
    return StrToEnum<TTipoAmbiente, kTabelaTpAmb>(ok, codigo);
}
String TpAmbToStr(TTipoAmbiente value) {
    return EnumToStr(value, kTabelaTpAmb);
}

TProcessoEmissao StrToprocEmi(bool& ok, StringView codigo) {
    return StrToEnum<TProcessoEmissao, kTabelaprocEmi>(ok, codigo);
}
String procEmiToStr(TProcessoEmissao value) {
    return EnumToStr(value, kTabelaprocEmi);
}

TDestinoOperacao StrToDestinoOperacao(bool& ok, StringView codigo) {
    return StrToEnum<TDestinoOperacao, kTabelaDestinoOperacao>(ok, codigo);
}
String DestinoOperacaoToStr(TDestinoOperacao value) {
    return EnumToStr(value, kTabelaDestinoOperacao);
}

TConsumidorFinal StrToConsumidorFinal(bool& ok, StringView codigo) {
    return StrToEnum<TConsumidorFinal, kTabelaConsumidorFinal>(ok, codigo);
}
String ConsumidorFinalToStr(TConsumidorFinal value) {
    return EnumToStr(value, kTabelaConsumidorFinal);
}

// Code "9" gives pcOutros, ordinal 6.
TPresencaComprador StrToPresencaComprador(bool& ok, StringView codigo) {
    return StrToEnum<TPresencaComprador, kTabelaPresencaComprador>(ok, codigo);
}
String PresencaCompradorToStr(TPresencaComprador value) {
    return EnumToStr(value, kTabelaPresencaComprador);
}

TTipoNFe StrToTpNF(bool& ok, StringView codigo) {
    return StrToEnum<TTipoNFe, kTabelaTpNF>(ok, codigo);
}
String TpNFToStr(TTipoNFe value) {
    return EnumToStr(value, kTabelaTpNF);
}

TFinalidadeNFe StrToFinNFe(bool& ok, StringView codigo) {
    return StrToEnum<TFinalidadeNFe, kTabelaFinNFe>(ok, codigo);
}
String FinNFeToStr(TFinalidadeNFe value) {
    return EnumToStr(value, kTabelaFinNFe);
}

// The empty text is a row of its own, paired with iiSemOperacao; "0" gives
// iiOperacaoSemIntermediador, ordinal 1.
TindIntermed StrToIndIntermed(bool& ok, StringView codigo) {
    return StrToEnum<TindIntermed, kTabelaIndIntermed>(ok, codigo);
}
String IndIntermedToStr(TindIntermed value) {
    return EnumToStr(value, kTabelaIndIntermed);
}

TECFModRef StrToECFModRef(bool& ok, StringView codigo) {
    return StrToEnum<TECFModRef, kTabelaECFModRef>(ok, codigo);
}
String ECFModRefToStr(TECFModRef value) {
    return EnumToStr(value, kTabelaECFModRef);
}

} // namespace nfe
