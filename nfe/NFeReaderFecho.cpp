#include "nfe/NFeReader.h"

namespace nfe {

namespace {

String Texto(TLeitor& leitor, StringView tag) {
    return leitor.rCampo(TTipoCampo::tcStr, tag).AsString();
}

rtl::Currency Valor(TLeitor& leitor, TTipoCampo tipo, StringView tag) {
    return leitor.rCampo(tipo, tag).AsCurrency();
}

// Clears the list, then appends one item per element found at level 2 of the current level-1 group.
template <class Lista, class Preencher>
void LerLista(TLeitor& leitor, Lista& lista, StringView tag, Preencher preencher) {
    lista.Clear();
    for (int32_t i = 1; !leitor.rExtrai(2, tag, {}, i).empty(); ++i) {
        preencher(lista.New());
    }
}

void LerInfIntermed(TLeitor& leitor, TinfIntermed& infIntermed) {
    if (leitor.rExtrai(1, u"infIntermed").empty()) {
        return;
    }
    infIntermed.CNPJ = Texto(leitor, u"CNPJ");
    infIntermed.idCadIntTran = Texto(leitor, u"idCadIntTran");
}

template <class Item> void LerObservacao(TLeitor& leitor, Item& item) {
    item.xCampo = leitor.rAtributo(u"xCampo").AsString();
    item.xTexto = Texto(leitor, u"xTexto");
}

void LerInfAdic(TLeitor& leitor, TInfAdic& infAdic) {
    if (leitor.rExtrai(1, u"infAdic").empty()) {
        return;
    }
    infAdic.infAdFisco = Texto(leitor, u"infAdFisco");
    infAdic.infCpl = Texto(leitor, u"infCpl");
    LerLista(leitor, infAdic.obsCont, u"obsCont",
             [&](TobsContCollectionItem& item) { LerObservacao(leitor, item); });
    LerLista(leitor, infAdic.obsFisco, u"obsFisco",
             [&](TobsFiscoCollectionItem& item) { LerObservacao(leitor, item); });
    LerLista(leitor, infAdic.procRef, u"procRef", [&](TprocRefCollectionItem& item) {
        bool ok = false;
        item.nProc = Texto(leitor, u"nProc");
        item.indProc = StrToindProc(ok, Texto(leitor, u"indProc"));
        item.tpAto = StrTotpAto(ok, Texto(leitor, u"tpAto"));
    });
}

void LerExporta(TLeitor& leitor, TExporta& exporta) {
    if (leitor.rExtrai(1, u"exporta").empty()) {
        return;
    }
    // Both layouts of the group are looked for; the tags a document lacks write empty text.
    exporta.UFembarq = Texto(leitor, u"UFEmbarq");
    exporta.xLocEmbarq = Texto(leitor, u"xLocEmbarq");
    exporta.UFSaidaPais = Texto(leitor, u"UFSaidaPais");
    exporta.xLocExporta = Texto(leitor, u"xLocExporta");
    exporta.xLocDespacho = Texto(leitor, u"xLocDespacho");
}

void LerCompra(TLeitor& leitor, TCompra& compra) {
    if (leitor.rExtrai(1, u"compra").empty()) {
        return;
    }
    compra.xNEmp = Texto(leitor, u"xNEmp");
    compra.xPed = Texto(leitor, u"xPed");
    compra.xCont = Texto(leitor, u"xCont");
}

void LerCana(TLeitor& leitor, TCana& cana) {
    if (leitor.rExtrai(1, u"cana").empty()) {
        return;
    }
    cana.safra = Texto(leitor, u"safra");
    cana.ref = Texto(leitor, u"ref");
    cana.qTotMes = leitor.rCampo(TTipoCampo::tcDe10, u"qTotMes").AsDouble();
    cana.qTotAnt = leitor.rCampo(TTipoCampo::tcDe10, u"qTotAnt").AsDouble();
    cana.qTotGer = leitor.rCampo(TTipoCampo::tcDe10, u"qTotGer").AsDouble();
    cana.vFor = Valor(leitor, TTipoCampo::tcDe2, u"vFor");
    cana.vTotDed = Valor(leitor, TTipoCampo::tcDe2, u"vTotDed");
    cana.vLiqFor = Valor(leitor, TTipoCampo::tcDe2, u"vLiqFor");
    LerLista(leitor, cana.fordia, u"forDia", [&](TForDiaCollectionItem& item) {
        // The day is converted from text, so a missing or empty attribute raises with the item appended.
        item.dia = leitor.rAtributo(u"dia").AsInteger();
        item.qtde = Valor(leitor, TTipoCampo::tcDe10, u"qtde");
    });
    LerLista(leitor, cana.deduc, u"deduc", [&](TDeducCollectionItem& item) {
        item.xDed = Texto(leitor, u"xDed");
        item.vDed = Valor(leitor, TTipoCampo::tcDe2, u"vDed");
    });
}

void LerInfRespTec(TLeitor& leitor, TinfRespTec& infRespTec) {
    if (leitor.rExtrai(1, u"infRespTec").empty()) {
        return;
    }
    infRespTec.CNPJ = Texto(leitor, u"CNPJ");
    infRespTec.xContato = Texto(leitor, u"xContato");
    infRespTec.email = Texto(leitor, u"email");
    infRespTec.fone = Texto(leitor, u"fone");
    infRespTec.idCSRT = leitor.rCampo(TTipoCampo::tcInt, u"idCSRT").AsInteger();
    infRespTec.hashCSRT = Texto(leitor, u"hashCSRT");
}

// Always read, from the whole text: an unsigned document empties the four values.
void LerSignature(TLeitor& leitor, TSignature& signature) {
    leitor.Grupo = leitor.Arquivo;
    signature.URI = leitor.rAtributo(u"Reference URI=").AsString();
    signature.DigestValue = Texto(leitor, u"DigestValue");
    signature.SignatureValue = Texto(leitor, u"SignatureValue");
    signature.X509Certificate = Texto(leitor, u"X509Certificate");
}

void LerInfNFeSupl(TLeitor& leitor, TinfNFeSupl& infNFeSupl) {
    if (leitor.rExtrai(1, u"infNFeSupl").empty()) {
        return;
    }
    // The text conversion unwraps one CDATA section; the delimiters of a second one go here, one each.
    infNFeSupl.qrCode = Texto(leitor, u"qrCode");
    infNFeSupl.qrCode = rtl::StringReplace(infNFeSupl.qrCode, u"<![CDATA[", u"", rtl::ReplaceFlag::None);
    infNFeSupl.qrCode = rtl::StringReplace(infNFeSupl.qrCode, u"]]>", u"", rtl::ReplaceFlag::None);
    infNFeSupl.urlChave = Texto(leitor, u"urlChave");
}

void LerProtNFe(TLeitor& leitor, TProcNFe& procNFe) {
    if (leitor.rExtrai(1, u"protNFe").empty()) {
        return;
    }
    bool ok = false;
    procNFe.tpAmb = StrToTpAmb(ok, Texto(leitor, u"tpAmb"));
    procNFe.verAplic = Texto(leitor, u"verAplic");
    procNFe.chNFe = Texto(leitor, u"chNFe");
    procNFe.dhRecbto = leitor.rCampo(TTipoCampo::tcDatHor, u"dhRecbto").AsDateTime();
    procNFe.nProt = Texto(leitor, u"nProt");
    procNFe.digVal = Texto(leitor, u"digVal");
    procNFe.cStat = leitor.rCampo(TTipoCampo::tcInt, u"cStat").AsInteger();
    procNFe.xMotivo = Texto(leitor, u"xMotivo");
    procNFe.cMsg = leitor.rCampo(TTipoCampo::tcInt, u"cMsg").AsInteger();
    procNFe.xMsg = Texto(leitor, u"xMsg");
}

} // namespace

void TNFeR::LerFecho() {
    LerInfIntermed(Leitor, NFe.infIntermed);
    LerInfAdic(Leitor, NFe.InfAdic);
    LerExporta(Leitor, NFe.exporta);
    LerCompra(Leitor, NFe.compra);
    LerCana(Leitor, NFe.cana);
    LerInfRespTec(Leitor, NFe.infRespTec);
    LerSignature(Leitor, NFe.signature);
    LerInfNFeSupl(Leitor, NFe.infNFeSupl);
    LerProtNFe(Leitor, NFe.procNFe);
}

} // namespace nfe
