#include "nfe/NFeReader.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace nfe {

namespace {

using rtl::Currency;
using enum TTipoCampo;

// The items text as the loop sees it: what is left of the text before the removed items (head_) followed
// by the untouched rest of the original (tail_). Removing an item appends the gap before it to the head
// and moves the tail on, so n items cost one pass over the text instead of n copies and re-scans.
class TextoItens {
public:
    explicit TextoItens(String texto) : original_(std::move(texto)), tail_(original_) {}
    TextoItens(const TextoItens&) = delete;
    TextoItens& operator=(const TextoItens&) = delete;

    // The next item: from the first "<det nItem=" through the end of the first "</det>"; empty when
    // these do not make one (an item without its end, or a stray "</det>" before it).
    String ItemAtual() {
        const auto ini = Find(kInicioItem, checkedInicio_);
        const auto fim = Find(kFimItem, checkedFim_);
        if (!ini || !fim || *fim + kFimItem.size() <= *ini) {
            return {};
        }
        inicioAtual_ = *ini;
        return Copy(*ini, *fim + kFimItem.size() - *ini);
    }

    // Takes out the item that ItemAtual gave, the first occurrence of its text.
    void RemoverAtual(size_t tamanho) { Remove(inicioAtual_, tamanho); }

private:
    static constexpr StringView kInicioItem = u"<det nItem=";
    static constexpr StringView kFimItem = u"</det>";

    // 0-based position of the first occurrence in head_ + tail_; checked: no occurrence starts in the
    // head before it.
    std::optional<size_t> Find(StringView sub, size_t& checked) {
        const size_t n = sub.size();
        if (const size_t p = head_.find(sub, std::min(checked, head_.size())); p != String::npos) {
            return p;
        }
        const size_t joinStart = head_.size() >= n ? head_.size() - n + 1 : 0;
        checked = joinStart;
        String joint = head_.substr(joinStart);
        joint.append(tail_.substr(0, n - 1));
        if (const size_t p = joint.find(sub); p != String::npos) {
            return joinStart + p;
        }
        if (const size_t p = tail_.find(sub); p != StringView::npos) {
            return head_.size() + p;
        }
        return std::nullopt;
    }

    String Copy(size_t start, size_t count) const {
        if (start >= head_.size()) {
            return String(tail_.substr(start - head_.size(), count));
        }
        String r = head_.substr(start, count);
        r.append(tail_.substr(0, count - r.size()));
        return r;
    }

    void Remove(size_t start, size_t count) {
        const size_t headSize = head_.size();
        if (start >= headSize) {
            head_.append(tail_.substr(0, start - headSize));
            tail_.remove_prefix(std::min(tail_.size(), start - headSize + count));
            return;
        }
        const size_t endInHead = std::min(headSize, start + count);
        head_.erase(start, endInHead - start);
        tail_.remove_prefix(std::min(tail_.size(), start + count - endInHead));
        // The text around the cut changed: search the head again from just before it.
        const size_t redo = start >= kInicioItem.size() ? start - kInicioItem.size() : 0;
        checkedInicio_ = std::min(checkedInicio_, redo);
        checkedFim_ = std::min(checkedFim_, redo);
    }

    String original_;
    String head_;
    StringView tail_;
    size_t checkedInicio_ = 0;
    size_t checkedFim_ = 0;
    size_t inicioAtual_ = 0;
};

// The text from the first "<det nItem=" to just before the first "<total", without its CR LF pairs.
String CortarTextoItens(StringView arquivo) {
    // As with 1-based positions where absent is 0: without "<det nItem=" the cut starts at the text's start
    // and runs one character longer, which only matters when removing CR LF pairs joins an item start.
    const size_t ini = arquivo.find(u"<det nItem=");
    const size_t fim = arquivo.find(u"<total");
    const int64_t posIni = ini == StringView::npos ? 0 : static_cast<int64_t>(ini) + 1;
    const int64_t posFim = fim == StringView::npos ? 0 : static_cast<int64_t>(fim) + 1;
    if (posFim - posIni <= 0) {
        return {};
    }
    const size_t de = ini == StringView::npos ? 0 : ini;
    const size_t ate = std::min(arquivo.size(), de + static_cast<size_t>(posFim - posIni));
    String r;
    r.reserve(ate - de);
    for (size_t i = de; i < ate; ++i) {
        if (arquivo[i] == u'\r' && i + 1 < ate && arquivo[i + 1] == u'\n') {
            ++i;
        } else {
            r.push_back(arquivo[i]);
        }
    }
    return r;
}

// The value after "nItem=" and its opening quote, up to the next quote character of the document.
String TextoNItem(StringView item, char16_t aspas) {
    const size_t p = item.find(u"nItem=");
    if (p == StringView::npos) {
        return {};
    }
    const size_t start = p + 7;
    if (start > item.size()) {
        return {};
    }
    const size_t q = item.find(aspas, start);
    return q == StringView::npos ? String{} : String(item.substr(start, q - start));
}

// Field readers over the scanner's current group.
String Str(TLeitor& l, StringView tag, TTipoCampo tipo = tcStr) {
    return l.rCampo(tipo, tag).AsString();
}
Currency Cur(TLeitor& l, StringView tag, TTipoCampo tipo) {
    return l.rCampo(tipo, tag).AsCurrency();
}
int32_t Int(TLeitor& l, StringView tag) {
    return l.rCampo(tcInt, tag).AsInteger();
}
TDateTime Dat(TLeitor& l, StringView tag) {
    return l.rCampo(tcDat, tag).AsDateTime();
}

// The list loop: cleared, then one item per element found at the level, in document order.
template <class Lista, class Ler>
void LerLista(TLeitor& l, int32_t nivel, StringView tag, Lista& lista, Ler ler) {
    lista.Clear();
    for (int32_t i = 0; !l.rExtrai(nivel, tag, {}, i + 1).empty(); ++i) {
        ler(lista.New());
    }
}

bool Presente(TLeitor& l, int32_t nivel, StringView tag) {
    return !l.rExtrai(nivel, tag).empty();
}

void LerCamposProd(TLeitor& l, TProd& p, double versao) {
    bool ok = false;
    p.cProd = Str(l, u"cProd");
    p.cEAN = Str(l, u"cEAN");
    p.cBarra = Str(l, u"cBarra");
    p.xProd = Str(l, u"xProd");
    p.NCM = Str(l, u"NCM");
    p.CEST = Str(l, u"CEST");
    if (versao >= 4.0) {
        p.indEscala = StrToIndEscala(ok, Str(l, u"indEscala"));
        p.CNPJFab = Str(l, u"CNPJFab");
        p.cBenef = Str(l, u"cBenef");
    }
    p.EXTIPI = Str(l, u"EXTIPI");
    p.CFOP = Str(l, u"CFOP", tcEsp);
    p.uCom = Str(l, u"uCom");
    p.qCom = Cur(l, u"qCom", tcDe4);
    p.vUnCom = l.rCampo(tcDe10, u"vUnCom").AsDouble();
    p.vProd = Cur(l, u"vProd", tcDe2);
    p.cEANTrib = Str(l, u"cEANTrib");
    p.cBarraTrib = Str(l, u"cBarraTrib");
    p.uTrib = Str(l, u"uTrib");
    p.qTrib = Cur(l, u"qTrib", tcDe4);
    p.vUnTrib = l.rCampo(tcDe10, u"vUnTrib").AsDouble();
    p.vFrete = Cur(l, u"vFrete", tcDe2);
    p.vSeg = Cur(l, u"vSeg", tcDe2);
    p.vDesc = Cur(l, u"vDesc", tcDe2);
    p.vOutro = Cur(l, u"vOutro", tcDe2);
    // Read as a number, so 1, 1.00 and 1,0 all give the code "1".
    p.IndTot = StrToindTot(ok, Str(l, u"indTot", tcDe2));
    p.xPed = Str(l, u"xPed");
    p.nItemPed = Str(l, u"nItemPed");
    p.nRECOPI = Str(l, u"nRECOPI");
    p.nFCI = Str(l, u"nFCI");
}

void LerDI(TLeitor& l, TDICollectionItem& di) {
    bool ok = false;
    di.nDi = Str(l, u"nDI");
    di.dDi = Dat(l, u"dDI");
    di.xLocDesemb = Str(l, u"xLocDesemb");
    di.UFDesemb = Str(l, u"UFDesemb");
    di.dDesemb = Dat(l, u"dDesemb");
    // Read as numbers: leading zeros are dropped and a missing tag looks up "0".
    di.tpViaTransp = StrToTipoViaTransp(ok, Str(l, u"tpViaTransp", tcInt));
    di.vAFRMM = Cur(l, u"vAFRMM", tcDe2);
    di.tpIntermedio = StrToTipoIntermedio(ok, Str(l, u"tpIntermedio", tcInt));
    di.CNPJ = l.rCampoCNPJCPF();
    di.UFTerceiro = Str(l, u"UFTerceiro");
    di.cExportador = Str(l, u"cExportador");
    LerLista(l, 4, u"adi", di.adi, [&l](TAdiCollectionItem& adi) {
        adi.nAdicao = Int(l, u"nAdicao");
        adi.nSeqAdi = Int(l, u"nSeqAdic");
        adi.cFabricante = Str(l, u"cFabricante");
        adi.vDescDI = Cur(l, u"vDescDI", tcDe2);
        adi.nDraw = Str(l, u"nDraw");
    });
}

void LerVeicProd(TLeitor& l, TveicProd& v) {
    bool ok = false;
    v.tpOP = StrTotpOP(ok, Str(l, u"tpOp"));
    v.chassi = Str(l, u"chassi");
    v.cCor = Str(l, u"cCor");
    v.xCor = Str(l, u"xCor");
    v.pot = Str(l, u"pot");
    v.Cilin = Str(l, u"cilin");
    v.pesoL = Str(l, u"pesoL");
    v.pesoB = Str(l, u"pesoB");
    v.nSerie = Str(l, u"nSerie");
    v.tpComb = Str(l, u"tpComb");
    v.nMotor = Str(l, u"nMotor");
    v.CMT = Str(l, u"CMT");
    v.dist = Str(l, u"dist");
    v.anoMod = Int(l, u"anoMod");
    v.anoFab = Int(l, u"anoFab");
    v.tpPint = Str(l, u"tpPint");
    v.tpVeic = Int(l, u"tpVeic");
    v.espVeic = Int(l, u"espVeic");
    v.VIN = Str(l, u"VIN");
    v.condVeic = StrTocondVeic(ok, Str(l, u"condVeic"));
    v.cMod = Str(l, u"cMod");
    v.cCorDENATRAN = Str(l, u"cCorDENATRAN");
    v.lota = Int(l, u"lota");
    v.tpRest = Int(l, u"tpRest");
}

void LerComb(TLeitor& l, TComb& c) {
    bool ok = false;
    c.cProdANP = Int(l, u"cProdANP");
    c.pMixGN = Cur(l, u"pMixGN", tcDe4);
    c.descANP = Str(l, u"descANP");
    c.pGLP = Cur(l, u"pGLP", tcDe4);
    c.pGNn = Cur(l, u"pGNn", tcDe4);
    c.pGNi = Cur(l, u"pGNi", tcDe4);
    c.vPart = Cur(l, u"vPart", tcDe2);
    c.CODIF = Str(l, u"CODIF", tcEsp);
    c.qTemp = Cur(l, u"qTemp", tcDe4);
    // The fuel group's first "UFCons", also kept for ICMSCons unless that group brings its own.
    c.UFcons = Str(l, u"UFCons");
    c.ICMSCons.UFcons = Str(l, u"UFCons");
    c.pBio = Cur(l, u"pBio", tcDe4);
    LerLista(l, 4, u"origComb", c.origComb, [&l, &ok](TorigCombCollectionItem& o) {
        o.indImport = StrToindImport(ok, Str(l, u"indImport"));
        o.cUFOrig = Int(l, u"cUFOrig");
        o.pOrig = Cur(l, u"pOrig", tcDe4);
    });
    if (Presente(l, 4, u"CIDE")) {
        c.CIDE.qBCProd = Cur(l, u"qBCProd", tcDe4);
        c.CIDE.vAliqProd = Cur(l, u"vAliqProd", tcDe4);
        c.CIDE.vCIDE = Cur(l, u"vCIDE", tcDe2);
    }
    if (Presente(l, 4, u"encerrante")) {
        c.encerrante.nBico = Int(l, u"nBico");
        c.encerrante.nBomba = Int(l, u"nBomba");
        c.encerrante.nTanque = Int(l, u"nTanque");
        c.encerrante.vEncIni = Cur(l, u"vEncIni", tcDe3);
        c.encerrante.vEncFin = Cur(l, u"vEncFin", tcDe3);
    }
    if (Presente(l, 4, u"ICMSComb")) {
        c.ICMS.vBCICMS = Cur(l, u"vBCICMS", tcDe2);
        c.ICMS.vICMS = Cur(l, u"vICMS", tcDe2);
        c.ICMS.vBCICMSST = Cur(l, u"vBCICMSST", tcDe2);
        c.ICMS.vICMSST = Cur(l, u"vICMSST", tcDe2);
    }
    if (Presente(l, 4, u"ICMSInter")) {
        c.ICMSInter.vBCICMSSTDest = Cur(l, u"vBCICMSSTDest", tcDe2);
        c.ICMSInter.vICMSSTDest = Cur(l, u"vICMSSTDest", tcDe2);
    }
    if (Presente(l, 4, u"ICMSCons")) {
        c.ICMSCons.vBCICMSSTCons = Cur(l, u"vBCICMSSTCons", tcDe2);
        c.ICMSCons.vICMSSTCons = Cur(l, u"vICMSSTCons", tcDe2);
        c.ICMSCons.UFcons = Str(l, u"UFCons");
    }
}

// The product's own tags from "prod" at level 2, then its sub-groups at levels 3 and 4.
void LerProd(TLeitor& l, TProd& p, double versao) {
    LerCamposProd(l, p, versao);
    LerLista(l, 3, u"NVE", p.NVE, [&l](TNVECollectionItem& n) { n.NVE = Str(l, u"NVE"); });
    LerLista(l, 3, u"DI", p.DI, [&l](TDICollectionItem& di) { LerDI(l, di); });
    LerLista(l, 3, u"detExport", p.detExport, [&l](TdetExportCollectionItem& e) {
        e.nDraw = Str(l, u"nDraw");
        // Without exportInd the group is empty, so these read empty or 0.
        l.rExtrai(4, u"exportInd");
        e.nRE = Str(l, u"nRE");
        e.chNFe = Str(l, u"chNFe");
        e.qExport = Cur(l, u"qExport", tcDe4);
    });
    LerLista(l, 3, u"rastro", p.rastro, [&l](TRastroCollectionItem& r) {
        r.nLote = Str(l, u"nLote");
        r.qLote = Cur(l, u"qLote", tcDe3);
        r.dFab = Dat(l, u"dFab");
        r.dVal = Dat(l, u"dVal");
        r.cAgreg = Str(l, u"cAgreg");
    });
    if (Presente(l, 3, u"veicProd")) {
        LerVeicProd(l, p.veicProd);
    }
    LerLista(l, 3, u"med", p.med, [&l](TmedCollectionItem& m) {
        m.cProdANVISA = Str(l, u"cProdANVISA");
        m.xMotivoIsencao = Str(l, u"xMotivoIsencao");
        m.nLote = Str(l, u"nLote");
        m.qLote = Cur(l, u"qLote", tcDe3);
        m.dFab = Dat(l, u"dFab");
        m.dVal = Dat(l, u"dVal");
        m.vPMC = Cur(l, u"vPMC", tcDe2);
    });
    LerLista(l, 3, u"arma", p.arma, [&l](TarmaCollectionItem& a) {
        bool ok = false;
        a.tpArma = StrTotpArma(ok, Str(l, u"tpArma"));
        a.nSerie = Str(l, u"nSerie");
        a.nCano = Str(l, u"nCano");
        a.descr = Str(l, u"descr");
    });
    if (Presente(l, 3, u"comb")) {
        LerComb(l, p.comb);
    }
}

void LerICMS(TLeitor& l, TICMS& i) {
    bool ok = false;
    i.orig = StrToOrig(ok, Str(l, u"orig"));
    i.CST = StrToCSTICMS(ok, Str(l, u"CST"));
    // Read as a number: "0101" looks up "101", and a missing tag looks up "0", which no row holds.
    i.CSOSN = StrToCSOSNIcms(ok, Str(l, u"CSOSN", tcInt));
    i.modBC = StrTomodBC(ok, Str(l, u"modBC"));
    i.pRedBC = Cur(l, u"pRedBC", tcDe2);
    i.vBC = Cur(l, u"vBC", tcDe2);
    i.pICMS = Cur(l, u"pICMS", tcDe2);
    i.vICMSOp = Cur(l, u"vICMSOp", tcDe2);
    i.pDif = Cur(l, u"pDif", tcDe4);
    i.vICMSDif = Cur(l, u"vICMSDif", tcDe2);
    i.vICMS = Cur(l, u"vICMS", tcDe2);
    i.vBCFCP = Cur(l, u"vBCFCP", tcDe2);
    i.pFCP = Cur(l, u"pFCP", tcDe4);
    i.vFCP = Cur(l, u"vFCP", tcDe2);
    i.modBCST = StrTomodBCST(ok, Str(l, u"modBCST"));
    i.pMVAST = Cur(l, u"pMVAST", tcDe2);
    i.pRedBCST = Cur(l, u"pRedBCST", tcDe2);
    i.vBCST = Cur(l, u"vBCST", tcDe2);
    i.pICMSST = Cur(l, u"pICMSST", tcDe2);
    i.vICMSST = Cur(l, u"vICMSST", tcDe2);
    i.vBCFCPST = Cur(l, u"vBCFCPST", tcDe2);
    i.pFCPST = Cur(l, u"pFCPST", tcDe4);
    i.vFCPST = Cur(l, u"vFCPST", tcDe2);
    i.UFST = Str(l, u"UFST");
    i.pBCOp = Cur(l, u"pBCOp", tcDe2);
    i.vBCSTRet = Cur(l, u"vBCSTRet", tcDe2);
    i.vICMSSTRet = Cur(l, u"vICMSSTRet", tcDe2);
    i.vICMSDeson = Cur(l, u"vICMSDeson", tcDe2);
    i.vBCFCPSTRet = Cur(l, u"vBCFCPSTRet", tcDe2);
    i.pFCPSTRet = Cur(l, u"pFCPSTRet", tcDe4);
    i.vFCPSTRet = Cur(l, u"vFCPSTRet", tcDe2);
    i.pST = Cur(l, u"pST", tcDe4);
    i.motDesICMS = StrTomotDesICMS(ok, Str(l, u"motDesICMS"));
    i.pCredSN = Cur(l, u"pCredSN", tcDe2);
    i.vCredICMSSN = Cur(l, u"vCredICMSSN", tcDe2);
    i.vBCSTDest = Cur(l, u"vBCSTDest", tcDe2);
    i.vICMSSTDest = Cur(l, u"vICMSSTDest", tcDe2);
    i.pRedBCEfet = Cur(l, u"pRedBCEfet", tcDe4);
    i.vBCEfet = Cur(l, u"vBCEfet", tcDe2);
    i.pICMSEfet = Cur(l, u"pICMSEfet", tcDe4);
    i.vICMSEfet = Cur(l, u"vICMSEfet", tcDe2);
    i.vICMSSTDeson = Cur(l, u"vICMSSTDeson", tcDe2);
    i.motDesICMSST = StrTomotDesICMS(ok, Str(l, u"motDesICMSST"));
    i.pFCPDif = Cur(l, u"pFCPDif", tcDe4);
    i.vFCPDif = Cur(l, u"vFCPDif", tcDe2);
    i.vFCPEfet = Cur(l, u"vFCPEfet", tcDe2);
    i.adRemICMS = Cur(l, u"adRemICMS", tcDe4);
    i.vICMSMono = Cur(l, u"vICMSMono", tcDe2);
    i.adRemICMSReten = Cur(l, u"adRemICMSReten", tcDe4);
    i.vICMSMonoReten = Cur(l, u"vICMSMonoReten", tcDe2);
    i.vICMSMonoDif = Cur(l, u"vICMSMonoDif", tcDe2);
    i.adRemICMSRet = Cur(l, u"adRemICMSRet", tcDe4);
    i.vICMSMonoRet = Cur(l, u"vICMSMonoRet", tcDe2);
    i.qBCMono = Cur(l, u"qBCMono", tcDe4);
    i.qBCMonoReten = Cur(l, u"qBCMonoReten", tcDe4);
    i.pRedAdRem = Cur(l, u"pRedAdRem", tcDe4);
    i.motRedAdRem = StrTomotRedAdRem(ok, Str(l, u"motRedAdRem"));
    i.qBCMonoRet = Cur(l, u"qBCMonoRet", tcDe4);
    i.vICMSMonoOp = Cur(l, u"vICMSMonoOp", tcDe2);
    i.vICMSSubstituto = Cur(l, u"vICMSSubstituto", tcDe2);
}

// The shared-ICMS and the substitution-passing variants get their own situation codes.
void RefinarCSTICMS(TLeitor& l, TCSTIcms& cst) {
    using enum TCSTIcms;
    if (Presente(l, 4, u"ICMSPart")) {
        cst = cst == cst10 ? cstPart10 : cst == cst90 ? cstPart90 : cst;
    } else if (Presente(l, 4, u"ICMSST")) {
        cst = cst == cst41 ? cstRep41 : cst == cst60 ? cstRep60 : cst;
    }
}

void LerICMSUFDest(TLeitor& l, TICMSUFDest& u) {
    u.vBCUFDest = Cur(l, u"vBCUFDest", tcDe2);
    u.vBCFCPUFDest = Cur(l, u"vBCFCPUFDest", tcDe2);
    u.pFCPUFDest = Cur(l, u"pFCPUFDest", tcDe2);
    u.pICMSUFDest = Cur(l, u"pICMSUFDest", tcDe2);
    u.pICMSInter = Cur(l, u"pICMSInter", tcDe2);
    u.pICMSInterPart = Cur(l, u"pICMSInterPart", tcDe2);
    u.vFCPUFDest = Cur(l, u"vFCPUFDest", tcDe2);
    u.vICMSUFDest = Cur(l, u"vICMSUFDest", tcDe2);
    u.vICMSUFRemet = Cur(l, u"vICMSUFRemet", tcDe2);
}

// IPITrib and IPINT are looked for in the whole imposto group, not inside IPI.
void LerIPI(TLeitor& l, TIPI& ipi, TTipoNFe tpNF) {
    bool ok = false;
    ipi.clEnq = Str(l, u"clEnq");
    ipi.CNPJProd = Str(l, u"CNPJProd");
    ipi.cSelo = Str(l, u"cSelo");
    ipi.qSelo = Int(l, u"qSelo");
    ipi.cEnq = Str(l, u"cEnq");
    // An entry defaults to "53", an exit to "03".
    if (tpNF == TTipoNFe::tnEntrada) {
        ipi.CST = TCstIpi::ipi53;
    }
    if (tpNF == TTipoNFe::tnSaida) {
        ipi.CST = TCstIpi::ipi03;
    }
    if (Presente(l, 3, u"IPITrib")) {
        ipi.CST = StrToCSTIPI(ok, Str(l, u"CST"));
        ipi.vBC = Cur(l, u"vBC", tcDe2);
        ipi.qUnid = Cur(l, u"qUnid", tcDe4);
        ipi.vUnid = Cur(l, u"vUnid", tcDe4);
        ipi.pIPI = Cur(l, u"pIPI", tcDe2);
        ipi.vIPI = Cur(l, u"vIPI", tcDe2);
    }
    if (Presente(l, 3, u"IPINT")) {
        ipi.CST = StrToCSTIPI(ok, Str(l, u"CST"));
    }
}

void LerPIS(TLeitor& l, TImposto& imp) {
    bool ok = false;
    if (Presente(l, 3, u"PIS")) {
        imp.PIS.CST = StrToCSTPIS(ok, Str(l, u"CST"));
        imp.PIS.vBC = Cur(l, u"vBC", tcDe2);
        imp.PIS.pPIS = Cur(l, u"pPIS", tcDe2);
        imp.PIS.vPIS = Cur(l, u"vPIS", tcDe2);
        imp.PIS.qBCProd = Cur(l, u"qBCProd", tcDe4);
        imp.PIS.vAliqProd = Cur(l, u"vAliqProd", tcDe4);
    }
    if (Presente(l, 3, u"PISST")) {
        imp.PISST.vBc = Cur(l, u"vBC", tcDe2);
        imp.PISST.pPis = Cur(l, u"pPIS", tcDe2);
        imp.PISST.qBCProd = Cur(l, u"qBCProd", tcDe4);
        imp.PISST.vAliqProd = Cur(l, u"vAliqProd", tcDe4);
        imp.PISST.vPIS = Cur(l, u"vPIS", tcDe2);
        imp.PISST.indSomaPISST = StrToindSomaPISST(ok, Str(l, u"indSomaPISST"));
    }
}

void LerCOFINS(TLeitor& l, TImposto& imp) {
    bool ok = false;
    if (Presente(l, 3, u"COFINS")) {
        imp.COFINS.CST = StrToCSTCOFINS(ok, Str(l, u"CST"));
        imp.COFINS.vBC = Cur(l, u"vBC", tcDe2);
        imp.COFINS.pCOFINS = Cur(l, u"pCOFINS", tcDe2);
        imp.COFINS.qBCProd = Cur(l, u"qBCProd", tcDe4);
        imp.COFINS.vAliqProd = Cur(l, u"vAliqProd", tcDe4);
        imp.COFINS.vCOFINS = Cur(l, u"vCOFINS", tcDe2);
    }
    if (Presente(l, 3, u"COFINSST")) {
        imp.COFINSST.vBC = Cur(l, u"vBC", tcDe2);
        imp.COFINSST.pCOFINS = Cur(l, u"pCOFINS", tcDe2);
        imp.COFINSST.qBCProd = Cur(l, u"qBCProd", tcDe4);
        imp.COFINSST.vAliqProd = Cur(l, u"vAliqProd", tcDe4);
        imp.COFINSST.vCOFINS = Cur(l, u"vCOFINS", tcDe2);
        imp.COFINSST.indSomaCOFINSST = StrToindSomaCOFINSST(ok, Str(l, u"indSomaCOFINSST"));
    }
}

void LerISSQN(TLeitor& l, TISSQN& s) {
    bool ok = false;
    s.vBC = Cur(l, u"vBC", tcDe2);
    s.vAliq = Cur(l, u"vAliq", tcDe2);
    s.vISSQN = Cur(l, u"vISSQN", tcDe2);
    s.cMunFG = Int(l, u"cMunFG");
    s.cListServ = Str(l, u"cListServ");
    s.cSitTrib = StrToISSQNcSitTrib(ok, Str(l, u"cSitTrib"));
    s.vDeducao = Cur(l, u"vDeducao", tcDe2);
    s.vOutro = Cur(l, u"vOutro", tcDe2);
    s.vDescIncond = Cur(l, u"vDescIncond", tcDe2);
    s.vDescCond = Cur(l, u"vDescCond", tcDe2);
    s.vISSRet = Cur(l, u"vISSRet", tcDe2);
    s.indISS = StrToindISS(ok, Str(l, u"indISS"));
    s.cServico = Str(l, u"cServico");
    s.cMun = Int(l, u"cMun");
    s.cPais = Int(l, u"cPais");
    s.nProcesso = Str(l, u"nProcesso");
    s.indIncentivo = StrToindIncentivo(ok, Str(l, u"indIncentivo"));
}

void LerObsItem(TLeitor& l, TobsItem& obs) {
    obs.xCampo = l.rAtributo(u"xCampo").AsString();
    obs.xTexto = Str(l, u"xTexto");
}

// imposto, impostoDevol and obsItem of the item whose det element is at level 1.
void LerImpostos(TLeitor& l, TDetCollectionItem& det, TTipoNFe tpNF) {
    TImposto& imp = det.Imposto;
    // Not tested: without imposto the groups below are looked for in what level 2 still holds.
    l.rExtrai(2, u"imposto");
    imp.vTotTrib = Cur(l, u"vTotTrib", tcDe2);
    if (Presente(l, 3, u"ICMS")) {
        LerICMS(l, imp.ICMS);
        RefinarCSTICMS(l, imp.ICMS.CST);
    }
    if (Presente(l, 3, u"ICMSUFDest")) {
        LerICMSUFDest(l, imp.ICMSUFDest);
    }
    if (Presente(l, 3, u"IPI")) {
        LerIPI(l, imp.IPI, tpNF);
    }
    if (Presente(l, 3, u"II")) {
        imp.II.vBc = Cur(l, u"vBC", tcDe2);
        imp.II.vDespAdu = Cur(l, u"vDespAdu", tcDe2);
        imp.II.vII = Cur(l, u"vII", tcDe2);
        imp.II.vIOF = Cur(l, u"vIOF", tcDe2);
    }
    LerPIS(l, imp);
    LerCOFINS(l, imp);
    if (Presente(l, 3, u"ISSQN")) {
        LerISSQN(l, imp.ISSQN);
    }
    if (Presente(l, 2, u"impostoDevol")) {
        det.pDevol = Cur(l, u"pDevol", tcDe2);
        if (Presente(l, 3, u"IPI")) {
            det.vIPIDevol = Cur(l, u"vIPIDevol", tcDe2);
        }
    }
    if (Presente(l, 2, u"obsItem")) {
        if (Presente(l, 3, u"obsCont")) {
            LerObsItem(l, det.obsCont);
        }
        if (Presente(l, 3, u"obsFisco")) {
            LerObsItem(l, det.obsFisco);
        }
    }
}

String TagDet(char16_t aspas, StringView numero) {
    String tag = u"det nItem=";
    tag += aspas;
    tag += numero;
    tag += aspas;
    return tag;
}

} // namespace

void TNFeR::LerItens() {
    const String arquivo = Leitor.Arquivo;
    TextoItens itens(CortarTextoItens(arquivo));
    String atual = itens.ItemAtual();
    NFe.Det.Clear();
    while (!atual.empty()) {
        Leitor.Arquivo = atual;
        const String textoNItem = TextoNItem(atual, aspas_);
        const int32_t nItem = rtl::StrToInt(textoNItem);
        itens.RemoverAtual(atual.size());
        atual = itens.ItemAtual();

        // A number written otherwise than its decimal text (01, a blank) misses its element; the whole text
        // now holds only this item, so any det start finds it and the item never reads the previous one's.
        if (Leitor.rExtrai(1, TagDet(aspas_, rtl::IntToStr(nItem)), u"det").empty()) {
            Leitor.rExtrai(1, u"det", u"det");
        }
        TDetCollectionItem& det = NFe.Det.New();
        det.Prod.nItem = nItem;
        det.infAdProd = Str(Leitor, u"infAdProd");
        Leitor.rExtrai(2, u"prod");
        LerProd(Leitor, det.Prod, NFe.infNFe.GetVersao());
        LerImpostos(Leitor, det, NFe.Ide.tpNF);
    }
    Leitor.Arquivo = arquivo;
}

} // namespace nfe
