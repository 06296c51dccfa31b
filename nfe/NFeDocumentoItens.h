/*
 * Models the invoice items: each TDetCollectionItem owns a product, its taxes and its notes by
 * value. TProd carries the product fields plus the nested lists DI (each with its own adi list),
 * detExport, rastro, med and arma, and the single veicProd and comb groups, which are always
 * present. The coded enums here map to XML text through the constexpr tables, read and written by
 * the StrTo/ToStr functions declared below. Ordinal and code differ in most of them, so
 * conversions must go through the tables.
 */
#pragma once
// Items (det): product with its detail lists; the taxes are in NFeDocumentoImpostos.h.
#include "nfe/NFeConversao.h"
#include "nfe/NFeDocumentoImpostos.h"
#include "rtl/Contnrs.h"
#include "rtl/Currency.h"
#include "rtl/SysUtils.h"

#include <cstdint>

namespace nfe {

using rtl::TDateTime;

// Ordinal 0 is itSomaTotalNFe, code "1"; the table lists the two in reverse.
enum class TIndicadorTotal : uint8_t { itSomaTotalNFe, itNaoSomaTotalNFe };
// ieNenhum pairs with the empty text, so an unset indEscala converts to no code.
enum class TIndEscala : uint8_t { ieRelevante, ieNaoRelevante, ieNenhum };
// Thirteen values with codes "1" to "13", each one above its ordinal: tvCourier is ordinal 10,
// code "11".
enum class TTipoViaTransp : uint8_t {
    tvMaritima,
    tvFluvial,
    tvLacustre,
    tvAerea,
    tvPostal,
    tvFerroviaria,
    tvRodoviaria,
    tvConduto,
    tvMeiosProprios,
    tvEntradaSaidaFicta,
    tvCourier,
    tvEmMaos,
    tvPorReboque
};
// Codes 1 to 3, one above each ordinal.
enum class TTipoIntermedio : uint8_t { tiContaPropria, tiContaOrdem, tiEncomenda };
// toOutros, ordinal 3, has code "0" and is the last table row, while the other three codes sit one
// above their ordinals.
enum class TTipoOperacao : uint8_t { toVendaConcessionaria, toFaturamentoDireto, toVendaDireta, toOutros };
// Codes 1 to 3, one above each ordinal.
enum class TCondicaoVeiculo : uint8_t { cvAcabado, cvInacabado, cvSemiAcabado };
// TTipoArma and TindImport are the only enums here whose codes equal their ordinals.
enum class TTipoArma : uint8_t { taUsoPermitido, taUsoRestrito };
enum class TindImport : uint8_t { iiNacional, iiImportado };

// Rows in table order; the lookups take the last row whose code equals the text, ignoring case.

// Its first row, the value of an unknown code, is ordinal 1.
inline constexpr TCodigo kTabelaindTot[] = {
    codeRow(u"0", TIndicadorTotal::itNaoSomaTotalNFe),
    codeRow(u"1", TIndicadorTotal::itSomaTotalNFe),
};

inline constexpr TCodigo kTabelatpOP[] = {
    codeRow(u"1", TTipoOperacao::toVendaConcessionaria),
    codeRow(u"2", TTipoOperacao::toFaturamentoDireto),
    codeRow(u"3", TTipoOperacao::toVendaDireta),
    codeRow(u"0", TTipoOperacao::toOutros),
};

inline constexpr TCodigo kTabelacondVeic[] = {
    codeRow(u"1", TCondicaoVeiculo::cvAcabado),
    codeRow(u"2", TCondicaoVeiculo::cvInacabado),
    codeRow(u"3", TCondicaoVeiculo::cvSemiAcabado),
};

inline constexpr TCodigo kTabelatpArma[] = {
    codeRow(u"0", TTipoArma::taUsoPermitido),
    codeRow(u"1", TTipoArma::taUsoRestrito),
};

// Letter codes S and N; ieNenhum is the empty-code row, last in the table.
inline constexpr TCodigo kTabelaIndEscala[] = {
    codeRow(u"S", TIndEscala::ieRelevante),
    codeRow(u"N", TIndEscala::ieNaoRelevante),
    codeRow(u"", TIndEscala::ieNenhum),
};

inline constexpr TCodigo kTabelaTipoViaTransp[] = {
    codeRow(u"1", TTipoViaTransp::tvMaritima),      codeRow(u"2", TTipoViaTransp::tvFluvial),
    codeRow(u"3", TTipoViaTransp::tvLacustre),      codeRow(u"4", TTipoViaTransp::tvAerea),
    codeRow(u"5", TTipoViaTransp::tvPostal),        codeRow(u"6", TTipoViaTransp::tvFerroviaria),
    codeRow(u"7", TTipoViaTransp::tvRodoviaria),    codeRow(u"8", TTipoViaTransp::tvConduto),
    codeRow(u"9", TTipoViaTransp::tvMeiosProprios), codeRow(u"10", TTipoViaTransp::tvEntradaSaidaFicta),
    codeRow(u"11", TTipoViaTransp::tvCourier),      codeRow(u"12", TTipoViaTransp::tvEmMaos),
    codeRow(u"13", TTipoViaTransp::tvPorReboque),
};

inline constexpr TCodigo kTabelaTipoIntermedio[] = {
    codeRow(u"1", TTipoIntermedio::tiContaPropria),
    codeRow(u"2", TTipoIntermedio::tiContaOrdem),
    codeRow(u"3", TTipoIntermedio::tiEncomenda),
};

inline constexpr TCodigo kTabelaindImport[] = {
    codeRow(u"0", TindImport::iiNacional),
    codeRow(u"1", TindImport::iiImportado),
};

// Unknown codes give the first row's value with ok false; unknown values give the empty text.
TIndicadorTotal StrToindTot(bool& ok, StringView s);
String indTotToStr(TIndicadorTotal value);
TTipoOperacao StrTotpOP(bool& ok, StringView s);
String tpOPToStr(TTipoOperacao value);
TCondicaoVeiculo StrTocondVeic(bool& ok, StringView s);
String condVeicToStr(TCondicaoVeiculo value);
TTipoArma StrTotpArma(bool& ok, StringView s);
String tpArmaToStr(TTipoArma value);
TIndEscala StrToIndEscala(bool& ok, StringView s);
String IndEscalaToStr(TIndEscala value);
TTipoViaTransp StrToTipoViaTransp(bool& ok, StringView s);
String TipoViaTranspToStr(TTipoViaTransp value);
TTipoIntermedio StrToTipoIntermedio(bool& ok, StringView s);
String TipoIntermedioToStr(TTipoIntermedio value);
TindImport StrToindImport(bool& ok, StringView s);
String indImportToStr(TindImport value);

class TNVECollectionItem {
public:
    String NVE;
};
class TNVECollection : public rtl::TOwningObjectList<TNVECollectionItem> {};

class TAdiCollectionItem {
public:
    int32_t nAdicao = 0;
    int32_t nSeqAdi = 0;
    String cFabricante;
    Currency vDescDI;
    String nDraw;
};
class TAdiCollection : public rtl::TOwningObjectList<TAdiCollectionItem> {};

// Each DI owns its own adi list; tpViaTransp and tpIntermedio start at ordinal 0 through {}, so
// they convert to "1" until set.
class TDICollectionItem {
public:
    String nDi;
    TDateTime dDi = 0;
    String xLocDesemb;
    String UFDesemb;
    TDateTime dDesemb = 0;
    TTipoViaTransp tpViaTransp{};
    Currency vAFRMM;
    TTipoIntermedio tpIntermedio{};
    String CNPJ;
    String UFTerceiro;
    String cExportador;
    TAdiCollection adi;
};
class TDICollection : public rtl::TOwningObjectList<TDICollectionItem> {};

class TdetExportCollectionItem {
public:
    String nDraw;
    String nRE;
    String chNFe;
    Currency qExport;
};
class TdetExportCollection : public rtl::TOwningObjectList<TdetExportCollectionItem> {};

class TRastroCollectionItem {
public:
    String nLote;
    Currency qLote;
    TDateTime dFab = 0;
    TDateTime dVal = 0;
    String cAgreg;
};
class TRastroCollection : public rtl::TOwningObjectList<TRastroCollectionItem> {};

// tpOP and condVeic start at ordinal 0 through {}, converting to "1" until set; the other codes
// are kept as plain int or text with no table.
class TveicProd {
public:
    TTipoOperacao tpOP{};
    String chassi;
    String cCor;
    String xCor;
    String pot;
    String Cilin;
    String pesoL;
    String pesoB;
    String nSerie;
    String tpComb;
    String nMotor;
    String CMT;
    String dist;
    int32_t anoMod = 0;
    int32_t anoFab = 0;
    String tpPint;
    int32_t tpVeic = 0;
    int32_t espVeic = 0;
    String VIN;
    TCondicaoVeiculo condVeic{};
    String cMod;
    String cCorDENATRAN;
    int32_t lota = 0;
    int32_t tpRest = 0;
};

class TmedCollectionItem {
public:
    String cProdANVISA;
    String xMotivoIsencao;
    String nLote;
    Currency qLote;
    TDateTime dFab = 0;
    TDateTime dVal = 0;
    Currency vPMC;
};
class TmedCollection : public rtl::TOwningObjectList<TmedCollectionItem> {};

class TarmaCollectionItem {
public:
    TTipoArma tpArma{};
    String nSerie;
    String nCano;
    String descr;
};
class TarmaCollection : public rtl::TOwningObjectList<TarmaCollectionItem> {};

class TCIDE {
public:
    Currency qBCProd;
    Currency vAliqProd;
    Currency vCIDE;
};

class Tencerrante {
public:
    int32_t nBico = 0;
    int32_t nBomba = 0;
    int32_t nTanque = 0;
    Currency vEncIni;
    Currency vEncFin;
};

class TICMSComb {
public:
    Currency vBCICMS;
    Currency vICMS;
    Currency vBCICMSST;
    Currency vICMSST;
};

class TICMSInter {
public:
    Currency vBCICMSSTDest;
    Currency vICMSSTDest;
};

class TICMSCons {
public:
    Currency vBCICMSSTCons;
    Currency vICMSSTCons;
    String UFcons;
};

class TorigCombCollectionItem {
public:
    TindImport indImport{};
    int32_t cUFOrig = 0;
    Currency pOrig;
};
class TorigCombCollection : public rtl::TOwningObjectList<TorigCombCollectionItem> {};

// CIDE, ICMS, ICMSInter, ICMSCons and encerrante are members by value, so every product has them;
// only origComb is a list.
class TComb {
public:
    int32_t cProdANP = 0;
    Currency pMixGN;
    String descANP;
    Currency pGLP;
    Currency pGNn;
    Currency pGNi;
    Currency vPart;
    String CODIF;
    Currency qTemp;
    String UFcons;
    TCIDE CIDE;
    // Named ICMS like TImposto::ICMS, but of type TICMSComb, a different group.
    TICMSComb ICMS;
    TICMSInter ICMSInter;
    TICMSCons ICMSCons;
    Tencerrante encerrante;
    Currency pBio;
    TorigCombCollection origComb;
};

class TProd {
public:
    String cProd;
    int32_t nItem = 0;
    String cEAN;
    String cBarra;
    String xProd;
    String NCM;
    TNVECollection NVE;
    String EXTIPI;
    String CFOP;
    String uCom;
    Currency qCom;
    // vUnCom and vUnTrib are double, unlike the Currency quantities and totals beside them.
    double vUnCom = 0;
    Currency vProd;
    String cEANTrib;
    String cBarraTrib;
    String uTrib;
    Currency qTrib;
    double vUnTrib = 0;
    Currency vFrete;
    Currency vSeg;
    Currency vDesc;
    Currency vOutro;
    // {} gives itSomaTotalNFe, whose code is "1", so a default product converts to indTot "1".
    TIndicadorTotal IndTot{};
    TDICollection DI;
    String xPed;
    String nItemPed;
    TdetExportCollection detExport;
    TRastroCollection rastro;
    TveicProd veicProd;
    TmedCollection med;
    TarmaCollection arma;
    TComb comb;
    String nRECOPI;
    String nFCI;
    String CEST;
    // Explicitly ieNenhum rather than ordinal 0, so an unset indEscala converts to the empty text
    // instead of "S".
    TIndEscala indEscala = TIndEscala::ieNenhum;
    String CNPJFab;
    String cBenef;
};

// obsCont and obsFisco are single TobsItem notes, unlike the TInfAdic lists of the same names;
// pDevol and vIPIDevol sit beside the product, outside the taxes.
class TDetCollectionItem {
public:
    TProd Prod;
    TImposto Imposto;
    Currency pDevol;
    Currency vIPIDevol;
    String infAdProd;
    TobsItem obsCont;
    TobsItem obsFisco;
};
class TDetCollection : public rtl::TOwningObjectList<TDetCollectionItem> {};

} // namespace nfe
