#include "nfe/NFeDocumentoIde.h"

namespace nfe {

TIndicadorPagamento StrToIndpag(bool& ok, StringView codigo) {
    return StrToEnum<TIndicadorPagamento>(ok, codigo, kTabelaIndpag);
}
String IndpagToStr(TIndicadorPagamento value) {
    return EnumToStr(value, kTabelaIndpag);
}

TTipoImpressao StrToTpImp(bool& ok, StringView codigo) {
    return StrToEnum<TTipoImpressao>(ok, codigo, kTabelaTpImp);
}
String TpImpToStr(TTipoImpressao value) {
    return EnumToStr(value, kTabelaTpImp);
}

TTipoEmissao StrToTpEmis(bool& ok, StringView codigo) {
    return StrToEnum<TTipoEmissao>(ok, codigo, kTabelaTpEmis);
}
String TpEmisToStr(TTipoEmissao value) {
    return EnumToStr(value, kTabelaTpEmis);
}

TTipoAmbiente StrToTpAmb(bool& ok, StringView codigo) {
    return StrToEnum<TTipoAmbiente>(ok, codigo, kTabelaTpAmb);
}
String TpAmbToStr(TTipoAmbiente value) {
    return EnumToStr(value, kTabelaTpAmb);
}

TProcessoEmissao StrToprocEmi(bool& ok, StringView codigo) {
    return StrToEnum<TProcessoEmissao>(ok, codigo, kTabelaprocEmi);
}
String procEmiToStr(TProcessoEmissao value) {
    return EnumToStr(value, kTabelaprocEmi);
}

TDestinoOperacao StrToDestinoOperacao(bool& ok, StringView codigo) {
    return StrToEnum<TDestinoOperacao>(ok, codigo, kTabelaDestinoOperacao);
}
String DestinoOperacaoToStr(TDestinoOperacao value) {
    return EnumToStr(value, kTabelaDestinoOperacao);
}

TConsumidorFinal StrToConsumidorFinal(bool& ok, StringView codigo) {
    return StrToEnum<TConsumidorFinal>(ok, codigo, kTabelaConsumidorFinal);
}
String ConsumidorFinalToStr(TConsumidorFinal value) {
    return EnumToStr(value, kTabelaConsumidorFinal);
}

TPresencaComprador StrToPresencaComprador(bool& ok, StringView codigo) {
    return StrToEnum<TPresencaComprador>(ok, codigo, kTabelaPresencaComprador);
}
String PresencaCompradorToStr(TPresencaComprador value) {
    return EnumToStr(value, kTabelaPresencaComprador);
}

TTipoNFe StrToTpNF(bool& ok, StringView codigo) {
    return StrToEnum<TTipoNFe>(ok, codigo, kTabelaTpNF);
}
String TpNFToStr(TTipoNFe value) {
    return EnumToStr(value, kTabelaTpNF);
}

TFinalidadeNFe StrToFinNFe(bool& ok, StringView codigo) {
    return StrToEnum<TFinalidadeNFe>(ok, codigo, kTabelaFinNFe);
}
String FinNFeToStr(TFinalidadeNFe value) {
    return EnumToStr(value, kTabelaFinNFe);
}

TindIntermed StrToIndIntermed(bool& ok, StringView codigo) {
    return StrToEnum<TindIntermed>(ok, codigo, kTabelaIndIntermed);
}
String IndIntermedToStr(TindIntermed value) {
    return EnumToStr(value, kTabelaIndIntermed);
}

TECFModRef StrToECFModRef(bool& ok, StringView codigo) {
    return StrToEnum<TECFModRef>(ok, codigo, kTabelaECFModRef);
}
String ECFModRefToStr(TECFModRef value) {
    return EnumToStr(value, kTabelaECFModRef);
}

} // namespace nfe
