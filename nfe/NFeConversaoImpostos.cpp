#include "nfe/NFeConversaoImpostos.h"

namespace nfe {

TOrigemMercadoria StrToOrig(bool& ok, StringView s) {
    return StrToEnum<TOrigemMercadoria>(ok, s, tabela::Orig);
}
String OrigToStr(TOrigemMercadoria value) {
    return EnumToStr(value, tabela::Orig);
}

TCSOSNIcms StrToCSOSNIcms(bool& ok, StringView s) {
    return StrToEnum<TCSOSNIcms>(ok, s, tabela::CSOSNIcms);
}
String CSOSNIcmsToStr(TCSOSNIcms value) {
    return EnumToStr(value, tabela::CSOSNIcms);
}

TCSTIcms StrToCSTICMS(bool& ok, StringView s) {
    return StrToEnum<TCSTIcms>(ok, s, tabela::CSTICMS);
}
String CSTICMSToStr(TCSTIcms value) {
    return EnumToStr(value, tabela::CSTICMS);
}

TDeterminacaoBaseIcms StrTomodBC(bool& ok, StringView s) {
    return StrToEnum<TDeterminacaoBaseIcms>(ok, s, tabela::modBC);
}
String modBCToStr(TDeterminacaoBaseIcms value) {
    return EnumToStr(value, tabela::modBC);
}

TDeterminacaoBaseIcmsST StrTomodBCST(bool& ok, StringView s) {
    return StrToEnum<TDeterminacaoBaseIcmsST>(ok, s, tabela::modBCST);
}
String modBCSTToStr(TDeterminacaoBaseIcmsST value) {
    return EnumToStr(value, tabela::modBCST);
}

TMotivoDesoneracaoICMS StrTomotDesICMS(bool& ok, StringView s) {
    return StrToEnum<TMotivoDesoneracaoICMS>(ok, s, tabela::motDesICMS);
}
String motDesICMSToStr(TMotivoDesoneracaoICMS value) {
    return EnumToStr(value, tabela::motDesICMS);
}

TCstIpi StrToCSTIPI(bool& ok, StringView s) {
    return StrToEnum<TCstIpi>(ok, s, tabela::CSTIPI);
}
String CSTIPIToStr(TCstIpi value) {
    return EnumToStr(value, tabela::CSTIPI);
}

TCstPis StrToCSTPIS(bool& ok, StringView s) {
    return StrToEnum<TCstPis>(ok, s, tabela::CSTPIS);
}
String CSTPISToStr(TCstPis value) {
    return EnumToStr(value, tabela::CSTPIS);
}

TCstCofins StrToCSTCOFINS(bool& ok, StringView s) {
    return StrToEnum<TCstCofins>(ok, s, tabela::CSTCOFINS);
}
String CSTCOFINSToStr(TCstCofins value) {
    return EnumToStr(value, tabela::CSTCOFINS);
}

TISSQNcSitTrib StrToISSQNcSitTrib(bool& ok, StringView s) {
    return StrToEnum<TISSQNcSitTrib>(ok, s, tabela::ISSQNcSitTrib);
}
String ISSQNcSitTribToStr(TISSQNcSitTrib value) {
    return EnumToStr(value, tabela::ISSQNcSitTrib);
}

TindISS StrToindISS(bool& ok, StringView s) {
    return StrToEnum<TindISS>(ok, s, tabela::indISS);
}
String indISSToStr(TindISS value) {
    return EnumToStr(value, tabela::indISS);
}

TindIncentivo StrToindIncentivo(bool& ok, StringView s) {
    return StrToEnum<TindIncentivo>(ok, s, tabela::indIncentivo);
}
String indIncentivoToStr(TindIncentivo value) {
    return EnumToStr(value, tabela::indIncentivo);
}

TIndSomaPISST StrToindSomaPISST(bool& ok, StringView s) {
    return StrToEnum<TIndSomaPISST>(ok, s, tabela::indSomaPISST);
}
String indSomaPISSTToStr(TIndSomaPISST value) {
    return EnumToStr(value, tabela::indSomaPISST);
}

TIndSomaCOFINSST StrToindSomaCOFINSST(bool& ok, StringView s) {
    return StrToEnum<TIndSomaCOFINSST>(ok, s, tabela::indSomaCOFINSST);
}
String indSomaCOFINSSTToStr(TIndSomaCOFINSST value) {
    return EnumToStr(value, tabela::indSomaCOFINSST);
}

TmotRedAdRem StrTomotRedAdRem(bool& ok, StringView s) {
    return StrToEnum<TmotRedAdRem>(ok, s, tabela::motRedAdRem);
}
String motRedAdRemToStr(TmotRedAdRem value) {
    return EnumToStr(value, tabela::motRedAdRem);
}

} // namespace nfe
