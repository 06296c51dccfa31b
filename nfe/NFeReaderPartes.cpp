/*
 * Fills NFe with the issuer and its address, the avulsa block, the recipient and its address, the
 * pick-up and delivery places and the autXML list, all read from Leitor. Each block is read only
 * when Presente finds its tag, so an absent block leaves its fields as they were, except that a
 * missing dest sets indIEDest. Each helper reads its tags in a fixed sequence through LerStr,
 * LerInt, LerData and LerCodigo. CNPJ or CPF comes from the reader's rCampoCNPJCPF rather than
 * from a tag name. The layout version in infNFe decides which recipient tags exist.
 */
#include "nfe/NFeReader.h"
#include "nfe/NFeReaderCampos.h"

namespace nfe {

namespace {

void LerEmit(TLeitor& leitor, TEmit& emit) {
    // The CNPJ or CPF is taken from the reader itself, not by a tag name, so the issuer's
    // identifier is read the same way as dest, the places and each autXML item.
    emit.CNPJCPF = leitor.rCampoCNPJCPF();
    emit.xNome = LerStr(leitor, u"xNome");
    emit.xFant = LerStr(leitor, u"xFant");
    emit.IE = LerStr(leitor, u"IE");
    emit.IEST = LerStr(leitor, u"IEST");
    emit.IM = LerStr(leitor, u"IM");
    emit.CNAE = LerStr(leitor, u"CNAE");
    // LerCodigo turns the CRT text into its enumeration through StrToCRT.
    emit.CRT = LerCodigo(leitor, u"CRT", StrToCRT);
}

// The eleven tags that addresses and places share, in their order. None of them can raise, so the
// address fix-ups may come after all of them.
template <class Endereco> void LerLogradouro(TLeitor& leitor, Endereco& ender) {
    ender.xLgr = LerStr(leitor, u"xLgr");
    ender.nro = LerStr(leitor, u"nro");
    ender.xCpl = LerStr(leitor, u"xCpl");
    ender.xBairro = LerStr(leitor, u"xBairro");
    ender.cMun = LerInt(leitor, u"cMun");
    ender.xMun = LerStr(leitor, u"xMun");
    ender.UF = LerStr(leitor, u"UF");
    ender.CEP = LerInt(leitor, u"CEP");
    ender.cPais = LerInt(leitor, u"cPais");
    ender.xPais = LerStr(leitor, u"xPais");
    ender.fone = LerStr(leitor, u"fone");
}

// Issuer and recipient addresses fall back to Brazil when the country is not given.
void LerEndereco(TLeitor& leitor, TEndereco& ender) {
    LerLogradouro(leitor, ender);
    // The two fall-backs are independent: a cPais of 1600 with an empty xPais keeps 1600 but still
    // gets the name BRASIL.
    if (ender.cPais == 0) {
        ender.cPais = 1058;
    }
    if (ender.xPais.empty()) {
        ender.xPais = u"BRASIL";
    }
}

void LerAvulsa(TLeitor& leitor, TAvulsa& avulsa) {
    avulsa.CNPJ = LerStr(leitor, u"CNPJ");
    avulsa.xOrgao = LerStr(leitor, u"xOrgao");
    avulsa.matr = LerStr(leitor, u"matr");
    avulsa.xAgente = LerStr(leitor, u"xAgente");
    avulsa.fone = LerStr(leitor, u"fone");
    avulsa.UF = LerStr(leitor, u"UF");
    avulsa.nDAR = LerStr(leitor, u"nDAR");
    avulsa.dEmi = LerData(leitor, u"dEmi");
    avulsa.vDAR = LerCur(leitor, u"vDAR");
    avulsa.repEmi = LerStr(leitor, u"repEmi");
    avulsa.dPag = LerData(leitor, u"dPag");
}

// Layouts below 3.0 have no idEstrangeiro, indIEDest or IM; with versao 2.0 those fields are not
// touched and keep their earlier values.
void LerDest(TLeitor& leitor, TDest& dest, double versao) {
    dest.CNPJCPF = leitor.rCampoCNPJCPF();
    if (versao >= 3.0) {
        dest.idEstrangeiro = LerStr(leitor, u"idEstrangeiro");
    }
    dest.xNome = LerStr(leitor, u"xNome");
    if (versao >= 3.0) {
        dest.indIEDest = LerCodigo(leitor, u"indIEDest", StrToindIEDest);
    }
    dest.IE = LerStr(leitor, u"IE");
    dest.ISUF = LerStr(leitor, u"ISUF");
    if (versao >= 3.0) {
        dest.IM = LerStr(leitor, u"IM");
    }
    // The tag name is the lower-case "email", although the field is Email.
    dest.Email = LerStr(leitor, u"email");
}

// Pick-up and delivery places keep a missing country as it is.
void LerLocal(TLeitor& leitor, TLocal& local) {
    local.CNPJCPF = leitor.rCampoCNPJCPF();
    local.xNome = LerStr(leitor, u"xNome");
    LerLogradouro(leitor, local);
    local.Email = LerStr(leitor, u"email");
    local.IE = LerStr(leitor, u"IE");
}

} // namespace

void TNFeR::LerPartes() {
    if (Presente(Leitor, 1, u"emit")) {
        LerEmit(Leitor, NFe.Emit);
    }
    // enderEmit counts only when emit is present too; without emit, EnderEmit is not touched and
    // gets no Brazil fall-back.
    if (Presente(Leitor, 1, u"emit") && Presente(Leitor, 2, u"enderEmit")) {
        LerEndereco(Leitor, NFe.Emit.EnderEmit);
    }
    if (Presente(Leitor, 1, u"avulsa")) {
        LerAvulsa(Leitor, NFe.Avulsa);
    }
    if (Presente(Leitor, 1, u"dest")) {
        LerDest(Leitor, NFe.Dest, NFe.infNFe.GetVersao());
    } else {
        // Without a dest block the recipient counts as a non-contributor; every other Dest field
        // is left as it was.
        NFe.Dest.indIEDest = TindIEDest::inNaoContribuinte;
    }
    if (Presente(Leitor, 1, u"dest") && Presente(Leitor, 2, u"enderDest")) {
        LerEndereco(Leitor, NFe.Dest.EnderDest);
    }
    if (Presente(Leitor, 1, u"retirada")) {
        // Retirada and Entrega share LerLocal, so, unlike the two addresses, neither gets the
        // Brazil fall-back.
        LerLocal(Leitor, NFe.Retirada);
    }
    if (Presente(Leitor, 1, u"entrega")) {
        LerLocal(Leitor, NFe.Entrega);
    }
    // Searched in the whole document, and emptied for every document.
    LerLista(Leitor, 1, u"autXML", NFe.autXML,
             [this](TautXMLCollectionItem& item) { item.CNPJCPF = Leitor.rCampoCNPJCPF(); });
}

} // namespace nfe
