/*
 * Reads the closing blocks of NFe in a fixed sequence: the totals (ICMSTot, ISSQNtot, retTrib),
 * the transport with its carrier, retention, vehicle, trailers and volumes with their seals, then
 * the bill with its instalments, and last the payments. Each block is read only when Presente
 * finds its tag. An absent block leaves its fields untouched, while the lists are rebuilt through
 * LerLista. The layout version from infNFe decides which ISSQN totals are read and whether
 * payments are read at all. From 4.0 it also decides that payments come as detPag with a vTroco.
 */
#include "nfe/NFeReader.h"
#include "nfe/NFeReaderCampos.h"

namespace nfe {

namespace {

using enum TTipoCampo;

// Every ICMS total is a currency value read by its tag name; a tag missing from the block is read
// through LerCur like any other.
void LerICMSTot(TLeitor& leitor, TICMSTot& tot) {
    tot.vBC = LerCur(leitor, u"vBC");
    tot.vICMS = LerCur(leitor, u"vICMS");
    tot.vICMSDeson = LerCur(leitor, u"vICMSDeson");
    tot.vFCPUFDest = LerCur(leitor, u"vFCPUFDest");
    tot.vICMSUFDest = LerCur(leitor, u"vICMSUFDest");
    tot.vICMSUFRemet = LerCur(leitor, u"vICMSUFRemet");
    tot.vFCP = LerCur(leitor, u"vFCP");
    tot.vBCST = LerCur(leitor, u"vBCST");
    tot.vST = LerCur(leitor, u"vST");
    tot.vFCPST = LerCur(leitor, u"vFCPST");
    tot.vFCPSTRet = LerCur(leitor, u"vFCPSTRet");
    tot.qBCMono = LerCur(leitor, u"qBCMono");
    tot.vICMSMono = LerCur(leitor, u"vICMSMono");
    tot.qBCMonoReten = LerCur(leitor, u"qBCMonoReten");
    tot.vICMSMonoReten = LerCur(leitor, u"vICMSMonoReten");
    tot.qBCMonoRet = LerCur(leitor, u"qBCMonoRet");
    tot.vICMSMonoRet = LerCur(leitor, u"vICMSMonoRet");
    tot.vProd = LerCur(leitor, u"vProd");
    tot.vFrete = LerCur(leitor, u"vFrete");
    tot.vSeg = LerCur(leitor, u"vSeg");
    tot.vDesc = LerCur(leitor, u"vDesc");
    tot.vII = LerCur(leitor, u"vII");
    tot.vIPI = LerCur(leitor, u"vIPI");
    tot.vIPIDevol = LerCur(leitor, u"vIPIDevol");
    tot.vPIS = LerCur(leitor, u"vPIS");
    tot.vCOFINS = LerCur(leitor, u"vCOFINS");
    tot.vOutro = LerCur(leitor, u"vOutro");
    tot.vNF = LerCur(leitor, u"vNF");
    tot.vTotTrib = LerCur(leitor, u"vTotTrib");
}

void LerISSQNtot(TLeitor& leitor, TISSQNtot& tot, double versao) {
    tot.vServ = LerCur(leitor, u"vServ");
    tot.vBC = LerCur(leitor, u"vBC");
    tot.vISS = LerCur(leitor, u"vISS");
    tot.vPIS = LerCur(leitor, u"vPIS");
    tot.vCOFINS = LerCur(leitor, u"vCOFINS");
    // Layouts below 3.0 carry only the five values above; with versao 2.0, dCompet through
    // cRegTrib keep whatever they held.
    if (versao < 3.0) {
        return;
    }
    tot.dCompet = LerData(leitor, u"dCompet");
    tot.vDeducao = LerCur(leitor, u"vDeducao");
    tot.vOutro = LerCur(leitor, u"vOutro");
    tot.vDescIncond = LerCur(leitor, u"vDescIncond");
    tot.vDescCond = LerCur(leitor, u"vDescCond");
    tot.vISSRet = LerCur(leitor, u"vISSRet");
    // StrToRegTribISSQN maps the code text to its enumeration through LerCodigo.
    tot.cRegTrib = LerCodigo(leitor, u"cRegTrib", StrToRegTribISSQN);
}

void LerretTrib(TLeitor& leitor, TretTrib& ret) {
    ret.vRetPIS = LerCur(leitor, u"vRetPIS");
    ret.vRetCOFINS = LerCur(leitor, u"vRetCOFINS");
    ret.vRetCSLL = LerCur(leitor, u"vRetCSLL");
    ret.vBCIRRF = LerCur(leitor, u"vBCIRRF");
    ret.vIRRF = LerCur(leitor, u"vIRRF");
    ret.vBCRetPrev = LerCur(leitor, u"vBCRetPrev");
    ret.vRetPrev = LerCur(leitor, u"vRetPrev");
}

void LerTotal(TLeitor& leitor, TTotal& total, double versao) {
    if (!Presente(leitor, 1, u"total")) {
        return;
    }
    // The three sub-blocks are tested one by one, so a total with only ISSQNtot leaves ICMSTot and
    // retTrib as they were.
    if (Presente(leitor, 2, u"ICMSTot")) {
        LerICMSTot(leitor, total.ICMSTot);
    }
    if (Presente(leitor, 2, u"ISSQNtot")) {
        LerISSQNtot(leitor, total.ISSQNtot, versao);
    }
    if (Presente(leitor, 2, u"retTrib")) {
        LerretTrib(leitor, total.retTrib);
    }
}

void LerTransporta(TLeitor& leitor, TTransporta& transporta) {
    transporta.CNPJCPF = leitor.rCampoCNPJCPF();
    transporta.xNome = LerStr(leitor, u"xNome");
    transporta.IE = LerStr(leitor, u"IE");
    transporta.xEnder = LerStr(leitor, u"xEnder");
    transporta.xMun = LerStr(leitor, u"xMun");
    transporta.UF = LerStr(leitor, u"UF");
}

void LerretTransp(TLeitor& leitor, TretTransp& ret) {
    ret.vServ = LerCur(leitor, u"vServ");
    ret.vBCRet = LerCur(leitor, u"vBCRet");
    ret.pICMSRet = LerCur(leitor, u"pICMSRet");
    ret.vICMSRet = LerCur(leitor, u"vICMSRet");
    // CFOP is read with the tcEsp field type instead of the default one used for the other
    // strings.
    ret.CFOP = LerStr(leitor, u"CFOP", tcEsp);
    // Read as text and converted: a missing or non-numeric code fails the whole document.
    ret.cMunFG = LerInt(leitor, u"cMunFG", tcStr);
}

void LerVeiculo(TLeitor& leitor, TVeiculo& veiculo) {
    veiculo.placa = LerStr(leitor, u"placa");
    veiculo.UF = LerStr(leitor, u"UF");
    veiculo.RNTC = LerStr(leitor, u"RNTC");
}

void LerVol(TLeitor& leitor, TVolCollectionItem& vol) {
    vol.qVol = LerInt(leitor, u"qVol");
    vol.esp = LerStr(leitor, u"esp");
    vol.marca = LerStr(leitor, u"marca");
    vol.nVol = LerStr(leitor, u"nVol");
    // Both weights are read with tcDe3, the type asked for by the weight fields, unlike the plain
    // currency values.
    vol.pesoL = LerCur(leitor, u"pesoL", tcDe3);
    vol.pesoB = LerCur(leitor, u"pesoB", tcDe3);
    // The seals are a level-3 list inside each volume, so each vol item has its own Lacres.
    LerLista(leitor, 3, u"lacres", vol.Lacres,
             [&](TLacresCollectionItem& lacre) { lacre.nLacre = LerStr(leitor, u"nLacre"); });
}

void LerTransp(TLeitor& leitor, TTransp& transp) {
    if (!Presente(leitor, 1, u"transp")) {
        return;
    }
    // modFrete, vagao and balsa are read directly once transp is found, before any of its
    // sub-blocks is tested.
    transp.modFrete = LerCodigo(leitor, u"modFrete", StrTomodFrete);
    transp.vagao = LerStr(leitor, u"vagao");
    transp.balsa = LerStr(leitor, u"balsa");
    if (Presente(leitor, 2, u"transporta")) {
        LerTransporta(leitor, transp.Transporta);
    }
    if (Presente(leitor, 2, u"retTransp")) {
        LerretTransp(leitor, transp.retTransp);
    }
    if (Presente(leitor, 2, u"veicTransp")) {
        LerVeiculo(leitor, transp.veicTransp);
    }
    // Each trailer holds the same three tags as veicTransp and is read by the same LerVeiculo.
    LerLista(leitor, 2, u"reboque", transp.Reboque,
             [&](TreboqueCollectionItem& reboque) { LerVeiculo(leitor, reboque); });
    LerLista(leitor, 2, u"vol", transp.Vol, [&](TVolCollectionItem& vol) { LerVol(leitor, vol); });
}

// Bill and instalments are sought in the whole document once cobr is there.
void LerCobr(TLeitor& leitor, TCobr& cobr) {
    if (!Presente(leitor, 1, u"cobr")) {
        return;
    }
    // fat is tested on its own: a cobr with only dup elements leaves Fat as it was.
    if (Presente(leitor, 1, u"fat")) {
        cobr.Fat.nFat = LerStr(leitor, u"nFat");
        cobr.Fat.vOrig = LerCur(leitor, u"vOrig");
        cobr.Fat.vDesc = LerCur(leitor, u"vDesc");
        cobr.Fat.vLiq = LerCur(leitor, u"vLiq");
    }
    // The instalment list is read whether or not fat was found.
    LerLista(leitor, 1, u"dup", cobr.Dup, [&](TDupCollectionItem& dup) {
        dup.nDup = LerStr(leitor, u"nDup");
        dup.dVenc = LerData(leitor, u"dVenc");
        dup.vDup = LerCur(leitor, u"vDup");
    });
}

void LerPagamento(TLeitor& leitor, TpagCollectionItem& pag) {
    // indPag, tPag and tBand go through their own converters; xPag and vPag are read before the
    // card test, so every payment has them.
    pag.indPag = LerCodigo(leitor, u"indPag", StrToIndpag);
    pag.tPag = LerCodigo(leitor, u"tPag", StrToFormaPagamento);
    pag.xPag = LerStr(leitor, u"xPag");
    pag.vPag = LerCur(leitor, u"vPag");
    // Without a card element, tpIntegra, CNPJ, tBand and cAut are not set by this function.
    if (!Presente(leitor, 2, u"card")) {
        return;
    }
    pag.tpIntegra = LerCodigo(leitor, u"tpIntegra", StrTotpIntegra);
    pag.CNPJ = LerStr(leitor, u"CNPJ");
    pag.tBand = LerCodigo(leitor, u"tBand", StrToBandeiraCartao);
    pag.cAut = LerStr(leitor, u"cAut");
}

// Layouts before 3.00 carry no payments; from 4.00 each payment is a detPag inside pag.
void LerPag(TLeitor& leitor, TpagCollection& pag, double versao) {
    if (versao < 3.0) {
        return;
    }
    // Emptied before vTroco is read, so that a vTroco beyond the Currency range leaves no old payments.
    pag.Clear();
    // Example: versao 3.10 reads each payment from a pag element; versao 4.00 first reads vTroco
    // from pag, then each payment from a detPag.
    TNomeTag elemento = u"pag";
    if (versao >= 4.0) {
        if (Presente(leitor, 1, u"pag")) {
            // vTroco is read only when pag is present; otherwise it keeps the value it had after
            // Clear.
            pag.vTroco = LerCur(leitor, u"vTroco");
        }
        elemento = u"detPag";
    }
    LerLista(leitor, 1, elemento, pag, [&](TpagCollectionItem& item) { LerPagamento(leitor, item); });
}

} // namespace

void TNFeR::LerTotais() {
    // LerTotal and LerPag take the layout version from NFe.infNFe, so infNFe must already hold it
    // when LerTotais runs.
    LerTotal(Leitor, NFe.Total, NFe.infNFe.GetVersao());
    LerTransp(Leitor, NFe.Transp);
    LerCobr(Leitor, NFe.Cobr);
    LerPag(Leitor, NFe.pag, NFe.infNFe.GetVersao());
}

} // namespace nfe
