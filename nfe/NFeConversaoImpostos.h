/*
 * Declares the tax-group enumerations of an item, their code tables and the pairs of lookups that
 * convert between them. Each table is an inline constexpr array of TCodigo rows, so one definition
 * serves every translation unit and the array can be bound to StrToEnum's reference template
 * parameter. Each row names its enumeration value explicitly, so a row's position need not match
 * the value's ordinal. A table's empty-code row, where present, decides what an absent tag reads
 * as; without one, the empty text falls back to the first row with ok false.
 */
#pragma once
// Code tables of an item's tax groups: enumerations, their rows (code, value) in table order, the lookups.
#include "nfe/NFeConversao.h"

#include <cstdint>

namespace nfe {

// oeVazio, the last enumerator, is what the table's empty-code row yields, and OrigToStr gives it
// back as the empty text.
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

// csosnVazio is both the first row and the empty-code row, so an empty text gives it with ok true
// and an unknown text such as "104" gives it with ok false.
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
    // cst00 is ordinal 0 but stands second in its table; lookups go by each row's value, but
    // indexing the table by ordinal would give the wrong row, since kTabelaCSTICMS[0] is cstVazio.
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
    // cstPart10 pairs with the code "10part", whose key equals the key of "10". A lookup of "10"
    // therefore compares that row in full, and the extra characters reject it.
    cstPart10,
    cstPart90,
    cstRep41,
    cstVazio,
    // cstICMSOutraUF is read from the code "91", and CSTICMSToStr gives "91" back for it.
    cstICMSOutraUF,
    cstICMSSN,
    cstRep60,
    cst02,
    cst15,
    cst53,
    cst61
};

// dbiNenhum comes from the table's trailing empty-code row, so an absent tag reads as dbiNenhum
// with ok true; an unknown code such as "4" reads as dbiMargemValorAgregado with ok false.
enum class TDeterminacaoBaseIcms : uint8_t {
    dbiMargemValorAgregado,
    dbiPauta,
    dbiPrecoTabelado,
    dbiValorOperacao,
    dbiNenhum
};

// A field of this type holds 255 when the code was not given.
enum class TDeterminacaoBaseIcmsST : uint8_t {
    // An unknown code such as "7" gives dbisPrecoTabelado, ordinal 0, with ok false; only the
    // empty text reaches the 255 row.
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
    // The table skips codes 13 to 15, so "14" is unknown and reads as mdiTaxi with ok false. A
    // lookup of "1" passes over the rows "10" to "90" and the empty row on their keys alone, since
    // the key of "1" pairs the digit with a NUL.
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

// The enumerators follow the table's order, with ipi49 to ipi99 before ipi01, so here ordinal and
// table position agree.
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

// Neither this table nor the COFINS or IPI tables has an empty-code row, so an absent tag gives
// pis01 with ok false.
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

// Codes are single letters compared ignoring case, so "r" gives ISSQNcSitTribRETIDA;
// ISSQNcSitTribVazio is ordinal 0, the first row and the empty-code row.
enum class TISSQNcSitTrib : uint8_t {
    ISSQNcSitTribVazio,
    ISSQNcSitTribNORMAL,
    ISSQNcSitTribRETIDA,
    ISSQNcSitTribSUBSTITUTA,
    ISSQNcSitTribISENTA
};

// Codes start at "1", so iiExigivel, ordinal 0, has the code "1"; with no empty-code row, an
// absent tag also gives iiExigivel, with ok false.
enum class TindISS : uint8_t {
    iiExigivel,
    iiNaoIncidencia,
    iiIsencao,
    iiExportacao,
    iiImunidade,
    iiExigSuspDecisaoJudicial,
    iiExigSuspProcessoAdm
};

// With no empty-code row, an absent or unknown indicator gives iiSim with ok false.
enum class TindIncentivo : uint8_t { iiSim, iiNao };
// The empty-code row comes first, so an absent tag gives ispNenhum with ok true and an unknown
// code such as "2" gives ispNenhum with ok false; indSomaPISSTToStr(ispNenhum) is the empty text.
enum class TIndSomaPISST : uint8_t { ispNenhum, ispPISSTNaoCompoe, ispPISSTCompoe };
enum class TIndSomaCOFINSST : uint8_t { iscNenhum, iscCOFINSSTNaoCompoe, iscCOFINSSTCompoe };
// The codes are "1" and "9"; any other code, or an absent one, gives motTranspColetivo with ok
// false.
enum class TmotRedAdRem : uint8_t { motTranspColetivo, motOutros };
// Never read: the ISSQN field of this type keeps its first value.
enum class TindISSRet : uint8_t { iirSim, iirNao };

// Rows in table order; the lookups take the last row whose code equals the text, ignoring case.
inline constexpr TCodigo kTabelaOrig[] = {
    codeRow(u"0", TOrigemMercadoria::oeNacional),
    codeRow(u"1", TOrigemMercadoria::oeEstrangeiraImportacaoDireta),
    codeRow(u"2", TOrigemMercadoria::oeEstrangeiraAdquiridaBrasil),
    codeRow(u"3", TOrigemMercadoria::oeNacionalConteudoImportacaoSuperior40),
    codeRow(u"4", TOrigemMercadoria::oeNacionalProcessosBasicos),
    codeRow(u"5", TOrigemMercadoria::oeNacionalConteudoImportacaoInferiorIgual40),
    codeRow(u"6", TOrigemMercadoria::oeEstrangeiraImportacaoDiretaSemSimilar),
    codeRow(u"7", TOrigemMercadoria::oeEstrangeiraAdquiridaBrasilSemSimilar),
    codeRow(u"8", TOrigemMercadoria::oeNacionalConteudoImportacaoSuperior70),
    codeRow(u"9", TOrigemMercadoria::oeReservadoParaUsoFuturo),
    codeRow(u"", TOrigemMercadoria::oeVazio),
};

// Row keys are computed by TCodigo's constexpr constructor as the table is built. A lookup of
// "101" therefore skips rows such as "900" or "201" on their keys and compares in full only "103",
// "102" and "101", in that order.
inline constexpr TCodigo kTabelaCSOSNIcms[] = {
    codeRow(u"", TCSOSNIcms::csosnVazio),  codeRow(u"101", TCSOSNIcms::csosn101),
    codeRow(u"102", TCSOSNIcms::csosn102), codeRow(u"103", TCSOSNIcms::csosn103),
    codeRow(u"201", TCSOSNIcms::csosn201), codeRow(u"202", TCSOSNIcms::csosn202),
    codeRow(u"203", TCSOSNIcms::csosn203), codeRow(u"300", TCSOSNIcms::csosn300),
    codeRow(u"400", TCSOSNIcms::csosn400), codeRow(u"500", TCSOSNIcms::csosn500),
    codeRow(u"900", TCSOSNIcms::csosn900),
};

// Codes containing letters are matched ignoring case, so "10PART" gives cstPart10. A code listed
// twice would make lookups take the later row, and CSTICMSToStr would give the later row's code.
inline constexpr TCodigo kTabelaCSTICMS[] = {
    codeRow(u"", TCSTIcms::cstVazio),        codeRow(u"00", TCSTIcms::cst00),
    codeRow(u"10", TCSTIcms::cst10),         codeRow(u"20", TCSTIcms::cst20),
    codeRow(u"30", TCSTIcms::cst30),         codeRow(u"40", TCSTIcms::cst40),
    codeRow(u"41", TCSTIcms::cst41),         codeRow(u"45", TCSTIcms::cst45),
    codeRow(u"50", TCSTIcms::cst50),         codeRow(u"51", TCSTIcms::cst51),
    codeRow(u"60", TCSTIcms::cst60),         codeRow(u"70", TCSTIcms::cst70),
    codeRow(u"80", TCSTIcms::cst80),         codeRow(u"81", TCSTIcms::cst81),
    codeRow(u"90", TCSTIcms::cst90),         codeRow(u"91", TCSTIcms::cstICMSOutraUF),
    codeRow(u"SN", TCSTIcms::cstICMSSN),     codeRow(u"10part", TCSTIcms::cstPart10),
    codeRow(u"90part", TCSTIcms::cstPart90), codeRow(u"41rep", TCSTIcms::cstRep41),
    codeRow(u"60rep", TCSTIcms::cstRep60),   codeRow(u"02", TCSTIcms::cst02),
    codeRow(u"15", TCSTIcms::cst15),         codeRow(u"53", TCSTIcms::cst53),
    codeRow(u"61", TCSTIcms::cst61),
};

inline constexpr TCodigo kTabelamodBC[] = {
    codeRow(u"0", TDeterminacaoBaseIcms::dbiMargemValorAgregado),
    codeRow(u"1", TDeterminacaoBaseIcms::dbiPauta),
    codeRow(u"2", TDeterminacaoBaseIcms::dbiPrecoTabelado),
    codeRow(u"3", TDeterminacaoBaseIcms::dbiValorOperacao),
    codeRow(u"", TDeterminacaoBaseIcms::dbiNenhum),
};

// The empty code gives 255, no member of the enumeration.
inline constexpr TCodigo kTabelamodBCST[] = {
    codeRow(u"0", TDeterminacaoBaseIcmsST::dbisPrecoTabelado),
    codeRow(u"1", TDeterminacaoBaseIcmsST::dbisListaNegativa),
    codeRow(u"2", TDeterminacaoBaseIcmsST::dbisListaPositiva),
    codeRow(u"3", TDeterminacaoBaseIcmsST::dbisListaNeutra),
    codeRow(u"4", TDeterminacaoBaseIcmsST::dbisMargemValorAgregado),
    codeRow(u"5", TDeterminacaoBaseIcmsST::dbisPauta),
    codeRow(u"6", TDeterminacaoBaseIcmsST::dbisValordaOperacao),
    codeRow(u"", 255),
};

// The empty code gives 255, no member of the enumeration.
inline constexpr TCodigo kTabelamotDesICMS[] = {
    codeRow(u"1", TMotivoDesoneracaoICMS::mdiTaxi),
    codeRow(u"2", TMotivoDesoneracaoICMS::mdiDeficienteFisico),
    codeRow(u"3", TMotivoDesoneracaoICMS::mdiProdutorAgropecuario),
    codeRow(u"4", TMotivoDesoneracaoICMS::mdiFrotistaLocadora),
    codeRow(u"5", TMotivoDesoneracaoICMS::mdiDiplomaticoConsular),
    codeRow(u"6", TMotivoDesoneracaoICMS::mdiAmazoniaLivreComercio),
    codeRow(u"7", TMotivoDesoneracaoICMS::mdiSuframa),
    codeRow(u"8", TMotivoDesoneracaoICMS::mdiVendaOrgaosPublicos),
    codeRow(u"9", TMotivoDesoneracaoICMS::mdiOutros),
    codeRow(u"10", TMotivoDesoneracaoICMS::mdiDeficienteCondutor),
    codeRow(u"11", TMotivoDesoneracaoICMS::mdiDeficienteNaoCondutor),
    codeRow(u"12", TMotivoDesoneracaoICMS::mdiOrgaoFomento),
    codeRow(u"16", TMotivoDesoneracaoICMS::mdiOlimpiadaRio2016),
    codeRow(u"90", TMotivoDesoneracaoICMS::mdiSolicitadoFisco),
    codeRow(u"", 255),
};

// Adding a row needs only its code and value; the table's answer for the empty text is worked out
// again when the program is compiled.
inline constexpr TCodigo kTabelaCSTIPI[] = {
    codeRow(u"00", TCstIpi::ipi00), codeRow(u"49", TCstIpi::ipi49), codeRow(u"50", TCstIpi::ipi50),
    codeRow(u"99", TCstIpi::ipi99), codeRow(u"01", TCstIpi::ipi01), codeRow(u"02", TCstIpi::ipi02),
    codeRow(u"03", TCstIpi::ipi03), codeRow(u"04", TCstIpi::ipi04), codeRow(u"05", TCstIpi::ipi05),
    codeRow(u"51", TCstIpi::ipi51), codeRow(u"52", TCstIpi::ipi52), codeRow(u"53", TCstIpi::ipi53),
    codeRow(u"54", TCstIpi::ipi54), codeRow(u"55", TCstIpi::ipi55),
};

inline constexpr TCodigo kTabelaCSTPIS[] = {
    codeRow(u"01", TCstPis::pis01), codeRow(u"02", TCstPis::pis02), codeRow(u"03", TCstPis::pis03),
    codeRow(u"04", TCstPis::pis04), codeRow(u"05", TCstPis::pis05), codeRow(u"06", TCstPis::pis06),
    codeRow(u"07", TCstPis::pis07), codeRow(u"08", TCstPis::pis08), codeRow(u"09", TCstPis::pis09),
    codeRow(u"49", TCstPis::pis49), codeRow(u"50", TCstPis::pis50), codeRow(u"51", TCstPis::pis51),
    codeRow(u"52", TCstPis::pis52), codeRow(u"53", TCstPis::pis53), codeRow(u"54", TCstPis::pis54),
    codeRow(u"55", TCstPis::pis55), codeRow(u"56", TCstPis::pis56), codeRow(u"60", TCstPis::pis60),
    codeRow(u"61", TCstPis::pis61), codeRow(u"62", TCstPis::pis62), codeRow(u"63", TCstPis::pis63),
    codeRow(u"64", TCstPis::pis64), codeRow(u"65", TCstPis::pis65), codeRow(u"66", TCstPis::pis66),
    codeRow(u"67", TCstPis::pis67), codeRow(u"70", TCstPis::pis70), codeRow(u"71", TCstPis::pis71),
    codeRow(u"72", TCstPis::pis72), codeRow(u"73", TCstPis::pis73), codeRow(u"74", TCstPis::pis74),
    codeRow(u"75", TCstPis::pis75), codeRow(u"98", TCstPis::pis98), codeRow(u"99", TCstPis::pis99),
};

// The COFINS table mirrors the PIS table code for code, and its enumerators follow the same order.
inline constexpr TCodigo kTabelaCSTCOFINS[] = {
    codeRow(u"01", TCstCofins::cof01), codeRow(u"02", TCstCofins::cof02), codeRow(u"03", TCstCofins::cof03),
    codeRow(u"04", TCstCofins::cof04), codeRow(u"05", TCstCofins::cof05), codeRow(u"06", TCstCofins::cof06),
    codeRow(u"07", TCstCofins::cof07), codeRow(u"08", TCstCofins::cof08), codeRow(u"09", TCstCofins::cof09),
    codeRow(u"49", TCstCofins::cof49), codeRow(u"50", TCstCofins::cof50), codeRow(u"51", TCstCofins::cof51),
    codeRow(u"52", TCstCofins::cof52), codeRow(u"53", TCstCofins::cof53), codeRow(u"54", TCstCofins::cof54),
    codeRow(u"55", TCstCofins::cof55), codeRow(u"56", TCstCofins::cof56), codeRow(u"60", TCstCofins::cof60),
    codeRow(u"61", TCstCofins::cof61), codeRow(u"62", TCstCofins::cof62), codeRow(u"63", TCstCofins::cof63),
    codeRow(u"64", TCstCofins::cof64), codeRow(u"65", TCstCofins::cof65), codeRow(u"66", TCstCofins::cof66),
    codeRow(u"67", TCstCofins::cof67), codeRow(u"70", TCstCofins::cof70), codeRow(u"71", TCstCofins::cof71),
    codeRow(u"72", TCstCofins::cof72), codeRow(u"73", TCstCofins::cof73), codeRow(u"74", TCstCofins::cof74),
    codeRow(u"75", TCstCofins::cof75), codeRow(u"98", TCstCofins::cof98), codeRow(u"99", TCstCofins::cof99),
};

inline constexpr TCodigo kTabelaISSQNcSitTrib[] = {
    codeRow(u"", TISSQNcSitTrib::ISSQNcSitTribVazio),
    codeRow(u"N", TISSQNcSitTrib::ISSQNcSitTribNORMAL),
    codeRow(u"R", TISSQNcSitTrib::ISSQNcSitTribRETIDA),
    codeRow(u"S", TISSQNcSitTrib::ISSQNcSitTribSUBSTITUTA),
    codeRow(u"I", TISSQNcSitTrib::ISSQNcSitTribISENTA),
};

inline constexpr TCodigo kTabelaindISS[] = {
    codeRow(u"1", TindISS::iiExigivel),
    codeRow(u"2", TindISS::iiNaoIncidencia),
    codeRow(u"3", TindISS::iiIsencao),
    codeRow(u"4", TindISS::iiExportacao),
    codeRow(u"5", TindISS::iiImunidade),
    codeRow(u"6", TindISS::iiExigSuspDecisaoJudicial),
    codeRow(u"7", TindISS::iiExigSuspProcessoAdm),
};

inline constexpr TCodigo kTabelaindIncentivo[] = {
    codeRow(u"1", TindIncentivo::iiSim),
    codeRow(u"2", TindIncentivo::iiNao),
};

inline constexpr TCodigo kTabelaindSomaPISST[] = {
    codeRow(u"", TIndSomaPISST::ispNenhum),
    codeRow(u"0", TIndSomaPISST::ispPISSTNaoCompoe),
    codeRow(u"1", TIndSomaPISST::ispPISSTCompoe),
};

inline constexpr TCodigo kTabelaindSomaCOFINSST[] = {
    codeRow(u"", TIndSomaCOFINSST::iscNenhum),
    codeRow(u"0", TIndSomaCOFINSST::iscCOFINSSTNaoCompoe),
    codeRow(u"1", TIndSomaCOFINSST::iscCOFINSSTCompoe),
};

inline constexpr TCodigo kTabelamotRedAdRem[] = {
    codeRow(u"1", TmotRedAdRem::motTranspColetivo),
    codeRow(u"9", TmotRedAdRem::motOutros),
};

// Unknown codes give the first row's value with ok false; unknown values give the empty text.
TOrigemMercadoria StrToOrig(bool& ok, StringView s);
// OrigToStr(oeVazio) gives the empty text from the last row, so an origin read from an absent tag
// writes back as an empty text.
String OrigToStr(TOrigemMercadoria value);
TCSOSNIcms StrToCSOSNIcms(bool& ok, StringView s);
String CSOSNIcmsToStr(TCSOSNIcms value);
TCSTIcms StrToCSTICMS(bool& ok, StringView s);
String CSTICMSToStr(TCSTIcms value);
TDeterminacaoBaseIcms StrTomodBC(bool& ok, StringView s);
String modBCToStr(TDeterminacaoBaseIcms value);
TDeterminacaoBaseIcmsST StrTomodBCST(bool& ok, StringView s);
// modBCSTToStr of the out-of-range value 255 finds the table's last row and gives the empty text,
// the same code it was read from.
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
