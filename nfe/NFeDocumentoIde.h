/*
 * Models the identification group and the documents it references, and maps each of its coded tags
 * to an enum through a constexpr code table. Each table pairs a code text with an enum value; the
 * StrTo functions read a table into the enum and the ToStr functions write it back, both through
 * the generic helpers of NFeConversao.h. Codes and ordinals differ in several enums, so values
 * must go through the tables rather than be cast from their codes. TIde owns the NFref list, whose
 * items keep every reference kind side by side.
 */
#pragma once
// Identification group (ide) with its referenced documents, their enumerations and code tables.
#include "nfe/NFeConversao.h"
#include "rtl/Contnrs.h"
#include "rtl/SysUtils.h"

#include <cstdint>

namespace nfe {

// ipNenhum has no digit code: it pairs with the empty text, the last row of kTabelaIndpag.
enum class TIndicadorPagamento : uint8_t { ipVista, ipPrazo, ipOutras, ipNenhum };
enum class TTipoNFe : uint8_t { tnEntrada, tnSaida };
enum class TDestinoOperacao : uint8_t { doInterna, doInterestadual, doExterior };
// Ordinal equals code here, up to tiMsgEletronica, ordinal 5 and code "5".
enum class TTipoImpressao : uint8_t {
    tiSemGeracao,
    tiRetrato,
    tiPaisagem,
    tiSimplificado,
    tiNFCe,
    tiMsgEletronica
};
// Codes start at 1, so each ordinal is one below its code; teSCAN is ordinal 2 and code "3".
enum class TTipoEmissao : uint8_t {
    teNormal,
    teContingencia,
    teSCAN,
    teDPEC,
    teFSDA,
    teSVCAN,
    teSVCRS,
    teSVCSP,
    teOffLine
};
// taProducao is ordinal 0 but code "1"; taHomologacao is ordinal 1 and code "2".
enum class TTipoAmbiente : uint8_t { taProducao, taHomologacao };
// Codes 1 to 4, one above each ordinal.
enum class TFinalidadeNFe : uint8_t { fnNormal, fnComplementar, fnAjuste, fnDevolucao };
enum class TConsumidorFinal : uint8_t { cfNao, cfConsumidorFinal };
// Codes 0 to 5 match their ordinals; pcOutros, ordinal 6, has code "9".
enum class TPresencaComprador : uint8_t {
    pcNao,
    pcPresencial,
    pcInternet,
    pcTeleatendimento,
    pcEntregaDomicilio,
    pcPresencialForaEstabelecimento,
    pcOutros
};
// iiSemOperacao pairs with the empty text, so each real code sits one ordinal above its digit: "0"
// is ordinal 1.
enum class TindIntermed : uint8_t { iiSemOperacao, iiOperacaoSemIntermediador, iiOperacaoComIntermediador };
enum class TProcessoEmissao : uint8_t {
    peAplicativoContribuinte,
    peAvulsaFisco,
    peAvulsaContribuinte,
    peContribuinteAplicativoFisco
};
// ECFModRefVazio pairs with the empty text; the other three use the codes "2B" to "2D".
enum class TECFModRef : uint8_t { ECFModRefVazio, ECFModRef2B, ECFModRef2C, ECFModRef2D };

// The rows in the order the lookup walks them; the empty code is a row of its own in three tables.
inline constexpr TCodigo kTabelaIndpag[] = {
    codeRow(u"0", TIndicadorPagamento::ipVista),
    codeRow(u"1", TIndicadorPagamento::ipPrazo),
    codeRow(u"2", TIndicadorPagamento::ipOutras),
    codeRow(u"", TIndicadorPagamento::ipNenhum),
};
inline constexpr TCodigo kTabelaTpImp[] = {
    codeRow(u"0", TTipoImpressao::tiSemGeracao), codeRow(u"1", TTipoImpressao::tiRetrato),
    codeRow(u"2", TTipoImpressao::tiPaisagem),   codeRow(u"3", TTipoImpressao::tiSimplificado),
    codeRow(u"4", TTipoImpressao::tiNFCe),       codeRow(u"5", TTipoImpressao::tiMsgEletronica),
};
inline constexpr TCodigo kTabelaTpEmis[] = {
    codeRow(u"1", TTipoEmissao::teNormal),  codeRow(u"2", TTipoEmissao::teContingencia),
    codeRow(u"3", TTipoEmissao::teSCAN),    codeRow(u"4", TTipoEmissao::teDPEC),
    codeRow(u"5", TTipoEmissao::teFSDA),    codeRow(u"6", TTipoEmissao::teSVCAN),
    codeRow(u"7", TTipoEmissao::teSVCRS),   codeRow(u"8", TTipoEmissao::teSVCSP),
    codeRow(u"9", TTipoEmissao::teOffLine),
};
inline constexpr TCodigo kTabelaTpAmb[] = {
    codeRow(u"1", TTipoAmbiente::taProducao),
    codeRow(u"2", TTipoAmbiente::taHomologacao),
};
inline constexpr TCodigo kTabelaprocEmi[] = {
    codeRow(u"0", TProcessoEmissao::peAplicativoContribuinte),
    codeRow(u"1", TProcessoEmissao::peAvulsaFisco),
    codeRow(u"2", TProcessoEmissao::peAvulsaContribuinte),
    codeRow(u"3", TProcessoEmissao::peContribuinteAplicativoFisco),
};
inline constexpr TCodigo kTabelaDestinoOperacao[] = {
    codeRow(u"1", TDestinoOperacao::doInterna),
    codeRow(u"2", TDestinoOperacao::doInterestadual),
    codeRow(u"3", TDestinoOperacao::doExterior),
};
inline constexpr TCodigo kTabelaConsumidorFinal[] = {
    codeRow(u"0", TConsumidorFinal::cfNao),
    codeRow(u"1", TConsumidorFinal::cfConsumidorFinal),
};
inline constexpr TCodigo kTabelaPresencaComprador[] = {
    codeRow(u"0", TPresencaComprador::pcNao),
    codeRow(u"1", TPresencaComprador::pcPresencial),
    codeRow(u"2", TPresencaComprador::pcInternet),
    codeRow(u"3", TPresencaComprador::pcTeleatendimento),
    codeRow(u"4", TPresencaComprador::pcEntregaDomicilio),
    codeRow(u"5", TPresencaComprador::pcPresencialForaEstabelecimento),
    codeRow(u"9", TPresencaComprador::pcOutros),
};
inline constexpr TCodigo kTabelaTpNF[] = {
    codeRow(u"0", TTipoNFe::tnEntrada),
    codeRow(u"1", TTipoNFe::tnSaida),
};
inline constexpr TCodigo kTabelaFinNFe[] = {
    codeRow(u"1", TFinalidadeNFe::fnNormal),
    codeRow(u"2", TFinalidadeNFe::fnComplementar),
    codeRow(u"3", TFinalidadeNFe::fnAjuste),
    codeRow(u"4", TFinalidadeNFe::fnDevolucao),
};
inline constexpr TCodigo kTabelaIndIntermed[] = {
    codeRow(u"", TindIntermed::iiSemOperacao),
    codeRow(u"0", TindIntermed::iiOperacaoSemIntermediador),
    codeRow(u"1", TindIntermed::iiOperacaoComIntermediador),
};
inline constexpr TCodigo kTabelaECFModRef[] = {
    codeRow(u"", TECFModRef::ECFModRefVazio),
    codeRow(u"2B", TECFModRef::ECFModRef2B),
    codeRow(u"2C", TECFModRef::ECFModRef2C),
    codeRow(u"2D", TECFModRef::ECFModRef2D),
};

// Codes compare ignoring case; an unknown code gives the first row's value with ok false.
TIndicadorPagamento StrToIndpag(bool& ok, StringView codigo);
TTipoImpressao StrToTpImp(bool& ok, StringView codigo);
TTipoEmissao StrToTpEmis(bool& ok, StringView codigo);
TTipoAmbiente StrToTpAmb(bool& ok, StringView codigo);
TProcessoEmissao StrToprocEmi(bool& ok, StringView codigo);
TDestinoOperacao StrToDestinoOperacao(bool& ok, StringView codigo);
TConsumidorFinal StrToConsumidorFinal(bool& ok, StringView codigo);
TPresencaComprador StrToPresencaComprador(bool& ok, StringView codigo);
TTipoNFe StrToTpNF(bool& ok, StringView codigo);
TFinalidadeNFe StrToFinNFe(bool& ok, StringView codigo);
TindIntermed StrToIndIntermed(bool& ok, StringView codigo);
TECFModRef StrToECFModRef(bool& ok, StringView codigo);

// The code of a value; the empty text for a value outside the table.
String IndpagToStr(TIndicadorPagamento value);
String TpImpToStr(TTipoImpressao value);
String TpEmisToStr(TTipoEmissao value);
String TpAmbToStr(TTipoAmbiente value);
String procEmiToStr(TProcessoEmissao value);
String DestinoOperacaoToStr(TDestinoOperacao value);
String ConsumidorFinalToStr(TConsumidorFinal value);
String PresencaCompradorToStr(TPresencaComprador value);
String TpNFToStr(TTipoNFe value);
String FinNFeToStr(TFinalidadeNFe value);
String IndIntermedToStr(TindIntermed value);
String ECFModRefToStr(TECFModRef value);

// A referenced paper invoice (refNF).
class TRefNF {
public:
    int32_t cUF = 0;
    String AAMM;
    String CNPJ;
    int32_t modelo = 0;
    int32_t serie = 0;
    int32_t nNF = 0;
};

// A referenced rural producer's invoice (refNFP); its model is text, unlike TRefNF's.
class TRefNFP {
public:
    int32_t cUF = 0;
    String AAMM;
    String CNPJCPF;
    String IE;
    String modelo;
    int32_t serie = 0;
    int32_t nNF = 0;
};

// A referenced fiscal-printer coupon (refECF).
class TRefECF {
public:
    // Starts at the empty-code value, so ECFModRefToStr gives the empty text until a model is set.
    TECFModRef modelo = TECFModRef::ECFModRefVazio;
    String nECF;
    String nCOO;
};

// Holds every kind of reference at once, each left empty or 0 unless set; no field says which kind
// applies.
class TNFrefCollectionItem {
public:
    String refNFe;
    String refNFeSig;
    String refCTe;
    TRefNF RefNF;
    TRefECF RefECF;
    TRefNFP RefNFP;
};
class TNFrefCollection : public rtl::TOwningObjectList<TNFrefCollectionItem> {};

// Every field starts empty, 0 or at ordinal 0; a new invoice's defaults are the collection item's.
class TIde {
public:
    int32_t cUF = 0;
    int32_t cNF = 0;
    String natOp;
    // Ordinal 0 is ipVista, code "0"; ipNenhum, the empty code, has to be set explicitly.
    TIndicadorPagamento indPag = TIndicadorPagamento::ipVista;
    int32_t modelo = 0;
    int32_t serie = 0;
    int32_t nNF = 0;
    rtl::TDateTime dEmi = 0;
    // The date and the time of leaving are kept in separate TDateTime fields, dSaiEnt and hSaiEnt.
    rtl::TDateTime dSaiEnt = 0;
    rtl::TDateTime hSaiEnt = 0;
    TTipoNFe tpNF = TTipoNFe::tnEntrada;
    TDestinoOperacao idDest = TDestinoOperacao::doInterna;
    int32_t cMunFG = 0;
    TNFrefCollection NFref;
    TTipoImpressao tpImp = TTipoImpressao::tiSemGeracao;
    // teNormal is ordinal 0 and code "1", so a default ide converts to tpEmis "1".
    TTipoEmissao tpEmis = TTipoEmissao::teNormal;
    int32_t cDV = 0;
    // Defaults to taProducao, code "1".
    TTipoAmbiente tpAmb = TTipoAmbiente::taProducao;
    TFinalidadeNFe finNFe = TFinalidadeNFe::fnNormal;
    TConsumidorFinal indFinal = TConsumidorFinal::cfNao;
    TPresencaComprador indPres = TPresencaComprador::pcNao;
    // iiSemOperacao converts to the empty text, so a default ide gives an empty indIntermed code.
    TindIntermed indIntermed = TindIntermed::iiSemOperacao;
    TProcessoEmissao procEmi = TProcessoEmissao::peAplicativoContribuinte;
    String verProc;
    rtl::TDateTime dhCont = 0;
    String xJust;
};

} // namespace nfe
