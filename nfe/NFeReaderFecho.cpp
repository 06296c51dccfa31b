#include "nfe/NFeReader.h"

#include <initializer_list>
#include <utility>

namespace nfe {

namespace {

String Texto(TLeitor& leitor, StringView tag) {
    return leitor.rCampo(TTipoCampo::tcStr, tag).AsString();
}

rtl::Currency Valor(TLeitor& leitor, TTipoCampo tipo, StringView tag) {
    return leitor.rCampo(tipo, tag).AsCurrency();
}

bool Presente(TLeitor& leitor, StringView tag) {
    return !leitor.rExtrai(1, tag).empty();
}

// Clears the list, then appends one item per element found at level 2 of the current level-1 group.
template <class Lista, class Preencher>
void LerLista(TLeitor& leitor, Lista& lista, StringView tag, Preencher preencher) {
    lista.Clear();
    for (int32_t i = 1; !leitor.rExtrai(2, tag, {}, i).empty(); ++i) {
        preencher(lista.New());
    }
}

// A group made only of text tags, read when present.
template <class Grupo>
void LerGrupoTextos(TLeitor& leitor, StringView tag, Grupo& grupo,
                    std::initializer_list<std::pair<StringView, String Grupo::*>> campos) {
    if (!Presente(leitor, tag)) {
        return;
    }
    for (const auto& [nome, campo] : campos) {
        grupo.*campo = Texto(leitor, nome);
    }
}

template <class Item> void LerObservacao(TLeitor& leitor, Item& item) {
    item.xCampo = leitor.rAtributo(u"xCampo").AsString();
    item.xTexto = Texto(leitor, u"xTexto");
}

void LerInfAdic(TLeitor& leitor, TInfAdic& infAdic) {
    if (!Presente(leitor, u"infAdic")) {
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

void LerCana(TLeitor& leitor, TCana& cana) {
    if (!Presente(leitor, u"cana")) {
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
    if (!Presente(leitor, u"infRespTec")) {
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
    if (!Presente(leitor, u"infNFeSupl")) {
        return;
    }
    // The text conversion unwraps one CDATA section; the delimiters of a second one go here, one each.
    infNFeSupl.qrCode = Texto(leitor, u"qrCode");
    infNFeSupl.qrCode = rtl::StringReplace(infNFeSupl.qrCode, u"<![CDATA[", u"", rtl::ReplaceFlag::None);
    infNFeSupl.qrCode = rtl::StringReplace(infNFeSupl.qrCode, u"]]>", u"", rtl::ReplaceFlag::None);
    infNFeSupl.urlChave = Texto(leitor, u"urlChave");
}

void LerProtNFe(TLeitor& leitor, TProcNFe& procNFe) {
    if (!Presente(leitor, u"protNFe")) {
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
    LerGrupoTextos(Leitor, u"infIntermed", NFe.infIntermed,
                   {{u"CNPJ", &TinfIntermed::CNPJ}, {u"idCadIntTran", &TinfIntermed::idCadIntTran}});
    LerInfAdic(Leitor, NFe.InfAdic);
    // Both layouts of the group are looked for; the tags a document lacks write empty text.
    LerGrupoTextos(Leitor, u"exporta", NFe.exporta,
                   {{u"UFEmbarq", &TExporta::UFembarq},
                    {u"xLocEmbarq", &TExporta::xLocEmbarq},
                    {u"UFSaidaPais", &TExporta::UFSaidaPais},
                    {u"xLocExporta", &TExporta::xLocExporta},
                    {u"xLocDespacho", &TExporta::xLocDespacho}});
    LerGrupoTextos(Leitor, u"compra", NFe.compra,
                   {{u"xNEmp", &TCompra::xNEmp}, {u"xPed", &TCompra::xPed}, {u"xCont", &TCompra::xCont}});
    LerCana(Leitor, NFe.cana);
    LerInfRespTec(Leitor, NFe.infRespTec);
    LerSignature(Leitor, NFe.signature);
    LerInfNFeSupl(Leitor, NFe.infNFeSupl);
    LerProtNFe(Leitor, NFe.procNFe);
}

} // namespace nfe
