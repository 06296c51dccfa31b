#include "nfe/NFeReader.h"

namespace nfe {

namespace {

using enum TTipoCampo;

int32_t lerInt(TLeitor& leitor, StringView tag) {
    return leitor.rCampo(tcInt, tag).AsInteger();
}
String lerStr(TLeitor& leitor, StringView tag, TTipoCampo tipo = tcStr) {
    return leitor.rCampo(tipo, tag).AsString();
}
rtl::TDateTime lerData(TLeitor& leitor, StringView tag, TTipoCampo tipo) {
    return leitor.rCampo(tipo, tag).AsDateTime();
}

// The lookups' found flag is never looked at: an unknown code takes the table's first value.
template <class E> E lerCodigo(TLeitor& leitor, StringView tag, E (*strTo)(bool&, StringView)) {
    bool ok = false;
    return strTo(ok, lerStr(leitor, tag));
}

void lerCamposIde(TLeitor& leitor, TIde& ide, const TInfNFe& infNFe) {
    ide.cUF = lerInt(leitor, u"cUF");
    ide.cNF = lerInt(leitor, u"cNF");
    if (ide.cNF == 0) {
        ide.cNF = -2;
    }
    ide.natOp = lerStr(leitor, u"natOp");
    ide.indPag = lerCodigo(leitor, u"indPag", StrToIndpag);
    ide.modelo = lerInt(leitor, u"mod");
    ide.serie = lerInt(leitor, u"serie");
    ide.nNF = lerInt(leitor, u"nNF");
    if (infNFe.GetVersao() >= 3.0) {
        ide.dEmi = lerData(leitor, u"dhEmi", tcDatHor);
        ide.dSaiEnt = lerData(leitor, u"dhSaiEnt", tcDatHor);
    }
    if (infNFe.GetVersao() < 3.0) {
        ide.dEmi = lerData(leitor, u"dEmi", tcDat);
        ide.dSaiEnt = lerData(leitor, u"dSaiEnt", tcDat);
        ide.hSaiEnt = lerData(leitor, u"hSaiEnt", tcHor);
    }
    ide.tpNF = lerCodigo(leitor, u"tpNF", StrToTpNF);
    if (infNFe.GetVersao() >= 3.0) {
        ide.idDest = lerCodigo(leitor, u"idDest", StrToDestinoOperacao);
    }
    ide.cMunFG = lerInt(leitor, u"cMunFG");
    ide.tpImp = lerCodigo(leitor, u"tpImp", StrToTpImp);
    ide.tpEmis = lerCodigo(leitor, u"tpEmis", StrToTpEmis);
    ide.cDV = lerInt(leitor, u"cDV");
    ide.tpAmb = lerCodigo(leitor, u"tpAmb", StrToTpAmb);
    ide.finNFe = lerCodigo(leitor, u"finNFe", StrToFinNFe);
    if (infNFe.GetVersao() >= 3.0) {
        ide.indFinal = lerCodigo(leitor, u"indFinal", StrToConsumidorFinal);
        ide.indPres = lerCodigo(leitor, u"indPres", StrToPresencaComprador);
    }
    if (infNFe.GetVersao() >= 4.0) {
        ide.indIntermed = lerCodigo(leitor, u"indIntermed", StrToIndIntermed);
    }
    ide.procEmi = lerCodigo(leitor, u"procEmi", StrToprocEmi);
    ide.verProc = lerStr(leitor, u"verProc");
    ide.dhCont = lerData(leitor, u"dhCont", tcDatHor);
    ide.xJust = lerStr(leitor, u"xJust");
}

// Every tag is sought in the whole NFref element, so refNF and refNFP take its first cUF, mod, serie and nNF.
void lerNFref(TLeitor& leitor, TNFrefCollectionItem& item) {
    item.refNFe = lerStr(leitor, u"refNFe", tcEsp);
    item.refNFeSig = lerStr(leitor, u"refNFeSig", tcEsp);
    if (!lerStr(leitor, u"refNF", tcEsp).empty()) {
        item.RefNF.cUF = lerInt(leitor, u"cUF");
        item.RefNF.AAMM = lerStr(leitor, u"AAMM", tcEsp);
        item.RefNF.CNPJ = lerStr(leitor, u"CNPJ", tcEsp);
        item.RefNF.modelo = lerInt(leitor, u"mod");
        item.RefNF.serie = lerInt(leitor, u"serie");
        item.RefNF.nNF = lerInt(leitor, u"nNF");
    }
    if (!lerStr(leitor, u"refNFP", tcEsp).empty()) {
        item.RefNFP.cUF = lerInt(leitor, u"cUF");
        item.RefNFP.AAMM = lerStr(leitor, u"AAMM", tcEsp);
        item.RefNFP.CNPJCPF = leitor.rCampoCNPJCPF();
        item.RefNFP.IE = lerStr(leitor, u"IE", tcEsp);
        item.RefNFP.modelo = leitor.rCampo(tcInt, u"mod").AsString();
        item.RefNFP.serie = lerInt(leitor, u"serie");
        item.RefNFP.nNF = lerInt(leitor, u"nNF");
    }
    item.refCTe = lerStr(leitor, u"refCTe", tcEsp);
    item.RefECF.modelo = lerCodigo(leitor, u"mod", StrToECFModRef);
    item.RefECF.nECF = lerStr(leitor, u"nECF");
    item.RefECF.nCOO = lerStr(leitor, u"nCOO");
}

} // namespace

void TNFeR::LerIde() {
    if (Leitor.rExtrai(1, u"ide").empty()) {
        return;
    }
    lerCamposIde(Leitor, NFe.Ide, NFe.infNFe);
    Leitor.rExtrai(1, u"ide");

    TNFrefCollection& lista = NFe.Ide.NFref;
    lista.Clear();
    for (int32_t i = 0; !Leitor.rExtrai(2, u"NFref", u"", i + 1).empty(); ++i) {
        lista.New();
        lerNFref(Leitor, lista.Items(i));
    }
}

} // namespace nfe
