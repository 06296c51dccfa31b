/*
 * Each function is a one-line wrapper over StrToEnum or EnumToStr with the matching table declared
 * in the header, one pair for each coded field.
 */
#include "nfe/NFeDocumentoTotais.h"

namespace nfe {

// ok is the only sign of failure: "0" and an unreadable code both return mfContaEmitente, the
// table's first row.
TModalidadeFrete StrTomodFrete(bool& ok, StringView codigo) {
    return StrToEnum<TModalidadeFrete, kTabelamodFrete>(ok, codigo);
}
String modFreteToStr(TModalidadeFrete value) {
    return EnumToStr(value, kTabelamodFrete);
}

// An unknown code here returns RTISSNenhum, which is also what "0" gives.
TRegTribISSQN StrToRegTribISSQN(bool& ok, StringView codigo) {
    return StrToEnum<TRegTribISSQN, kTabelaRegTribISSQN>(ok, codigo);
}
String RegTribISSQNToStr(TRegTribISSQN value) {
    return EnumToStr(value, kTabelaRegTribISSQN);
}

TFormaPagamento StrToFormaPagamento(bool& ok, StringView codigo) {
    return StrToEnum<TFormaPagamento, kTabelaFormaPagamento>(ok, codigo);
}
String FormaPagamentoToStr(TFormaPagamento value) {
    return EnumToStr(value, kTabelaFormaPagamento);
}

TBandeiraCartao StrToBandeiraCartao(bool& ok, StringView codigo) {
    return StrToEnum<TBandeiraCartao, kTabelaBandeiraCartao>(ok, codigo);
}
String BandeiraCartaoToStr(TBandeiraCartao value) {
    return EnumToStr(value, kTabelaBandeiraCartao);
}

TtpIntegra StrTotpIntegra(bool& ok, StringView codigo) {
    return StrToEnum<TtpIntegra, kTabelatpIntegra>(ok, codigo);
}
String tpIntegraToStr(TtpIntegra value) {
    return EnumToStr(value, kTabelatpIntegra);
}

} // namespace nfe
