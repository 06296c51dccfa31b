/*
 * Reads the ide group and then its list of referenced documents. The choice of date tags and of
 * the later code fields depends on the layout version, so LerXml must store infNFe's versao before
 * it calls this reader. When ide is missing, nothing in NFe.Ide is written, not even the NFref
 * list.
 */
#include "nfe/NFeReader.h"
#include "nfe/NFeReaderCampos.h"

namespace nfe {

namespace {

using enum TTipoCampo;

void lerCamposIde(TLeitor& leitor, TIde& ide, const TInfNFe& infNFe) {
    ide.cUF = LerInt(leitor, u"cUF");
    ide.cNF = LerInt(leitor, u"cNF");
    // A missing tag and a written 0 both read as 0, and both are stored as -2.
    if (ide.cNF == 0) {
        ide.cNF = -2;
    }
    ide.natOp = LerStr(leitor, u"natOp");
    ide.indPag = LerCodigo(leitor, u"indPag", StrToIndpag);
    ide.modelo = LerInt(leitor, u"mod");
    ide.serie = LerInt(leitor, u"serie");
    ide.nNF = LerInt(leitor, u"nNF");
    // From version 3.0 the emission and exit times are single date-time tags. Before it they are a
    // separate date plus an exit hour. For example, 2.0 reads dEmi, dSaiEnt and hSaiEnt, while 4.0
    // reads dhEmi and dhSaiEnt.
    if (infNFe.GetVersao() >= 3.0) {
        ide.dEmi = LerData(leitor, u"dhEmi", tcDatHor);
        ide.dSaiEnt = LerData(leitor, u"dhSaiEnt", tcDatHor);
    }
    if (infNFe.GetVersao() < 3.0) {
        ide.dEmi = LerData(leitor, u"dEmi", tcDat);
        ide.dSaiEnt = LerData(leitor, u"dSaiEnt", tcDat);
        ide.hSaiEnt = LerData(leitor, u"hSaiEnt", tcHor);
    }
    ide.tpNF = LerCodigo(leitor, u"tpNF", StrToTpNF);
    if (infNFe.GetVersao() >= 3.0) {
        ide.idDest = LerCodigo(leitor, u"idDest", StrToDestinoOperacao);
    }
    ide.cMunFG = LerInt(leitor, u"cMunFG");
    ide.tpImp = LerCodigo(leitor, u"tpImp", StrToTpImp);
    ide.tpEmis = LerCodigo(leitor, u"tpEmis", StrToTpEmis);
    ide.cDV = LerInt(leitor, u"cDV");
    ide.tpAmb = LerCodigo(leitor, u"tpAmb", StrToTpAmb);
    ide.finNFe = LerCodigo(leitor, u"finNFe", StrToFinNFe);
    if (infNFe.GetVersao() >= 3.0) {
        ide.indFinal = LerCodigo(leitor, u"indFinal", StrToConsumidorFinal);
        ide.indPres = LerCodigo(leitor, u"indPres", StrToPresencaComprador);
    }
    // indIntermed is read only from version 4.0; idDest, indFinal and indPres are read from 3.0.
    if (infNFe.GetVersao() >= 4.0) {
        ide.indIntermed = LerCodigo(leitor, u"indIntermed", StrToIndIntermed);
    }
    ide.procEmi = LerCodigo(leitor, u"procEmi", StrToprocEmi);
    ide.verProc = LerStr(leitor, u"verProc");
    // dhCont is read for every version; a missing tag gives the zero date.
    ide.dhCont = LerData(leitor, u"dhCont", tcDatHor);
    ide.xJust = LerStr(leitor, u"xJust");
}

// Every tag is sought in the whole NFref element, so refNF and refNFP take its first cUF, mod, serie and nNF.
void lerNFref(TLeitor& leitor, TNFrefCollectionItem& item) {
    item.refNFe = LerStr(leitor, u"refNFe", tcEsp);
    item.refNFeSig = LerStr(leitor, u"refNFeSig", tcEsp);
    // refNF counts as present when its text is non-empty; the cUF, mod, serie and nNF then come
    // from the whole NFref element.
    if (!LerStr(leitor, u"refNF", tcEsp).empty()) {
        item.RefNF.cUF = LerInt(leitor, u"cUF");
        item.RefNF.AAMM = LerStr(leitor, u"AAMM", tcEsp);
        item.RefNF.CNPJ = LerStr(leitor, u"CNPJ", tcEsp);
        item.RefNF.modelo = LerInt(leitor, u"mod");
        item.RefNF.serie = LerInt(leitor, u"serie");
        item.RefNF.nNF = LerInt(leitor, u"nNF");
    }
    if (!LerStr(leitor, u"refNFP", tcEsp).empty()) {
        item.RefNFP.cUF = LerInt(leitor, u"cUF");
        item.RefNFP.AAMM = LerStr(leitor, u"AAMM", tcEsp);
        item.RefNFP.CNPJCPF = leitor.rCampoCNPJCPF();
        item.RefNFP.IE = LerStr(leitor, u"IE", tcEsp);
        item.RefNFP.modelo = LerStr(leitor, u"mod", tcInt);
        item.RefNFP.serie = LerInt(leitor, u"serie");
        item.RefNFP.nNF = LerInt(leitor, u"nNF");
    }
    item.refCTe = LerStr(leitor, u"refCTe", tcEsp);
    // The ECF model is looked up from the element's first mod, so in an element that also holds
    // refNF or refNFP it takes that document's model.
    item.RefECF.modelo = LerCodigo(leitor, u"mod", StrToECFModRef);
    item.RefECF.nECF = LerStr(leitor, u"nECF");
    item.RefECF.nCOO = LerStr(leitor, u"nCOO");
}

} // namespace

void TNFeR::LerIde() {
    if (!Presente(Leitor, 1, u"ide")) {
        return;
    }
    lerCamposIde(Leitor, NFe.Ide, NFe.infNFe);
    // Finds ide again, so the level-2 NFref lookups below run inside it.
    Leitor.Extrai(1, u"ide");

    // Each NFref element found inside ide appends one item and reads it.
    LerLista(Leitor, 2, u"NFref", NFe.Ide.NFref,
             [this](TNFrefCollectionItem& item) { lerNFref(Leitor, item); });
}

} // namespace nfe
