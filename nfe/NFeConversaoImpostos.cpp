/*
 * Pairs each tax-group enumeration with its code table in both directions. Every StrTo function
 * hands the text to StrToEnum with its table as a template argument. The answer for an empty text
 * is therefore fixed when the program is compiled, and any other text goes through the reverse
 * search of StrToEnumerado. Every ToStr function hands the value to EnumToStr, which keeps the
 * code of the last row holding it. None of these functions keeps state, so the calls can come in
 * any order.
 */
#include "nfe/NFeConversaoImpostos.h"

namespace nfe {

// An empty text gives oeVazio with ok true, from the table's last row; an unknown text such as "A"
// gives oeNacional, the first row, with ok false.
TOrigemMercadoria StrToOrig(bool& ok, StringView s) {
    return StrToEnum<TOrigemMercadoria, kTabelaOrig>(ok, s);
}
String OrigToStr(TOrigemMercadoria value) {
    return EnumToStr(value, kTabelaOrig);
}

TCSOSNIcms StrToCSOSNIcms(bool& ok, StringView s) {
    return StrToEnum<TCSOSNIcms, kTabelaCSOSNIcms>(ok, s);
}
String CSOSNIcmsToStr(TCSOSNIcms value) {
    return EnumToStr(value, kTabelaCSOSNIcms);
}

// The first row is cstVazio, so the empty text and an unknown text both give cstVazio, told apart
// only by ok; case is ignored, so "sn" gives cstICMSSN.
TCSTIcms StrToCSTICMS(bool& ok, StringView s) {
    return StrToEnum<TCSTIcms, kTabelaCSTICMS>(ok, s);
}
String CSTICMSToStr(TCSTIcms value) {
    return EnumToStr(value, kTabelaCSTICMS);
}

TDeterminacaoBaseIcms StrTomodBC(bool& ok, StringView s) {
    return StrToEnum<TDeterminacaoBaseIcms, kTabelamodBC>(ok, s);
}
String modBCToStr(TDeterminacaoBaseIcms value) {
    return EnumToStr(value, kTabelamodBC);
}

TDeterminacaoBaseIcmsST StrTomodBCST(bool& ok, StringView s) {
    return StrToEnum<TDeterminacaoBaseIcmsST, kTabelamodBCST>(ok, s);
}
String modBCSTToStr(TDeterminacaoBaseIcmsST value) {
    return EnumToStr(value, kTabelamodBCST);
}

TMotivoDesoneracaoICMS StrTomotDesICMS(bool& ok, StringView s) {
    return StrToEnum<TMotivoDesoneracaoICMS, kTabelamotDesICMS>(ok, s);
}
String motDesICMSToStr(TMotivoDesoneracaoICMS value) {
    return EnumToStr(value, kTabelamotDesICMS);
}

// The IPI table has no empty-code row, so an empty text gives ipi00 with ok false, the same answer
// as an unknown code.
TCstIpi StrToCSTIPI(bool& ok, StringView s) {
    return StrToEnum<TCstIpi, kTabelaCSTIPI>(ok, s);
}
String CSTIPIToStr(TCstIpi value) {
    return EnumToStr(value, kTabelaCSTIPI);
}

TCstPis StrToCSTPIS(bool& ok, StringView s) {
    return StrToEnum<TCstPis, kTabelaCSTPIS>(ok, s);
}
String CSTPISToStr(TCstPis value) {
    return EnumToStr(value, kTabelaCSTPIS);
}

TCstCofins StrToCSTCOFINS(bool& ok, StringView s) {
    return StrToEnum<TCstCofins, kTabelaCSTCOFINS>(ok, s);
}
String CSTCOFINSToStr(TCstCofins value) {
    return EnumToStr(value, kTabelaCSTCOFINS);
}

TISSQNcSitTrib StrToISSQNcSitTrib(bool& ok, StringView s) {
    return StrToEnum<TISSQNcSitTrib, kTabelaISSQNcSitTrib>(ok, s);
}
String ISSQNcSitTribToStr(TISSQNcSitTrib value) {
    return EnumToStr(value, kTabelaISSQNcSitTrib);
}

TindISS StrToindISS(bool& ok, StringView s) {
    return StrToEnum<TindISS, kTabelaindISS>(ok, s);
}
String indISSToStr(TindISS value) {
    return EnumToStr(value, kTabelaindISS);
}

TindIncentivo StrToindIncentivo(bool& ok, StringView s) {
    return StrToEnum<TindIncentivo, kTabelaindIncentivo>(ok, s);
}
String indIncentivoToStr(TindIncentivo value) {
    return EnumToStr(value, kTabelaindIncentivo);
}

TIndSomaPISST StrToindSomaPISST(bool& ok, StringView s) {
    return StrToEnum<TIndSomaPISST, kTabelaindSomaPISST>(ok, s);
}
String indSomaPISSTToStr(TIndSomaPISST value) {
    return EnumToStr(value, kTabelaindSomaPISST);
}

TIndSomaCOFINSST StrToindSomaCOFINSST(bool& ok, StringView s) {
    return StrToEnum<TIndSomaCOFINSST, kTabelaindSomaCOFINSST>(ok, s);
}
String indSomaCOFINSSTToStr(TIndSomaCOFINSST value) {
    return EnumToStr(value, kTabelaindSomaCOFINSST);
}

TmotRedAdRem StrTomotRedAdRem(bool& ok, StringView s) {
    return StrToEnum<TmotRedAdRem, kTabelamotRedAdRem>(ok, s);
}
String motRedAdRemToStr(TmotRedAdRem value) {
    return EnumToStr(value, kTabelamotRedAdRem);
}

} // namespace nfe
