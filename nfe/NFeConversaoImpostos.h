#pragma once
// Code tables of an item's tax groups: enumerations, their rows (code, value) in table order, the lookups.
#include "nfe/NFeConversao.h"

#include <cstdint>

namespace nfe {

// One table row from an enumeration value (or a bare ordinal such as 255).
template <class E> constexpr TCodigo Linha(const char16_t* code, E value) {
    return {code, static_cast<int32_t>(value)};
}

enum class TOrigemMercadoria : uint8_t {
    oeNacional,
    oeEstrangeiraImportacaoDireta,
    oeEstrangeiraAdquiridaBrasil,
    oeNacionalConteudoImportacaoSuperior40,
    oeNacionalProcessosBasicos,
    oeNacionalConteudoImportacaoInferiorIgual40,
    oeEstrangeiraImportacaoDiretaSemSimilar,
    oeEstrangeiraAdquiridaBrasilSemSimilar,
    oeNacionalConteudoImportacaoSuperior70,
    oeReservadoParaUsoFuturo,
    oeVazio
};

enum class TCSOSNIcms : uint8_t {
    csosnVazio,
    csosn101,
    csosn102,
    csosn103,
    csosn201,
    csosn202,
    csosn203,
    csosn300,
    csosn400,
    csosn500,
    csosn900
};

// The enumeration order differs from the table order below (its table starts with cstVazio).
enum class TCSTIcms : uint8_t {
    cst00,
    cst10,
    cst20,
    cst30,
    cst40,
    cst41,
    cst45,
    cst50,
    cst51,
    cst60,
    cst70,
    cst80,
    cst81,
    cst90,
    cstPart10,
    cstPart90,
    cstRep41,
    cstVazio,
    cstICMSOutraUF,
    cstICMSSN,
    cstRep60,
    cst02,
    cst15,
    cst53,
    cst61
};

enum class TDeterminacaoBaseIcms : uint8_t {
    dbiMargemValorAgregado,
    dbiPauta,
    dbiPrecoTabelado,
    dbiValorOperacao,
    dbiNenhum
};

// A field of this type holds 255 when the code was not given.
enum class TDeterminacaoBaseIcmsST : uint8_t {
    dbisPrecoTabelado,
    dbisListaNegativa,
    dbisListaPositiva,
    dbisListaNeutra,
    dbisMargemValorAgregado,
    dbisPauta,
    dbisValordaOperacao
};

// A field of this type holds 255 when the code was not given.
enum class TMotivoDesoneracaoICMS : uint8_t {
    mdiTaxi,
    mdiDeficienteFisico,
    mdiProdutorAgropecuario,
    mdiFrotistaLocadora,
    mdiDiplomaticoConsular,
    mdiAmazoniaLivreComercio,
    mdiSuframa,
    mdiVendaOrgaosPublicos,
    mdiOutros,
    mdiDeficienteCondutor,
    mdiDeficienteNaoCondutor,
    mdiOrgaoFomento,
    mdiOlimpiadaRio2016,
    mdiSolicitadoFisco
};

enum class TCstIpi : uint8_t {
    ipi00,
    ipi49,
    ipi50,
    ipi99,
    ipi01,
    ipi02,
    ipi03,
    ipi04,
    ipi05,
    ipi51,
    ipi52,
    ipi53,
    ipi54,
    ipi55
};

enum class TCstPis : uint8_t {
    pis01,
    pis02,
    pis03,
    pis04,
    pis05,
    pis06,
    pis07,
    pis08,
    pis09,
    pis49,
    pis50,
    pis51,
    pis52,
    pis53,
    pis54,
    pis55,
    pis56,
    pis60,
    pis61,
    pis62,
    pis63,
    pis64,
    pis65,
    pis66,
    pis67,
    pis70,
    pis71,
    pis72,
    pis73,
    pis74,
    pis75,
    pis98,
    pis99
};

enum class TCstCofins : uint8_t {
    cof01,
    cof02,
    cof03,
    cof04,
    cof05,
    cof06,
    cof07,
    cof08,
    cof09,
    cof49,
    cof50,
    cof51,
    cof52,
    cof53,
    cof54,
    cof55,
    cof56,
    cof60,
    cof61,
    cof62,
    cof63,
    cof64,
    cof65,
    cof66,
    cof67,
    cof70,
    cof71,
    cof72,
    cof73,
    cof74,
    cof75,
    cof98,
    cof99
};

enum class TISSQNcSitTrib : uint8_t {
    ISSQNcSitTribVazio,
    ISSQNcSitTribNORMAL,
    ISSQNcSitTribRETIDA,
    ISSQNcSitTribSUBSTITUTA,
    ISSQNcSitTribISENTA
};

enum class TindISS : uint8_t {
    iiExigivel,
    iiNaoIncidencia,
    iiIsencao,
    iiExportacao,
    iiImunidade,
    iiExigSuspDecisaoJudicial,
    iiExigSuspProcessoAdm
};

enum class TindIncentivo : uint8_t { iiSim, iiNao };
enum class TIndSomaPISST : uint8_t { ispNenhum, ispPISSTNaoCompoe, ispPISSTCompoe };
enum class TIndSomaCOFINSST : uint8_t { iscNenhum, iscCOFINSSTNaoCompoe, iscCOFINSSTCompoe };
enum class TmotRedAdRem : uint8_t { motTranspColetivo, motOutros };
// Never read: the ISSQN field of this type keeps its first value.
enum class TindISSRet : uint8_t { iirSim, iirNao };

// Rows in table order; the lookups take the last row whose code equals the text, ignoring case.
namespace tabela {

inline constexpr TCodigo Orig[] = {
    Linha(u"0", TOrigemMercadoria::oeNacional),
    Linha(u"1", TOrigemMercadoria::oeEstrangeiraImportacaoDireta),
    Linha(u"2", TOrigemMercadoria::oeEstrangeiraAdquiridaBrasil),
    Linha(u"3", TOrigemMercadoria::oeNacionalConteudoImportacaoSuperior40),
    Linha(u"4", TOrigemMercadoria::oeNacionalProcessosBasicos),
    Linha(u"5", TOrigemMercadoria::oeNacionalConteudoImportacaoInferiorIgual40),
    Linha(u"6", TOrigemMercadoria::oeEstrangeiraImportacaoDiretaSemSimilar),
    Linha(u"7", TOrigemMercadoria::oeEstrangeiraAdquiridaBrasilSemSimilar),
    Linha(u"8", TOrigemMercadoria::oeNacionalConteudoImportacaoSuperior70),
    Linha(u"9", TOrigemMercadoria::oeReservadoParaUsoFuturo),
    Linha(u"", TOrigemMercadoria::oeVazio),
};

inline constexpr TCodigo CSOSNIcms[] = {
    Linha(u"", TCSOSNIcms::csosnVazio),  Linha(u"101", TCSOSNIcms::csosn101),
    Linha(u"102", TCSOSNIcms::csosn102), Linha(u"103", TCSOSNIcms::csosn103),
    Linha(u"201", TCSOSNIcms::csosn201), Linha(u"202", TCSOSNIcms::csosn202),
    Linha(u"203", TCSOSNIcms::csosn203), Linha(u"300", TCSOSNIcms::csosn300),
    Linha(u"400", TCSOSNIcms::csosn400), Linha(u"500", TCSOSNIcms::csosn500),
    Linha(u"900", TCSOSNIcms::csosn900),
};

inline constexpr TCodigo CSTICMS[] = {
    Linha(u"", TCSTIcms::cstVazio),        Linha(u"00", TCSTIcms::cst00),
    Linha(u"10", TCSTIcms::cst10),         Linha(u"20", TCSTIcms::cst20),
    Linha(u"30", TCSTIcms::cst30),         Linha(u"40", TCSTIcms::cst40),
    Linha(u"41", TCSTIcms::cst41),         Linha(u"45", TCSTIcms::cst45),
    Linha(u"50", TCSTIcms::cst50),         Linha(u"51", TCSTIcms::cst51),
    Linha(u"60", TCSTIcms::cst60),         Linha(u"70", TCSTIcms::cst70),
    Linha(u"80", TCSTIcms::cst80),         Linha(u"81", TCSTIcms::cst81),
    Linha(u"90", TCSTIcms::cst90),         Linha(u"91", TCSTIcms::cstICMSOutraUF),
    Linha(u"SN", TCSTIcms::cstICMSSN),     Linha(u"10part", TCSTIcms::cstPart10),
    Linha(u"90part", TCSTIcms::cstPart90), Linha(u"41rep", TCSTIcms::cstRep41),
    Linha(u"60rep", TCSTIcms::cstRep60),   Linha(u"02", TCSTIcms::cst02),
    Linha(u"15", TCSTIcms::cst15),         Linha(u"53", TCSTIcms::cst53),
    Linha(u"61", TCSTIcms::cst61),
};

inline constexpr TCodigo modBC[] = {
    Linha(u"0", TDeterminacaoBaseIcms::dbiMargemValorAgregado),
    Linha(u"1", TDeterminacaoBaseIcms::dbiPauta),
    Linha(u"2", TDeterminacaoBaseIcms::dbiPrecoTabelado),
    Linha(u"3", TDeterminacaoBaseIcms::dbiValorOperacao),
    Linha(u"", TDeterminacaoBaseIcms::dbiNenhum),
};

// The empty code gives 255, no member of the enumeration.
inline constexpr TCodigo modBCST[] = {
    Linha(u"0", TDeterminacaoBaseIcmsST::dbisPrecoTabelado),
    Linha(u"1", TDeterminacaoBaseIcmsST::dbisListaNegativa),
    Linha(u"2", TDeterminacaoBaseIcmsST::dbisListaPositiva),
    Linha(u"3", TDeterminacaoBaseIcmsST::dbisListaNeutra),
    Linha(u"4", TDeterminacaoBaseIcmsST::dbisMargemValorAgregado),
    Linha(u"5", TDeterminacaoBaseIcmsST::dbisPauta),
    Linha(u"6", TDeterminacaoBaseIcmsST::dbisValordaOperacao),
    Linha(u"", 255),
};

// The empty code gives 255, no member of the enumeration.
inline constexpr TCodigo motDesICMS[] = {
    Linha(u"1", TMotivoDesoneracaoICMS::mdiTaxi),
    Linha(u"2", TMotivoDesoneracaoICMS::mdiDeficienteFisico),
    Linha(u"3", TMotivoDesoneracaoICMS::mdiProdutorAgropecuario),
    Linha(u"4", TMotivoDesoneracaoICMS::mdiFrotistaLocadora),
    Linha(u"5", TMotivoDesoneracaoICMS::mdiDiplomaticoConsular),
    Linha(u"6", TMotivoDesoneracaoICMS::mdiAmazoniaLivreComercio),
    Linha(u"7", TMotivoDesoneracaoICMS::mdiSuframa),
    Linha(u"8", TMotivoDesoneracaoICMS::mdiVendaOrgaosPublicos),
    Linha(u"9", TMotivoDesoneracaoICMS::mdiOutros),
    Linha(u"10", TMotivoDesoneracaoICMS::mdiDeficienteCondutor),
    Linha(u"11", TMotivoDesoneracaoICMS::mdiDeficienteNaoCondutor),
    Linha(u"12", TMotivoDesoneracaoICMS::mdiOrgaoFomento),
    Linha(u"16", TMotivoDesoneracaoICMS::mdiOlimpiadaRio2016),
    Linha(u"90", TMotivoDesoneracaoICMS::mdiSolicitadoFisco),
    Linha(u"", 255),
};

inline constexpr TCodigo CSTIPI[] = {
    Linha(u"00", TCstIpi::ipi00), Linha(u"49", TCstIpi::ipi49), Linha(u"50", TCstIpi::ipi50),
    Linha(u"99", TCstIpi::ipi99), Linha(u"01", TCstIpi::ipi01), Linha(u"02", TCstIpi::ipi02),
    Linha(u"03", TCstIpi::ipi03), Linha(u"04", TCstIpi::ipi04), Linha(u"05", TCstIpi::ipi05),
    Linha(u"51", TCstIpi::ipi51), Linha(u"52", TCstIpi::ipi52), Linha(u"53", TCstIpi::ipi53),
    Linha(u"54", TCstIpi::ipi54), Linha(u"55", TCstIpi::ipi55),
};

inline constexpr TCodigo CSTPIS[] = {
    Linha(u"01", TCstPis::pis01), Linha(u"02", TCstPis::pis02), Linha(u"03", TCstPis::pis03),
    Linha(u"04", TCstPis::pis04), Linha(u"05", TCstPis::pis05), Linha(u"06", TCstPis::pis06),
    Linha(u"07", TCstPis::pis07), Linha(u"08", TCstPis::pis08), Linha(u"09", TCstPis::pis09),
    Linha(u"49", TCstPis::pis49), Linha(u"50", TCstPis::pis50), Linha(u"51", TCstPis::pis51),
    Linha(u"52", TCstPis::pis52), Linha(u"53", TCstPis::pis53), Linha(u"54", TCstPis::pis54),
    Linha(u"55", TCstPis::pis55), Linha(u"56", TCstPis::pis56), Linha(u"60", TCstPis::pis60),
    Linha(u"61", TCstPis::pis61), Linha(u"62", TCstPis::pis62), Linha(u"63", TCstPis::pis63),
    Linha(u"64", TCstPis::pis64), Linha(u"65", TCstPis::pis65), Linha(u"66", TCstPis::pis66),
    Linha(u"67", TCstPis::pis67), Linha(u"70", TCstPis::pis70), Linha(u"71", TCstPis::pis71),
    Linha(u"72", TCstPis::pis72), Linha(u"73", TCstPis::pis73), Linha(u"74", TCstPis::pis74),
    Linha(u"75", TCstPis::pis75), Linha(u"98", TCstPis::pis98), Linha(u"99", TCstPis::pis99),
};

inline constexpr TCodigo CSTCOFINS[] = {
    Linha(u"01", TCstCofins::cof01), Linha(u"02", TCstCofins::cof02), Linha(u"03", TCstCofins::cof03),
    Linha(u"04", TCstCofins::cof04), Linha(u"05", TCstCofins::cof05), Linha(u"06", TCstCofins::cof06),
    Linha(u"07", TCstCofins::cof07), Linha(u"08", TCstCofins::cof08), Linha(u"09", TCstCofins::cof09),
    Linha(u"49", TCstCofins::cof49), Linha(u"50", TCstCofins::cof50), Linha(u"51", TCstCofins::cof51),
    Linha(u"52", TCstCofins::cof52), Linha(u"53", TCstCofins::cof53), Linha(u"54", TCstCofins::cof54),
    Linha(u"55", TCstCofins::cof55), Linha(u"56", TCstCofins::cof56), Linha(u"60", TCstCofins::cof60),
    Linha(u"61", TCstCofins::cof61), Linha(u"62", TCstCofins::cof62), Linha(u"63", TCstCofins::cof63),
    Linha(u"64", TCstCofins::cof64), Linha(u"65", TCstCofins::cof65), Linha(u"66", TCstCofins::cof66),
    Linha(u"67", TCstCofins::cof67), Linha(u"70", TCstCofins::cof70), Linha(u"71", TCstCofins::cof71),
    Linha(u"72", TCstCofins::cof72), Linha(u"73", TCstCofins::cof73), Linha(u"74", TCstCofins::cof74),
    Linha(u"75", TCstCofins::cof75), Linha(u"98", TCstCofins::cof98), Linha(u"99", TCstCofins::cof99),
};

inline constexpr TCodigo ISSQNcSitTrib[] = {
    Linha(u"", TISSQNcSitTrib::ISSQNcSitTribVazio),   Linha(u"N", TISSQNcSitTrib::ISSQNcSitTribNORMAL),
    Linha(u"R", TISSQNcSitTrib::ISSQNcSitTribRETIDA), Linha(u"S", TISSQNcSitTrib::ISSQNcSitTribSUBSTITUTA),
    Linha(u"I", TISSQNcSitTrib::ISSQNcSitTribISENTA),
};

inline constexpr TCodigo indISS[] = {
    Linha(u"1", TindISS::iiExigivel),
    Linha(u"2", TindISS::iiNaoIncidencia),
    Linha(u"3", TindISS::iiIsencao),
    Linha(u"4", TindISS::iiExportacao),
    Linha(u"5", TindISS::iiImunidade),
    Linha(u"6", TindISS::iiExigSuspDecisaoJudicial),
    Linha(u"7", TindISS::iiExigSuspProcessoAdm),
};

inline constexpr TCodigo indIncentivo[] = {
    Linha(u"1", TindIncentivo::iiSim),
    Linha(u"2", TindIncentivo::iiNao),
};

inline constexpr TCodigo indSomaPISST[] = {
    Linha(u"", TIndSomaPISST::ispNenhum),
    Linha(u"0", TIndSomaPISST::ispPISSTNaoCompoe),
    Linha(u"1", TIndSomaPISST::ispPISSTCompoe),
};

inline constexpr TCodigo indSomaCOFINSST[] = {
    Linha(u"", TIndSomaCOFINSST::iscNenhum),
    Linha(u"0", TIndSomaCOFINSST::iscCOFINSSTNaoCompoe),
    Linha(u"1", TIndSomaCOFINSST::iscCOFINSSTCompoe),
};

inline constexpr TCodigo motRedAdRem[] = {
    Linha(u"1", TmotRedAdRem::motTranspColetivo),
    Linha(u"9", TmotRedAdRem::motOutros),
};

} // namespace tabela

// Unknown codes give the first row's value with ok false; unknown values give the empty text.
TOrigemMercadoria StrToOrig(bool& ok, StringView s);
String OrigToStr(TOrigemMercadoria value);
TCSOSNIcms StrToCSOSNIcms(bool& ok, StringView s);
String CSOSNIcmsToStr(TCSOSNIcms value);
TCSTIcms StrToCSTICMS(bool& ok, StringView s);
String CSTICMSToStr(TCSTIcms value);
TDeterminacaoBaseIcms StrTomodBC(bool& ok, StringView s);
String modBCToStr(TDeterminacaoBaseIcms value);
TDeterminacaoBaseIcmsST StrTomodBCST(bool& ok, StringView s);
String modBCSTToStr(TDeterminacaoBaseIcmsST value);
TMotivoDesoneracaoICMS StrTomotDesICMS(bool& ok, StringView s);
String motDesICMSToStr(TMotivoDesoneracaoICMS value);
TCstIpi StrToCSTIPI(bool& ok, StringView s);
String CSTIPIToStr(TCstIpi value);
TCstPis StrToCSTPIS(bool& ok, StringView s);
String CSTPISToStr(TCstPis value);
TCstCofins StrToCSTCOFINS(bool& ok, StringView s);
String CSTCOFINSToStr(TCstCofins value);
TISSQNcSitTrib StrToISSQNcSitTrib(bool& ok, StringView s);
String ISSQNcSitTribToStr(TISSQNcSitTrib value);
TindISS StrToindISS(bool& ok, StringView s);
String indISSToStr(TindISS value);
TindIncentivo StrToindIncentivo(bool& ok, StringView s);
String indIncentivoToStr(TindIncentivo value);
TIndSomaPISST StrToindSomaPISST(bool& ok, StringView s);
String indSomaPISSTToStr(TIndSomaPISST value);
TIndSomaCOFINSST StrToindSomaCOFINSST(bool& ok, StringView s);
String indSomaCOFINSSTToStr(TIndSomaCOFINSST value);
TmotRedAdRem StrTomotRedAdRem(bool& ok, StringView s);
String motRedAdRemToStr(TmotRedAdRem value);

} // namespace nfe
