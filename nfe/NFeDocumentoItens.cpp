#include "nfe/NFeDocumentoItens.h"

namespace nfe {

TIndicadorTotal StrToindTot(bool& ok, StringView s) {
    return StrToEnum<TIndicadorTotal>(ok, s, tabela::indTot);
}
String indTotToStr(TIndicadorTotal value) {
    return EnumToStr(value, tabela::indTot);
}

TTipoOperacao StrTotpOP(bool& ok, StringView s) {
    return StrToEnum<TTipoOperacao>(ok, s, tabela::tpOP);
}
String tpOPToStr(TTipoOperacao value) {
    return EnumToStr(value, tabela::tpOP);
}

TCondicaoVeiculo StrTocondVeic(bool& ok, StringView s) {
    return StrToEnum<TCondicaoVeiculo>(ok, s, tabela::condVeic);
}
String condVeicToStr(TCondicaoVeiculo value) {
    return EnumToStr(value, tabela::condVeic);
}

TTipoArma StrTotpArma(bool& ok, StringView s) {
    return StrToEnum<TTipoArma>(ok, s, tabela::tpArma);
}
String tpArmaToStr(TTipoArma value) {
    return EnumToStr(value, tabela::tpArma);
}

TIndEscala StrToIndEscala(bool& ok, StringView s) {
    return StrToEnum<TIndEscala>(ok, s, tabela::IndEscala);
}
String IndEscalaToStr(TIndEscala value) {
    return EnumToStr(value, tabela::IndEscala);
}

TTipoViaTransp StrToTipoViaTransp(bool& ok, StringView s) {
    return StrToEnum<TTipoViaTransp>(ok, s, tabela::TipoViaTransp);
}
String TipoViaTranspToStr(TTipoViaTransp value) {
    return EnumToStr(value, tabela::TipoViaTransp);
}

TTipoIntermedio StrToTipoIntermedio(bool& ok, StringView s) {
    return StrToEnum<TTipoIntermedio>(ok, s, tabela::TipoIntermedio);
}
String TipoIntermedioToStr(TTipoIntermedio value) {
    return EnumToStr(value, tabela::TipoIntermedio);
}

TindImport StrToindImport(bool& ok, StringView s) {
    return StrToEnum<TindImport>(ok, s, tabela::indImport);
}
String indImportToStr(TindImport value) {
    return EnumToStr(value, tabela::indImport);
}

} // namespace nfe
