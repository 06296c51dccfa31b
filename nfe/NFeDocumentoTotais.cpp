#include "nfe/NFeDocumentoTotais.h"

namespace nfe {

TModalidadeFrete StrTomodFrete(bool& ok, StringView codigo) {
    return StrToEnum<TModalidadeFrete>(ok, codigo, kTabelamodFrete);
}
String modFreteToStr(TModalidadeFrete value) {
    return EnumToStr(value, kTabelamodFrete);
}

TRegTribISSQN StrToRegTribISSQN(bool& ok, StringView codigo) {
    return StrToEnum<TRegTribISSQN>(ok, codigo, kTabelaRegTribISSQN);
}
String RegTribISSQNToStr(TRegTribISSQN value) {
    return EnumToStr(value, kTabelaRegTribISSQN);
}

TFormaPagamento StrToFormaPagamento(bool& ok, StringView codigo) {
    return StrToEnum<TFormaPagamento>(ok, codigo, kTabelaFormaPagamento);
}
String FormaPagamentoToStr(TFormaPagamento value) {
    return EnumToStr(value, kTabelaFormaPagamento);
}

TBandeiraCartao StrToBandeiraCartao(bool& ok, StringView codigo) {
    return StrToEnum<TBandeiraCartao>(ok, codigo, kTabelaBandeiraCartao);
}
String BandeiraCartaoToStr(TBandeiraCartao value) {
    return EnumToStr(value, kTabelaBandeiraCartao);
}

TtpIntegra StrTotpIntegra(bool& ok, StringView codigo) {
    return StrToEnum<TtpIntegra>(ok, codigo, kTabelatpIntegra);
}
String tpIntegraToStr(TtpIntegra value) {
    return EnumToStr(value, kTabelatpIntegra);
}

} // namespace nfe
