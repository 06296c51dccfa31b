#include "nfe/NFeConversaoImpostos.h"

namespace nfe {

TOrigemMercadoria StrToOrig(bool& ok, StringView s) {
    return StrToEnum<TOrigemMercadoria>(ok, s, kTabelaOrig);
}
String OrigToStr(TOrigemMercadoria value) {
    return EnumToStr(value, kTabelaOrig);
}

TCSOSNIcms StrToCSOSNIcms(bool& ok, StringView s) {
    return StrToEnum<TCSOSNIcms>(ok, s, kTabelaCSOSNIcms);
}
String CSOSNIcmsToStr(TCSOSNIcms value) {
    return EnumToStr(value, kTabelaCSOSNIcms);
}

TCSTIcms StrToCSTICMS(bool& ok, StringView s) {
    return StrToEnum<TCSTIcms>(ok, s, kTabelaCSTICMS);
}
String CSTICMSToStr(TCSTIcms value) {
    return EnumToStr(value, kTabelaCSTICMS);
}

TDeterminacaoBaseIcms StrTomodBC(bool& ok, StringView s) {
    return StrToEnum<TDeterminacaoBaseIcms>(ok, s, kTabelamodBC);
}
String modBCToStr(TDeterminacaoBaseIcms value) {
    return EnumToStr(value, kTabelamodBC);
}

TDeterminacaoBaseIcmsST StrTomodBCST(bool& ok, StringView s) {
    return StrToEnum<TDeterminacaoBaseIcmsST>(ok, s, kTabelamodBCST);
}
String modBCSTToStr(TDeterminacaoBaseIcmsST value) {
    return EnumToStr(value, kTabelamodBCST);
}

TMotivoDesoneracaoICMS StrTomotDesICMS(bool& ok, StringView s) {
    return StrToEnum<TMotivoDesoneracaoICMS>(ok, s, kTabelamotDesICMS);
}
String motDesICMSToStr(TMotivoDesoneracaoICMS value) {
    return EnumToStr(value, kTabelamotDesICMS);
}

TCstIpi StrToCSTIPI(bool& ok, StringView s) {
    return StrToEnum<TCstIpi>(ok, s, kTabelaCSTIPI);
}
String CSTIPIToStr(TCstIpi value) {
    return EnumToStr(value, kTabelaCSTIPI);
}

TCstPis StrToCSTPIS(bool& ok, StringView s) {
    return StrToEnum<TCstPis>(ok, s, kTabelaCSTPIS);
}
String CSTPISToStr(TCstPis value) {
    return EnumToStr(value, kTabelaCSTPIS);
}

TCstCofins StrToCSTCOFINS(bool& ok, StringView s) {
    return StrToEnum<TCstCofins>(ok, s, kTabelaCSTCOFINS);
}
String CSTCOFINSToStr(TCstCofins value) {
    return EnumToStr(value, kTabelaCSTCOFINS);
}

TISSQNcSitTrib StrToISSQNcSitTrib(bool& ok, StringView s) {
    return StrToEnum<TISSQNcSitTrib>(ok, s, kTabelaISSQNcSitTrib);
}
String ISSQNcSitTribToStr(TISSQNcSitTrib value) {
    return EnumToStr(value, kTabelaISSQNcSitTrib);
}

TindISS StrToindISS(bool& ok, StringView s) {
    return StrToEnum<TindISS>(ok, s, kTabelaindISS);
}
String indISSToStr(TindISS value) {
    return EnumToStr(value, kTabelaindISS);
}

TindIncentivo StrToindIncentivo(bool& ok, StringView s) {
    return StrToEnum<TindIncentivo>(ok, s, kTabelaindIncentivo);
}
String indIncentivoToStr(TindIncentivo value) {
    return EnumToStr(value, kTabelaindIncentivo);
}

TIndSomaPISST StrToindSomaPISST(bool& ok, StringView s) {
    return StrToEnum<TIndSomaPISST>(ok, s, kTabelaindSomaPISST);
}
String indSomaPISSTToStr(TIndSomaPISST value) {
    return EnumToStr(value, kTabelaindSomaPISST);
}

TIndSomaCOFINSST StrToindSomaCOFINSST(bool& ok, StringView s) {
    return StrToEnum<TIndSomaCOFINSST>(ok, s, kTabelaindSomaCOFINSST);
}
String indSomaCOFINSSTToStr(TIndSomaCOFINSST value) {
    return EnumToStr(value, kTabelaindSomaCOFINSST);
}

TmotRedAdRem StrTomotRedAdRem(bool& ok, StringView s) {
    return StrToEnum<TmotRedAdRem>(ok, s, kTabelamotRedAdRem);
}
String motRedAdRemToStr(TmotRedAdRem value) {
    return EnumToStr(value, kTabelamotRedAdRem);
}

} // namespace nfe
