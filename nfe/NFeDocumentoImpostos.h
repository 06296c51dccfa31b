/*
 * Holds an item's tax groups as field bags: TImposto owns one instance of each tax class by value,
 * so an item always carries all of them, and TobsItem holds a single note. Amounts, rates and
 * quantities are rtl::Currency; enumerated tags use the types of NFeConversaoImpostos.h and are
 * value-initialised with {} to ordinal 0. TICMS merges the fields of every ICMS variant; apart
 * from CST and CSOSN it has no field naming which variant it holds.
 */
#pragma once
// An item's taxes (imposto) and its notes (obsItem).
#include "nfe/NFeConversaoImpostos.h"
#include "rtl/Currency.h"

#include <cstdint>

namespace nfe {

using rtl::Currency;

// One class for every variant element of the ICMS group; what the variant lacks stays 0 or empty.
class TICMS {
public:
    // The {} initialisers make orig, CST, CSOSN and modBC start at ordinal 0 rather than
    // indeterminate.
    TOrigemMercadoria orig{};
    TCSTIcms CST{};
    TCSOSNIcms CSOSN{};
    TDeterminacaoBaseIcms modBC{};
    Currency pRedBC;
    Currency vBC;
    Currency pICMS;
    Currency vICMS;
    TDeterminacaoBaseIcmsST modBCST{};
    Currency pMVAST;
    Currency pRedBCST;
    Currency vBCST;
    Currency pICMSST;
    Currency vICMSST;
    String UFST;
    Currency pBCOp;
    Currency vBCSTRet;
    Currency vICMSSTRet;
    TMotivoDesoneracaoICMS motDesICMS{};
    Currency pCredSN;
    Currency vCredICMSSN;
    Currency vBCSTDest;
    Currency vICMSSTDest;
    Currency vICMSDeson;
    Currency vICMSOp;
    Currency pDif;
    Currency vICMSDif;
    Currency vBCFCP;
    Currency pFCP;
    Currency vFCP;
    Currency vBCFCPST;
    Currency pFCPST;
    Currency vFCPST;
    Currency vBCFCPSTRet;
    Currency pFCPSTRet;
    Currency vFCPSTRet;
    Currency pST;
    Currency pRedBCEfet;
    Currency vBCEfet;
    Currency pICMSEfet;
    Currency vICMSEfet;
    Currency vICMSSubstituto;
    Currency vICMSSTDeson;
    // Kept apart from motDesICMS, so the ST relief reason can differ from the ICMS one.
    TMotivoDesoneracaoICMS motDesICMSST{};
    Currency vFCPDif;
    Currency vFCPEfet;
    Currency pFCPDif;
    Currency adRemICMS;
    Currency vICMSMono;
    Currency adRemICMSReten;
    Currency vICMSMonoReten;
    Currency vICMSMonoDif;
    Currency adRemICMSRet;
    Currency vICMSMonoRet;
    Currency qBCMono;
    Currency qBCMonoReten;
    Currency pRedAdRem;
    TmotRedAdRem motRedAdRem{};
    Currency vICMSMonoOp;
    Currency qBCMonoRet;
};

class TICMSUFDest {
public:
    Currency vBCUFDest;
    Currency vBCFCPUFDest;
    Currency pFCPUFDest;
    Currency pICMSUFDest;
    Currency pICMSInter;
    Currency pICMSInterPart;
    Currency vFCPUFDest;
    Currency vICMSUFDest;
    Currency vICMSUFRemet;
};

class TIPI {
public:
    String clEnq;
    String CNPJProd;
    String cSelo;
    // qSelo is an int count, unlike the Currency quantities qUnid and vUnid.
    int32_t qSelo = 0;
    String cEnq;
    TCstIpi CST{};
    Currency vBC;
    Currency qUnid;
    Currency vUnid;
    Currency pIPI;
    Currency vIPI;
};

class TII {
public:
    // Spelt vBc here and in TPISST, vBC in the other groups.
    Currency vBc;
    Currency vDespAdu;
    Currency vII;
    Currency vIOF;
};

class TPIS {
public:
    TCstPis CST{};
    Currency vBC;
    Currency pPIS;
    Currency vPIS;
    Currency qBCProd;
    Currency vAliqProd;
};

class TPISST {
public:
    Currency vBc;
    Currency pPis;
    Currency qBCProd;
    Currency vAliqProd;
    Currency vPIS;
    TIndSomaPISST indSomaPISST{};
};

class TCOFINS {
public:
    TCstCofins CST{};
    Currency vBC;
    Currency pCOFINS;
    Currency vCOFINS;
    Currency vBCProd; // never read: stays 0
    Currency vAliqProd;
    Currency qBCProd;
};

class TCOFINSST {
public:
    Currency vBC;
    Currency pCOFINS;
    Currency qBCProd;
    Currency vAliqProd;
    Currency vCOFINS;
    TIndSomaCOFINSST indSomaCOFINSST{};
};

class TISSQN {
public:
    Currency vBC;
    Currency vAliq;
    Currency vISSQN;
    int32_t cMunFG = 0;
    String cListServ;
    TISSQNcSitTrib cSitTrib{};
    Currency vDeducao;
    Currency vOutro;
    Currency vDescIncond;
    Currency vDescCond;
    TindISSRet indISSRet{}; // never read: stays iirSim
    Currency vISSRet;
    TindISS indISS{};
    String cServico;
    int32_t cMun = 0;
    int32_t cPais = 0;
    String nProcesso;
    TindIncentivo indIncentivo{};
};

// Every group is a member by value, so all nine exist on every item.
class TImposto {
public:
    // vTotTrib sits outside the groups; nothing in this class derives it from them.
    Currency vTotTrib;
    TICMS ICMS;
    TIPI IPI;
    TII II;
    TPIS PIS;
    TPISST PISST;
    TCOFINS COFINS;
    TCOFINSST COFINSST;
    TISSQN ISSQN;
    TICMSUFDest ICMSUFDest;
};

// A note of an item: the field name (attribute xCampo) and its text.
class TobsItem {
public:
    String xCampo;
    String xTexto;
};

} // namespace nfe
