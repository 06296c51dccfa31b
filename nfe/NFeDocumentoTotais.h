/*
 * Declares the totals, transport, billing and payment blocks of an invoice as plain field holders.
 * Alongside them are the enums for their coded fields and the constexpr tables that pair each code
 * text with an enum value. The declared StrTo/ToStr functions convert through those tables, and
 * the classes store the resulting enum values. Repeated groups are TOwningObjectList subclasses,
 * nested where a volume keeps its own Lacres list. TTotal, TTransp, TCobr and TpagCollection each
 * gather the parts of one block. No class here computes or checks a value: each field holds only
 * what is assigned to it.
 */
#pragma once
// Totals, transport, billing and payment.
#include "nfe/NFeConversao.h"
#include "nfe/NFeDocumentoIde.h"
#include "rtl/Contnrs.h"
#include "rtl/Currency.h"
#include "rtl/SysUtils.h"

namespace nfe {

using rtl::Currency;

// Enum order follows the codes 0 to 4 and then 9 for mfSemFrete; codes 5 to 8 have no row and read
// as unknown.
enum class TModalidadeFrete : uint8_t {
    mfContaEmitente,
    mfContaDestinatario,
    mfContaTerceiros,
    mfProprioRemetente,
    mfProprioDestinatario,
    mfSemFrete
};
// Enum order does not follow the codes. RTISSNenhum is declared last but has code "0", while the
// others take codes 1 to 6 in declaration order, so the underlying integer is never the code.
enum class TRegTribISSQN : uint8_t {
    RTISSMicroempresaMunicipal,
    RTISSEstimativa,
    RTISSSociedadeProfissionais,
    RTISSCooperativa,
    RTISSMEI,
    RTISSMEEPP,
    RTISSNenhum
};
// The codes are not contiguous (01 to 05, 10 to 19, then 90, 98 and 99), so a code cannot be
// derived from the underlying value by arithmetic; for example, fpValeAlimentacao is the sixth
// value but has code "10".
enum class TFormaPagamento : uint8_t {
    fpDinheiro,
    fpCheque,
    fpCartaoCredito,
    fpCartaoDebito,
    fpCreditoLoja,
    fpValeAlimentacao,
    fpValeRefeicao,
    fpValePresente,
    fpValeCombustivel,
    fpDuplicataMercantil,
    fpBoletoBancario,
    fpDepositoBancario,
    fpPagamentoInstantaneo,
    fpTransfBancario,
    fpProgramaFidelidade,
    fpSemPagamento,
    fpRegimeEspecial,
    fpOutro
};
// bcVisa to bcTicket take codes 01 to 27 in declaration order, and bcOutros, the 28th value, takes
// 99.
enum class TBandeiraCartao : uint8_t {
    bcVisa,
    bcMasterCard,
    bcAmericanExpress,
    bcSorocred,
    bcDinersClub,
    bcElo,
    bcHipercard,
    bcAura,
    bcCabal,
    bcAlelo,
    bcBanesCard,
    bcCalCard,
    bcCredz,
    bcDiscover,
    bcGoodCard,
    bcGreenCard,
    bcHiper,
    bcJcB,
    bcMais,
    bcMaxVan,
    bcPolicard,
    bcRedeCompras,
    bcSodexo,
    bcValeCard,
    bcVerocheque,
    bcVR,
    bcTicket,
    bcOutros
};
// The card brand field holds 255, outside the named values, when no brand is given.
inline constexpr TBandeiraCartao kSemBandeira = static_cast<TBandeiraCartao>(255);
// tiNaoInformado has the empty code and is the table's first row, so an empty field and an unknown
// code both read as it.
enum class TtpIntegra : uint8_t { tiNaoInformado, tiPagIntegrado, tiPagNaoIntegrado };

// Its first row makes mfContaEmitente the result for unknown codes, and it matches
// TTransp::modFrete's default.
inline constexpr TCodigo kTabelamodFrete[] = {
    codeRow(u"0", TModalidadeFrete::mfContaEmitente),
    codeRow(u"1", TModalidadeFrete::mfContaDestinatario),
    codeRow(u"2", TModalidadeFrete::mfContaTerceiros),
    codeRow(u"3", TModalidadeFrete::mfProprioRemetente),
    codeRow(u"4", TModalidadeFrete::mfProprioDestinatario),
    codeRow(u"9", TModalidadeFrete::mfSemFrete),
};
// The first row, and so the value of an unknown code, is the enumeration's last value.
inline constexpr TCodigo kTabelaRegTribISSQN[] = {
    codeRow(u"0", TRegTribISSQN::RTISSNenhum),      codeRow(u"1", TRegTribISSQN::RTISSMicroempresaMunicipal),
    codeRow(u"2", TRegTribISSQN::RTISSEstimativa),  codeRow(u"3", TRegTribISSQN::RTISSSociedadeProfissionais),
    codeRow(u"4", TRegTribISSQN::RTISSCooperativa), codeRow(u"5", TRegTribISSQN::RTISSMEI),
    codeRow(u"6", TRegTribISSQN::RTISSMEEPP),
};
// The first row makes fpDinheiro both the result for an unknown code and
// TpagCollectionItem::tPag's default.
inline constexpr TCodigo kTabelaFormaPagamento[] = {
    codeRow(u"01", TFormaPagamento::fpDinheiro),
    codeRow(u"02", TFormaPagamento::fpCheque),
    codeRow(u"03", TFormaPagamento::fpCartaoCredito),
    codeRow(u"04", TFormaPagamento::fpCartaoDebito),
    codeRow(u"05", TFormaPagamento::fpCreditoLoja),
    codeRow(u"10", TFormaPagamento::fpValeAlimentacao),
    codeRow(u"11", TFormaPagamento::fpValeRefeicao),
    codeRow(u"12", TFormaPagamento::fpValePresente),
    codeRow(u"13", TFormaPagamento::fpValeCombustivel),
    codeRow(u"14", TFormaPagamento::fpDuplicataMercantil),
    codeRow(u"15", TFormaPagamento::fpBoletoBancario),
    codeRow(u"16", TFormaPagamento::fpDepositoBancario),
    codeRow(u"17", TFormaPagamento::fpPagamentoInstantaneo),
    codeRow(u"18", TFormaPagamento::fpTransfBancario),
    codeRow(u"19", TFormaPagamento::fpProgramaFidelidade),
    codeRow(u"90", TFormaPagamento::fpSemPagamento),
    codeRow(u"98", TFormaPagamento::fpRegimeEspecial),
    codeRow(u"99", TFormaPagamento::fpOutro),
};
inline constexpr TCodigo kTabelaBandeiraCartao[] = {
    codeRow(u"01", TBandeiraCartao::bcVisa),
    codeRow(u"02", TBandeiraCartao::bcMasterCard),
    codeRow(u"03", TBandeiraCartao::bcAmericanExpress),
    codeRow(u"04", TBandeiraCartao::bcSorocred),
    codeRow(u"05", TBandeiraCartao::bcDinersClub),
    codeRow(u"06", TBandeiraCartao::bcElo),
    codeRow(u"07", TBandeiraCartao::bcHipercard),
    codeRow(u"08", TBandeiraCartao::bcAura),
    codeRow(u"09", TBandeiraCartao::bcCabal),
    codeRow(u"10", TBandeiraCartao::bcAlelo),
    codeRow(u"11", TBandeiraCartao::bcBanesCard),
    codeRow(u"12", TBandeiraCartao::bcCalCard),
    codeRow(u"13", TBandeiraCartao::bcCredz),
    codeRow(u"14", TBandeiraCartao::bcDiscover),
    codeRow(u"15", TBandeiraCartao::bcGoodCard),
    codeRow(u"16", TBandeiraCartao::bcGreenCard),
    codeRow(u"17", TBandeiraCartao::bcHiper),
    codeRow(u"18", TBandeiraCartao::bcJcB),
    codeRow(u"19", TBandeiraCartao::bcMais),
    codeRow(u"20", TBandeiraCartao::bcMaxVan),
    codeRow(u"21", TBandeiraCartao::bcPolicard),
    codeRow(u"22", TBandeiraCartao::bcRedeCompras),
    codeRow(u"23", TBandeiraCartao::bcSodexo),
    codeRow(u"24", TBandeiraCartao::bcValeCard),
    codeRow(u"25", TBandeiraCartao::bcVerocheque),
    codeRow(u"26", TBandeiraCartao::bcVR),
    codeRow(u"27", TBandeiraCartao::bcTicket),
    codeRow(u"99", TBandeiraCartao::bcOutros),
    codeRow(u"", kSemBandeira),
};
inline constexpr TCodigo kTabelatpIntegra[] = {
    codeRow(u"", TtpIntegra::tiNaoInformado),
    codeRow(u"1", TtpIntegra::tiPagIntegrado),
    codeRow(u"2", TtpIntegra::tiPagNaoIntegrado),
};

// Unknown codes give the table's first row's value with ok false.
TModalidadeFrete StrTomodFrete(bool& ok, StringView codigo);
String modFreteToStr(TModalidadeFrete value);
TRegTribISSQN StrToRegTribISSQN(bool& ok, StringView codigo);
String RegTribISSQNToStr(TRegTribISSQN value);
TFormaPagamento StrToFormaPagamento(bool& ok, StringView codigo);
String FormaPagamentoToStr(TFormaPagamento value);
// The empty code gives kSemBandeira; another unknown code gives bcVisa.
TBandeiraCartao StrToBandeiraCartao(bool& ok, StringView codigo);
String BandeiraCartaoToStr(TBandeiraCartao value);
TtpIntegra StrTotpIntegra(bool& ok, StringView codigo);
String tpIntegraToStr(TtpIntegra value);

// Totals.
class TICMSTot {
public:
    Currency vBC;
    Currency vICMS;
    Currency vICMSDeson;
    Currency vFCPUFDest;
    Currency vICMSUFDest;
    Currency vICMSUFRemet;
    Currency vFCP;
    Currency vBCST;
    Currency vST;
    Currency vFCPST;
    Currency vFCPSTRet;
    Currency vProd;
    Currency vFrete;
    Currency vSeg;
    Currency vDesc;
    Currency vII;
    Currency vIPI;
    Currency vIPIDevol;
    Currency vPIS;
    Currency vCOFINS;
    Currency vOutro;
    Currency vNF;
    Currency vTotTrib;
    Currency vICMSMono;
    Currency vICMSMonoReten;
    Currency vICMSMonoRet;
    // Quantities held in the money type.
    Currency qBCMono;
    Currency qBCMonoReten;
    Currency qBCMonoRet;
};

class TISSQNtot {
public:
    Currency vServ;
    Currency vBC;
    Currency vISS;
    Currency vPIS;
    Currency vCOFINS;
    // dCompet starts at 0 as a TDateTime, the same zero the reader gives an empty date.
    rtl::TDateTime dCompet = 0;
    Currency vDeducao;
    Currency vOutro;
    Currency vDescIncond;
    Currency vDescCond;
    Currency vISSRet;
    // Starts as RTISSMicroempresaMunicipal, not as RTISSNenhum, which is the table's first row and
    // the value an unknown code reads as. A default-built TISSQNtot and one read from a bad code
    // therefore differ here.
    TRegTribISSQN cRegTrib = TRegTribISSQN::RTISSMicroempresaMunicipal;
};

class TretTrib {
public:
    Currency vRetPIS;
    Currency vRetCOFINS;
    Currency vRetCSLL;
    Currency vBCIRRF;
    Currency vIRRF;
    Currency vBCRetPrev;
    Currency vRetPrev;
};

// Each group is a member object, not a pointer, so all three exist in every TTotal whether or not
// they were filled.
class TTotal {
public:
    TICMSTot ICMSTot;
    TISSQNtot ISSQNtot;
    TretTrib retTrib;
};

// Transport.
class TTransporta {
public:
    String CNPJCPF;
    String xNome;
    String IE;
    String xEnder;
    String xMun;
    String UF;
};

class TretTransp {
public:
    Currency vServ;
    Currency vBCRet;
    Currency pICMSRet;
    Currency vICMSRet;
    String CFOP;
    int32_t cMunFG = 0;
};

// The vehicle (veicTransp) and each trailer (reboque).
class TVeiculo {
public:
    String placa;
    String UF;
    String RNTC;
};
// A TveicTransp is the single vehicle held in TTransp, while trailers go in TreboqueCollection;
// both carry the fields of TVeiculo.
class TveicTransp : public TVeiculo {};
class TreboqueCollectionItem : public TVeiculo {};
class TreboqueCollection : public rtl::TOwningObjectList<TreboqueCollectionItem> {};

class TLacresCollectionItem {
public:
    String nLacre;
};
class TLacresCollection : public rtl::TOwningObjectList<TLacresCollectionItem> {};

// Each volume carries its own Lacres list, so a Lacres entry belongs to one volume rather than to
// the transport as a whole. pesoL and pesoB use Currency, like the quantity fields of TICMSTot.
class TVolCollectionItem {
public:
    int32_t qVol = 0;
    String esp;
    String marca;
    String nVol;
    Currency pesoL;
    Currency pesoB;
    TLacresCollection Lacres;
};
class TVolCollection : public rtl::TOwningObjectList<TVolCollectionItem> {};

// modFrete starts as mfContaEmitente, the first row of kTabelamodFrete.
class TTransp {
public:
    TModalidadeFrete modFrete = TModalidadeFrete::mfContaEmitente;
    TTransporta Transporta;
    TretTransp retTransp;
    TveicTransp veicTransp;
    TVolCollection Vol;
    TreboqueCollection Reboque;
    String vagao;
    String balsa;
};

// Billing.
class TFat {
public:
    String nFat;
    Currency vOrig;
    Currency vDesc;
    Currency vLiq;
};

class TDupCollectionItem {
public:
    String nDup;
    rtl::TDateTime dVenc = 0;
    Currency vDup;
};
class TDupCollection : public rtl::TOwningObjectList<TDupCollectionItem> {};

// Fat is a single block while Dup is a list, so one billing block groups any number of Dup items.
class TCobr {
public:
    TFat Fat;
    TDupCollection Dup;
};

// Payment.
class TpagCollectionItem {
public:
    // Starts as fpDinheiro, the first row of kTabelaFormaPagamento.
    TFormaPagamento tPag = TFormaPagamento::fpDinheiro;
    String xPag;
    Currency vPag;
    // Starts as tiNaoInformado, the value of the empty code in kTabelatpIntegra.
    TtpIntegra tpIntegra = TtpIntegra::tiNaoInformado;
    String CNPJ;
    // Starts as kSemBandeira, which is 255 and outside the named enumerators, so a switch over
    // TBandeiraCartao reaches its default branch for an item with no brand.
    TBandeiraCartao tBand = kSemBandeira;
    String cAut;
    TIndicadorPagamento indPag = TIndicadorPagamento::ipNenhum;
};

// vTroco sits on the list, not on any item, so there is one value for all payments together.
class TpagCollection : public rtl::TOwningObjectList<TpagCollectionItem> {
public:
    Currency vTroco;
};

} // namespace nfe
