#include "nfe/NFeReader.h"

namespace nfe {

namespace {

String Texto(TLeitor& leitor, StringView tag) {
    return leitor.rCampo(TTipoCampo::tcStr, tag).AsString();
}

Currency Valor(TLeitor& leitor, StringView tag, TTipoCampo tipo = TTipoCampo::tcDe2) {
    return leitor.rCampo(tipo, tag).AsCurrency();
}

bool Presente(TLeitor& leitor, int32_t nivel, StringView tag, int32_t item = 1) {
    return !leitor.rExtrai(nivel, tag, {}, item).empty();
}

// Appends one item per element found, the first, second, ... until one is missing; the caller clears.
template <class Lista, class Ler>
void LerItensLista(TLeitor& leitor, int32_t nivel, StringView tag, Lista& lista, Ler ler) {
    for (int32_t i = 1; Presente(leitor, nivel, tag, i); ++i) {
        ler(lista.New());
    }
}

void LerICMSTot(TLeitor& leitor, TICMSTot& tot) {
    tot.vBC = Valor(leitor, u"vBC");
    tot.vICMS = Valor(leitor, u"vICMS");
    tot.vICMSDeson = Valor(leitor, u"vICMSDeson");
    tot.vFCPUFDest = Valor(leitor, u"vFCPUFDest");
    tot.vICMSUFDest = Valor(leitor, u"vICMSUFDest");
    tot.vICMSUFRemet = Valor(leitor, u"vICMSUFRemet");
    tot.vFCP = Valor(leitor, u"vFCP");
    tot.vBCST = Valor(leitor, u"vBCST");
    tot.vST = Valor(leitor, u"vST");
    tot.vFCPST = Valor(leitor, u"vFCPST");
    tot.vFCPSTRet = Valor(leitor, u"vFCPSTRet");
    tot.qBCMono = Valor(leitor, u"qBCMono");
    tot.vICMSMono = Valor(leitor, u"vICMSMono");
    tot.qBCMonoReten = Valor(leitor, u"qBCMonoReten");
    tot.vICMSMonoReten = Valor(leitor, u"vICMSMonoReten");
    tot.qBCMonoRet = Valor(leitor, u"qBCMonoRet");
    tot.vICMSMonoRet = Valor(leitor, u"vICMSMonoRet");
    tot.vProd = Valor(leitor, u"vProd");
    tot.vFrete = Valor(leitor, u"vFrete");
    tot.vSeg = Valor(leitor, u"vSeg");
    tot.vDesc = Valor(leitor, u"vDesc");
    tot.vII = Valor(leitor, u"vII");
    tot.vIPI = Valor(leitor, u"vIPI");
    tot.vIPIDevol = Valor(leitor, u"vIPIDevol");
    tot.vPIS = Valor(leitor, u"vPIS");
    tot.vCOFINS = Valor(leitor, u"vCOFINS");
    tot.vOutro = Valor(leitor, u"vOutro");
    tot.vNF = Valor(leitor, u"vNF");
    tot.vTotTrib = Valor(leitor, u"vTotTrib");
}

void LerISSQNtot(TLeitor& leitor, TISSQNtot& tot, double versao) {
    tot.vServ = Valor(leitor, u"vServ");
    tot.vBC = Valor(leitor, u"vBC");
    tot.vISS = Valor(leitor, u"vISS");
    tot.vPIS = Valor(leitor, u"vPIS");
    tot.vCOFINS = Valor(leitor, u"vCOFINS");
    if (versao < 3.0) {
        return;
    }
    bool ok = false;
    tot.dCompet = leitor.rCampo(TTipoCampo::tcDat, u"dCompet").AsDateTime();
    tot.vDeducao = Valor(leitor, u"vDeducao");
    tot.vOutro = Valor(leitor, u"vOutro");
    tot.vDescIncond = Valor(leitor, u"vDescIncond");
    tot.vDescCond = Valor(leitor, u"vDescCond");
    tot.vISSRet = Valor(leitor, u"vISSRet");
    tot.cRegTrib = StrToRegTribISSQN(ok, Texto(leitor, u"cRegTrib"));
}

void LerretTrib(TLeitor& leitor, TretTrib& ret) {
    ret.vRetPIS = Valor(leitor, u"vRetPIS");
    ret.vRetCOFINS = Valor(leitor, u"vRetCOFINS");
    ret.vRetCSLL = Valor(leitor, u"vRetCSLL");
    ret.vBCIRRF = Valor(leitor, u"vBCIRRF");
    ret.vIRRF = Valor(leitor, u"vIRRF");
    ret.vBCRetPrev = Valor(leitor, u"vBCRetPrev");
    ret.vRetPrev = Valor(leitor, u"vRetPrev");
}

void LerTotal(TLeitor& leitor, TTotal& total, double versao) {
    if (!Presente(leitor, 1, u"total")) {
        return;
    }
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
    transporta.xNome = Texto(leitor, u"xNome");
    transporta.IE = Texto(leitor, u"IE");
    transporta.xEnder = Texto(leitor, u"xEnder");
    transporta.xMun = Texto(leitor, u"xMun");
    transporta.UF = Texto(leitor, u"UF");
}

void LerretTransp(TLeitor& leitor, TretTransp& ret) {
    ret.vServ = Valor(leitor, u"vServ");
    ret.vBCRet = Valor(leitor, u"vBCRet");
    ret.pICMSRet = Valor(leitor, u"pICMSRet");
    ret.vICMSRet = Valor(leitor, u"vICMSRet");
    ret.CFOP = leitor.rCampo(TTipoCampo::tcEsp, u"CFOP").AsString();
    // Read as text and converted: a missing or non-numeric code fails the whole document.
    ret.cMunFG = leitor.rCampo(TTipoCampo::tcStr, u"cMunFG").AsInteger();
}

void LerVeiculo(TLeitor& leitor, TVeiculo& veiculo) {
    veiculo.placa = Texto(leitor, u"placa");
    veiculo.UF = Texto(leitor, u"UF");
    veiculo.RNTC = Texto(leitor, u"RNTC");
}

void LerVol(TLeitor& leitor, TVolCollectionItem& vol) {
    vol.qVol = leitor.rCampo(TTipoCampo::tcInt, u"qVol").AsInteger();
    vol.esp = Texto(leitor, u"esp");
    vol.marca = Texto(leitor, u"marca");
    vol.nVol = Texto(leitor, u"nVol");
    vol.pesoL = Valor(leitor, u"pesoL", TTipoCampo::tcDe3);
    vol.pesoB = Valor(leitor, u"pesoB", TTipoCampo::tcDe3);
    vol.Lacres.Clear();
    LerItensLista(leitor, 3, u"lacres", vol.Lacres,
                  [&](TLacresCollectionItem& lacre) { lacre.nLacre = Texto(leitor, u"nLacre"); });
}

void LerTransp(TLeitor& leitor, TTransp& transp) {
    if (!Presente(leitor, 1, u"transp")) {
        return;
    }
    bool ok = false;
    transp.modFrete = StrTomodFrete(ok, Texto(leitor, u"modFrete"));
    transp.vagao = Texto(leitor, u"vagao");
    transp.balsa = Texto(leitor, u"balsa");
    if (Presente(leitor, 2, u"transporta")) {
        LerTransporta(leitor, transp.Transporta);
    }
    if (Presente(leitor, 2, u"retTransp")) {
        LerretTransp(leitor, transp.retTransp);
    }
    if (Presente(leitor, 2, u"veicTransp")) {
        LerVeiculo(leitor, transp.veicTransp);
    }
    transp.Reboque.Clear();
    LerItensLista(leitor, 2, u"reboque", transp.Reboque,
                  [&](TreboqueCollectionItem& reboque) { LerVeiculo(leitor, reboque); });
    transp.Vol.Clear();
    LerItensLista(leitor, 2, u"vol", transp.Vol, [&](TVolCollectionItem& vol) { LerVol(leitor, vol); });
}

// Bill and instalments are sought in the whole document once cobr is there.
void LerCobr(TLeitor& leitor, TCobr& cobr) {
    if (!Presente(leitor, 1, u"cobr")) {
        return;
    }
    if (Presente(leitor, 1, u"fat")) {
        cobr.Fat.nFat = Texto(leitor, u"nFat");
        cobr.Fat.vOrig = Valor(leitor, u"vOrig");
        cobr.Fat.vDesc = Valor(leitor, u"vDesc");
        cobr.Fat.vLiq = Valor(leitor, u"vLiq");
    }
    cobr.Dup.Clear();
    LerItensLista(leitor, 1, u"dup", cobr.Dup, [&](TDupCollectionItem& dup) {
        dup.nDup = Texto(leitor, u"nDup");
        dup.dVenc = leitor.rCampo(TTipoCampo::tcDat, u"dVenc").AsDateTime();
        dup.vDup = Valor(leitor, u"vDup");
    });
}

void LerPagamento(TLeitor& leitor, TpagCollectionItem& pag) {
    bool ok = false;
    pag.indPag = StrToIndpag(ok, Texto(leitor, u"indPag"));
    pag.tPag = StrToFormaPagamento(ok, Texto(leitor, u"tPag"));
    pag.xPag = Texto(leitor, u"xPag");
    pag.vPag = Valor(leitor, u"vPag");
    if (!Presente(leitor, 2, u"card")) {
        return;
    }
    pag.tpIntegra = StrTotpIntegra(ok, Texto(leitor, u"tpIntegra"));
    pag.CNPJ = Texto(leitor, u"CNPJ");
    pag.tBand = StrToBandeiraCartao(ok, Texto(leitor, u"tBand"));
    pag.cAut = Texto(leitor, u"cAut");
}

// Layouts before 3.00 carry no payments; from 4.00 each payment is a detPag inside pag.
void LerPag(TLeitor& leitor, TpagCollection& pag, double versao) {
    if (versao < 3.0) {
        return;
    }
    pag.Clear();
    StringView elemento = u"pag";
    if (versao >= 4.0) {
        if (Presente(leitor, 1, u"pag")) {
            pag.vTroco = Valor(leitor, u"vTroco");
        }
        elemento = u"detPag";
    }
    LerItensLista(leitor, 1, elemento, pag, [&](TpagCollectionItem& item) { LerPagamento(leitor, item); });
}

} // namespace

void TNFeR::LerTotais() {
    LerTotal(Leitor, NFe.Total, NFe.infNFe.GetVersao());
    LerTransp(Leitor, NFe.Transp);
    LerCobr(Leitor, NFe.Cobr);
    LerPag(Leitor, NFe.pag, NFe.infNFe.GetVersao());
}

} // namespace nfe
