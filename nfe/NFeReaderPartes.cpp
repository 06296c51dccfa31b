#include "nfe/NFeReader.h"

namespace nfe {

namespace {

String Texto(TLeitor& leitor, StringView tag) {
    return leitor.rCampo(TTipoCampo::tcStr, tag).AsString();
}

int32_t Inteiro(TLeitor& leitor, StringView tag) {
    return leitor.rCampo(TTipoCampo::tcInt, tag).AsInteger();
}

bool Presente(TLeitor& leitor, int32_t nivel, StringView tag, int32_t item = 1) {
    return !leitor.rExtrai(nivel, tag, {}, item).empty();
}

void LerEmit(TLeitor& leitor, TEmit& emit) {
    bool ok = false;
    emit.CNPJCPF = leitor.rCampoCNPJCPF();
    emit.xNome = Texto(leitor, u"xNome");
    emit.xFant = Texto(leitor, u"xFant");
    emit.IE = Texto(leitor, u"IE");
    emit.IEST = Texto(leitor, u"IEST");
    emit.IM = Texto(leitor, u"IM");
    emit.CNAE = Texto(leitor, u"CNAE");
    emit.CRT = StrToCRT(ok, Texto(leitor, u"CRT"));
}

// Issuer and recipient addresses fall back to Brazil when the country is not given.
void LerEndereco(TLeitor& leitor, TEndereco& ender) {
    ender.xLgr = Texto(leitor, u"xLgr");
    ender.nro = Texto(leitor, u"nro");
    ender.xCpl = Texto(leitor, u"xCpl");
    ender.xBairro = Texto(leitor, u"xBairro");
    ender.cMun = Inteiro(leitor, u"cMun");
    ender.xMun = Texto(leitor, u"xMun");
    ender.UF = Texto(leitor, u"UF");
    ender.CEP = Inteiro(leitor, u"CEP");
    ender.cPais = Inteiro(leitor, u"cPais");
    if (ender.cPais == 0) {
        ender.cPais = 1058;
    }
    ender.xPais = Texto(leitor, u"xPais");
    if (ender.xPais.empty()) {
        ender.xPais = u"BRASIL";
    }
    ender.fone = Texto(leitor, u"fone");
}

void LerAvulsa(TLeitor& leitor, TAvulsa& avulsa) {
    avulsa.CNPJ = Texto(leitor, u"CNPJ");
    avulsa.xOrgao = Texto(leitor, u"xOrgao");
    avulsa.matr = Texto(leitor, u"matr");
    avulsa.xAgente = Texto(leitor, u"xAgente");
    avulsa.fone = Texto(leitor, u"fone");
    avulsa.UF = Texto(leitor, u"UF");
    avulsa.nDAR = Texto(leitor, u"nDAR");
    avulsa.dEmi = leitor.rCampo(TTipoCampo::tcDat, u"dEmi").AsDateTime();
    avulsa.vDAR = leitor.rCampo(TTipoCampo::tcDe2, u"vDAR").AsCurrency();
    avulsa.repEmi = Texto(leitor, u"repEmi");
    avulsa.dPag = leitor.rCampo(TTipoCampo::tcDat, u"dPag").AsDateTime();
}

void LerDest(TLeitor& leitor, TDest& dest, double versao) {
    bool ok = false;
    dest.CNPJCPF = leitor.rCampoCNPJCPF();
    if (versao >= 3.0) {
        dest.idEstrangeiro = Texto(leitor, u"idEstrangeiro");
    }
    dest.xNome = Texto(leitor, u"xNome");
    if (versao >= 3.0) {
        dest.indIEDest = StrToindIEDest(ok, Texto(leitor, u"indIEDest"));
    }
    dest.IE = Texto(leitor, u"IE");
    dest.ISUF = Texto(leitor, u"ISUF");
    if (versao >= 3.0) {
        dest.IM = Texto(leitor, u"IM");
    }
    dest.Email = Texto(leitor, u"email");
}

// Pick-up and delivery places keep a missing country as it is.
void LerLocal(TLeitor& leitor, TLocal& local) {
    local.CNPJCPF = leitor.rCampoCNPJCPF();
    local.xNome = Texto(leitor, u"xNome");
    local.xLgr = Texto(leitor, u"xLgr");
    local.nro = Texto(leitor, u"nro");
    local.xCpl = Texto(leitor, u"xCpl");
    local.xBairro = Texto(leitor, u"xBairro");
    local.cMun = Inteiro(leitor, u"cMun");
    local.xMun = Texto(leitor, u"xMun");
    local.UF = Texto(leitor, u"UF");
    local.CEP = Inteiro(leitor, u"CEP");
    local.cPais = Inteiro(leitor, u"cPais");
    local.xPais = Texto(leitor, u"xPais");
    local.fone = Texto(leitor, u"fone");
    local.Email = Texto(leitor, u"email");
    local.IE = Texto(leitor, u"IE");
}

} // namespace

void TNFeR::LerPartes() {
    if (Presente(Leitor, 1, u"emit")) {
        LerEmit(Leitor, NFe.Emit);
    }
    if (Presente(Leitor, 1, u"emit") && Presente(Leitor, 2, u"enderEmit")) {
        LerEndereco(Leitor, NFe.Emit.EnderEmit);
    }
    if (Presente(Leitor, 1, u"avulsa")) {
        LerAvulsa(Leitor, NFe.Avulsa);
    }
    if (Presente(Leitor, 1, u"dest")) {
        LerDest(Leitor, NFe.Dest, NFe.infNFe.GetVersao());
    } else {
        NFe.Dest.indIEDest = TindIEDest::inNaoContribuinte;
    }
    if (Presente(Leitor, 1, u"dest") && Presente(Leitor, 2, u"enderDest")) {
        LerEndereco(Leitor, NFe.Dest.EnderDest);
    }
    if (Presente(Leitor, 1, u"retirada")) {
        LerLocal(Leitor, NFe.Retirada);
    }
    if (Presente(Leitor, 1, u"entrega")) {
        LerLocal(Leitor, NFe.Entrega);
    }
    // Searched in the whole document, and emptied for every document.
    NFe.autXML.Clear();
    for (int32_t i = 1; Presente(Leitor, 1, u"autXML", i); ++i) {
        NFe.autXML.New().CNPJCPF = Leitor.rCampoCNPJCPF();
    }
}

} // namespace nfe
