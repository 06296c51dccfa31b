/*
 * Reads the groups that follow the totals, from infIntermed through protNFe. Most readers first
 * find their element at level 1 with Presente, which makes it the scanner's current group, and
 * then read tags from that group. When the element is absent they return at once, so the TNFe
 * fields keep what they held before. The signature reader is the exception: it points the current
 * group back at the whole text. For this reason it runs after the groups read from found elements
 * and before infNFeSupl and protNFe, which find their own.
 */
#include "nfe/NFeReader.h"
#include "nfe/NFeReaderCampos.h"

#include <initializer_list>

namespace nfe {

namespace {

using enum TTipoCampo;

// Pairs a tag name with the text member it fills, so a group of plain text tags can be described
// as a table at the call site.
template <class Grupo> struct CampoTexto {
    // Named, since clang-format's versions space a member pointer's declarator differently.
    using Membro = String Grupo::*;
    TNomeTag nome;
    Membro campo;
};

// A group made only of text tags, read when present.
template <class Grupo>
void LerGrupoTextos(TLeitor& leitor, const TNomeTag& tag, Grupo& grupo,
                    std::initializer_list<CampoTexto<Grupo>> campos) {
    if (!Presente(leitor, 1, tag)) {
        return;
    }
    // Each tag is read from the group found above; a tag the document lacks writes empty text over
    // the member's earlier value.
    for (const auto& [nome, campo] : campos) {
        grupo.*campo = LerStr(leitor, nome);
    }
}

void LerInfAdic(TLeitor& leitor, TInfAdic& infAdic) {
    if (!Presente(leitor, 1, u"infAdic")) {
        return;
    }
    infAdic.infAdFisco = LerStr(leitor, u"infAdFisco");
    infAdic.infCpl = LerStr(leitor, u"infCpl");
    // The three lists sit at level 2 inside infAdic and are cleared only when infAdic is present.
    LerLista(leitor, 2, u"obsCont", infAdic.obsCont,
             [&](TobsContCollectionItem& item) { LerObservacao(leitor, item); });
    LerLista(leitor, 2, u"obsFisco", infAdic.obsFisco,
             [&](TobsFiscoCollectionItem& item) { LerObservacao(leitor, item); });
    // The process number is read as text and the two indicator codes through their lookup tables.
    LerLista(leitor, 2, u"procRef", infAdic.procRef, [&](TprocRefCollectionItem& item) {
        item.nProc = LerStr(leitor, u"nProc");
        item.indProc = LerCodigo(leitor, u"indProc", StrToindProc);
        item.tpAto = LerCodigo(leitor, u"tpAto", StrTotpAto);
    });
}

void LerCana(TLeitor& leitor, TCana& cana) {
    if (!Presente(leitor, 1, u"cana")) {
        return;
    }
    cana.safra = LerStr(leitor, u"safra");
    cana.ref = LerStr(leitor, u"ref");
    // Quantities are read as doubles with the ten-decimal default; the money values are read as
    // Currency with two decimals.
    cana.qTotMes = LerDbl(leitor, u"qTotMes");
    cana.qTotAnt = LerDbl(leitor, u"qTotAnt");
    cana.qTotGer = LerDbl(leitor, u"qTotGer");
    cana.vFor = LerCur(leitor, u"vFor");
    cana.vTotDed = LerCur(leitor, u"vTotDed");
    cana.vLiqFor = LerCur(leitor, u"vLiqFor");
    // One item is read per forDia element; its quantity is read with ten decimals.
    LerLista(leitor, 2, u"forDia", cana.fordia, [&](TForDiaCollectionItem& item) {
        // The day is converted from text, so a missing or empty attribute raises with the item appended.
        item.dia = leitor.rAtributo(u"dia").AsInteger();
        item.qtde = LerCur(leitor, u"qtde", tcDe10);
    });
    LerLista(leitor, 2, u"deduc", cana.deduc, [&](TDeducCollectionItem& item) {
        item.xDed = LerStr(leitor, u"xDed");
        item.vDed = LerCur(leitor, u"vDed");
    });
}

void LerInfRespTec(TLeitor& leitor, TinfRespTec& infRespTec) {
    if (!Presente(leitor, 1, u"infRespTec")) {
        return;
    }
    infRespTec.CNPJ = LerStr(leitor, u"CNPJ");
    infRespTec.xContato = LerStr(leitor, u"xContato");
    infRespTec.email = LerStr(leitor, u"email");
    infRespTec.fone = LerStr(leitor, u"fone");
    // idCSRT is read as an integer, so a missing tag gives 0.
    infRespTec.idCSRT = LerInt(leitor, u"idCSRT");
    infRespTec.hashCSRT = LerStr(leitor, u"hashCSRT");
}

// Always read, from the whole text: an unsigned document empties the four values.
void LerSignature(TLeitor& leitor, TSignature& signature) {
    // Without this, the lookups below would search only the last group found, such as infRespTec
    // or cana, and miss the signature.
    leitor.Grupo = leitor.Arquivo;
    // The URI is taken from the Reference attribute; the three tags below are read from the whole
    // text as well.
    signature.URI = leitor.rAtributo(u"Reference URI=").AsString();
    signature.DigestValue = LerStr(leitor, u"DigestValue");
    signature.SignatureValue = LerStr(leitor, u"SignatureValue");
    signature.X509Certificate = LerStr(leitor, u"X509Certificate");
}

void LerInfNFeSupl(TLeitor& leitor, TinfNFeSupl& infNFeSupl) {
    if (!Presente(leitor, 1, u"infNFeSupl")) {
        return;
    }
    // The text conversion unwraps one CDATA section; the delimiters of a second one go here, one each.
    infNFeSupl.qrCode = LerStr(leitor, u"qrCode");
    // Example: a stored "<![CDATA[<![CDATA[x]]>]]>" reads as "<![CDATA[x]]>", and the two
    // replacements leave "x".
    infNFeSupl.qrCode = rtl::StringReplace(infNFeSupl.qrCode, u"<![CDATA[", u"", rtl::ReplaceFlag::None);
    infNFeSupl.qrCode = rtl::StringReplace(infNFeSupl.qrCode, u"]]>", u"", rtl::ReplaceFlag::None);
    infNFeSupl.urlChave = LerStr(leitor, u"urlChave");
}

void LerProtNFe(TLeitor& leitor, TProcNFe& procNFe) {
    if (!Presente(leitor, 1, u"protNFe")) {
        return;
    }
    procNFe.tpAmb = LerCodigo(leitor, u"tpAmb", StrToTpAmb);
    procNFe.verAplic = LerStr(leitor, u"verAplic");
    procNFe.chNFe = LerStr(leitor, u"chNFe");
    // The receipt time is read as a date and time; cStat and cMsg read 0 when their tags are
    // missing.
    procNFe.dhRecbto = LerData(leitor, u"dhRecbto", tcDatHor);
    procNFe.nProt = LerStr(leitor, u"nProt");
    procNFe.digVal = LerStr(leitor, u"digVal");
    procNFe.cStat = LerInt(leitor, u"cStat");
    procNFe.xMotivo = LerStr(leitor, u"xMotivo");
    procNFe.cMsg = LerInt(leitor, u"cMsg");
    procNFe.xMsg = LerStr(leitor, u"xMsg");
}

} // namespace

// Each group is read only when present, except the signature.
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
