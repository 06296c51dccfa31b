#include "nfe/NFeReader.h"
#include "nfe/NFeReaderCampos.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace nfe {

namespace {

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
    // these do not make one (an item without its end, or a stray "</det>" before it). The view lasts until
    // the next call.
    StringView ItemAtual() {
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

    // Where the item that ItemAtual gave starts in the text given at construction, when it lies wholly in
    // the untouched rest of it.
    std::optional<size_t> InicioNoOriginal() const {
        if (inicioAtual_ < head_.size()) {
            return std::nullopt;
        }
        return static_cast<size_t>(tail_.data() - original_.data()) + (inicioAtual_ - head_.size());
    }

private:
    static constexpr StringView kInicioItem = u"<det nItem=";
    static constexpr StringView kFimItem = u"</det>";
    static constexpr size_t kMaiorBusca = std::max(kInicioItem.size(), kFimItem.size());

    // 0-based position of the first occurrence of sub, one of the two item tags, in head_ + tail_;
    // checked: no occurrence starts in the head before it.
    std::optional<size_t> Find(StringView sub, size_t& checked) {
        const size_t n = sub.size();
        if (const size_t p = rtl::FindText(head_, sub, std::min(checked, head_.size())); p != String::npos) {
            return p;
        }
        const size_t joinStart = head_.size() >= n ? head_.size() - n + 1 : 0;
        checked = joinStart;
        // Fewer than n code units on each side of the join: it fits in a buffer of its own.
        std::array<char16_t, 2 * kMaiorBusca> juncao{};
        const StringView antes = StringView(head_).substr(joinStart);
        const StringView depois = tail_.substr(0, n - 1);
        std::copy(depois.begin(), depois.end(), std::copy(antes.begin(), antes.end(), juncao.begin()));
        const StringView joint(juncao.data(), antes.size() + depois.size());
        if (const size_t p = rtl::FindText(joint, sub); p != String::npos) {
            return joinStart + p;
        }
        if (const size_t p = rtl::FindText(tail_, sub); p != StringView::npos) {
            return head_.size() + p;
        }
        return std::nullopt;
    }

    // Only a stretch that starts in the head is copied, to join it to the tail.
    StringView Copy(size_t start, size_t count) {
        if (start >= head_.size()) {
            return tail_.substr(start - head_.size(), count);
        }
        copia_.assign(head_, start, count);
        copia_.append(tail_.substr(0, count - copia_.size()));
        return copia_;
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
    String copia_;
    StringView tail_;
    size_t checkedInicio_ = 0;
    size_t checkedFim_ = 0;
    size_t inicioAtual_ = 0;
};

struct CorteItens {
    String texto;
    size_t inicio = 0;   // where it was cut from
    bool inteiro = true; // no CR LF pair was taken out
};

// The text from the first "<det nItem=" to just before the first "<total", without its CR LF pairs.
CorteItens CortarTextoItens(StringView arquivo) {
    // As with 1-based positions where absent is 0: without "<det nItem=" the cut starts at the text's start
    // and runs one character longer, which only matters when removing CR LF pairs joins an item start.
    const size_t ini = rtl::FindText(arquivo, u"<det nItem=");
    const size_t fim = rtl::FindText(arquivo, u"<total");
    const int64_t posIni = ini == StringView::npos ? 0 : static_cast<int64_t>(ini) + 1;
    const int64_t posFim = fim == StringView::npos ? 0 : static_cast<int64_t>(fim) + 1;
    if (posFim - posIni <= 0) {
        return {};
    }
    const size_t de = ini == StringView::npos ? 0 : ini;
    const size_t ate = std::min(arquivo.size(), de + static_cast<size_t>(posFim - posIni));
    // Each CR LF pair goes; the stretches between are copied whole.
    const StringView trecho = arquivo.substr(de, ate - de);
    CorteItens r{{}, de, true};
    r.texto.reserve(trecho.size());
    size_t copiado = 0;
    for (size_t cr = rtl::FindText(trecho, u"\r\n"); cr != StringView::npos;
         cr = rtl::FindText(trecho, u"\r\n", cr + 2)) {
        r.texto.append(trecho.substr(copiado, cr - copiado));
        copiado = cr + 2;
        r.inteiro = false;
    }
    r.texto.append(trecho.substr(copiado));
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

void LerCamposProd(TLeitor& l, TProd& p, double versao) {
    p.cProd = LerStr(l, u"cProd");
    p.cEAN = LerStr(l, u"cEAN");
    p.cBarra = LerStr(l, u"cBarra");
    p.xProd = LerStr(l, u"xProd");
    p.NCM = LerStr(l, u"NCM");
    p.CEST = LerStr(l, u"CEST");
    if (versao >= 4.0) {
        p.indEscala = LerCodigo(l, u"indEscala", StrToIndEscala);
        p.CNPJFab = LerStr(l, u"CNPJFab");
        p.cBenef = LerStr(l, u"cBenef");
    }
    p.EXTIPI = LerStr(l, u"EXTIPI");
    p.CFOP = LerStr(l, u"CFOP", tcEsp);
    p.uCom = LerStr(l, u"uCom");
    p.qCom = LerCur(l, u"qCom", tcDe4);
    p.vUnCom = LerDbl(l, u"vUnCom");
    p.vProd = LerCur(l, u"vProd");
    p.cEANTrib = LerStr(l, u"cEANTrib");
    p.cBarraTrib = LerStr(l, u"cBarraTrib");
    p.uTrib = LerStr(l, u"uTrib");
    p.qTrib = LerCur(l, u"qTrib", tcDe4);
    p.vUnTrib = LerDbl(l, u"vUnTrib");
    p.vFrete = LerCur(l, u"vFrete");
    p.vSeg = LerCur(l, u"vSeg");
    p.vDesc = LerCur(l, u"vDesc");
    p.vOutro = LerCur(l, u"vOutro");
    // Read as a number, so 1, 1.00 and 1,0 all give the code "1".
    p.IndTot = LerCodigo(l, u"indTot", StrToindTot, tcDe2);
    p.xPed = LerStr(l, u"xPed");
    p.nItemPed = LerStr(l, u"nItemPed");
    p.nRECOPI = LerStr(l, u"nRECOPI");
    p.nFCI = LerStr(l, u"nFCI");
}

void LerDI(TLeitor& l, TDICollectionItem& di) {
    di.nDi = LerStr(l, u"nDI");
    di.dDi = LerData(l, u"dDI");
    di.xLocDesemb = LerStr(l, u"xLocDesemb");
    di.UFDesemb = LerStr(l, u"UFDesemb");
    di.dDesemb = LerData(l, u"dDesemb");
    // Read as numbers: leading zeros are dropped and a missing tag looks up "0".
    di.tpViaTransp = LerCodigo(l, u"tpViaTransp", StrToTipoViaTransp, tcInt);
    di.vAFRMM = LerCur(l, u"vAFRMM");
    di.tpIntermedio = LerCodigo(l, u"tpIntermedio", StrToTipoIntermedio, tcInt);
    di.CNPJ = l.rCampoCNPJCPF();
    di.UFTerceiro = LerStr(l, u"UFTerceiro");
    di.cExportador = LerStr(l, u"cExportador");
    LerLista(l, 4, u"adi", di.adi, [&l](TAdiCollectionItem& adi) {
        adi.nAdicao = LerInt(l, u"nAdicao");
        adi.nSeqAdi = LerInt(l, u"nSeqAdic");
        adi.cFabricante = LerStr(l, u"cFabricante");
        adi.vDescDI = LerCur(l, u"vDescDI");
        adi.nDraw = LerStr(l, u"nDraw");
    });
}

void LerVeicProd(TLeitor& l, TveicProd& v) {
    v.tpOP = LerCodigo(l, u"tpOp", StrTotpOP);
    v.chassi = LerStr(l, u"chassi");
    v.cCor = LerStr(l, u"cCor");
    v.xCor = LerStr(l, u"xCor");
    v.pot = LerStr(l, u"pot");
    v.Cilin = LerStr(l, u"cilin");
    v.pesoL = LerStr(l, u"pesoL");
    v.pesoB = LerStr(l, u"pesoB");
    v.nSerie = LerStr(l, u"nSerie");
    v.tpComb = LerStr(l, u"tpComb");
    v.nMotor = LerStr(l, u"nMotor");
    v.CMT = LerStr(l, u"CMT");
    v.dist = LerStr(l, u"dist");
    v.anoMod = LerInt(l, u"anoMod");
    v.anoFab = LerInt(l, u"anoFab");
    v.tpPint = LerStr(l, u"tpPint");
    v.tpVeic = LerInt(l, u"tpVeic");
    v.espVeic = LerInt(l, u"espVeic");
    v.VIN = LerStr(l, u"VIN");
    v.condVeic = LerCodigo(l, u"condVeic", StrTocondVeic);
    v.cMod = LerStr(l, u"cMod");
    v.cCorDENATRAN = LerStr(l, u"cCorDENATRAN");
    v.lota = LerInt(l, u"lota");
    v.tpRest = LerInt(l, u"tpRest");
}

void LerComb(TLeitor& l, TComb& c) {
    c.cProdANP = LerInt(l, u"cProdANP");
    c.pMixGN = LerCur(l, u"pMixGN", tcDe4);
    c.descANP = LerStr(l, u"descANP");
    c.pGLP = LerCur(l, u"pGLP", tcDe4);
    c.pGNn = LerCur(l, u"pGNn", tcDe4);
    c.pGNi = LerCur(l, u"pGNi", tcDe4);
    c.vPart = LerCur(l, u"vPart");
    c.CODIF = LerStr(l, u"CODIF", tcEsp);
    c.qTemp = LerCur(l, u"qTemp", tcDe4);
    // The fuel group's first "UFCons", also kept for ICMSCons unless that group brings its own.
    c.UFcons = LerStr(l, u"UFCons");
    c.ICMSCons.UFcons = LerStr(l, u"UFCons");
    c.pBio = LerCur(l, u"pBio", tcDe4);
    LerLista(l, 4, u"origComb", c.origComb, [&l](TorigCombCollectionItem& o) {
        o.indImport = LerCodigo(l, u"indImport", StrToindImport);
        o.cUFOrig = LerInt(l, u"cUFOrig");
        o.pOrig = LerCur(l, u"pOrig", tcDe4);
    });
    if (Presente(l, 4, u"CIDE")) {
        c.CIDE.qBCProd = LerCur(l, u"qBCProd", tcDe4);
        c.CIDE.vAliqProd = LerCur(l, u"vAliqProd", tcDe4);
        c.CIDE.vCIDE = LerCur(l, u"vCIDE");
    }
    if (Presente(l, 4, u"encerrante")) {
        c.encerrante.nBico = LerInt(l, u"nBico");
        c.encerrante.nBomba = LerInt(l, u"nBomba");
        c.encerrante.nTanque = LerInt(l, u"nTanque");
        c.encerrante.vEncIni = LerCur(l, u"vEncIni", tcDe3);
        c.encerrante.vEncFin = LerCur(l, u"vEncFin", tcDe3);
    }
    if (Presente(l, 4, u"ICMSComb")) {
        c.ICMS.vBCICMS = LerCur(l, u"vBCICMS");
        c.ICMS.vICMS = LerCur(l, u"vICMS");
        c.ICMS.vBCICMSST = LerCur(l, u"vBCICMSST");
        c.ICMS.vICMSST = LerCur(l, u"vICMSST");
    }
    if (Presente(l, 4, u"ICMSInter")) {
        c.ICMSInter.vBCICMSSTDest = LerCur(l, u"vBCICMSSTDest");
        c.ICMSInter.vICMSSTDest = LerCur(l, u"vICMSSTDest");
    }
    if (Presente(l, 4, u"ICMSCons")) {
        c.ICMSCons.vBCICMSSTCons = LerCur(l, u"vBCICMSSTCons");
        c.ICMSCons.vICMSSTCons = LerCur(l, u"vICMSSTCons");
        c.ICMSCons.UFcons = LerStr(l, u"UFCons");
    }
}

// The product's own tags from "prod" at level 2, then its sub-groups at levels 3 and 4.
void LerProd(TLeitor& l, TProd& p, double versao) {
    LerCamposProd(l, p, versao);
    LerLista(l, 3, u"NVE", p.NVE, [&l](TNVECollectionItem& n) { n.NVE = LerStr(l, u"NVE"); });
    LerLista(l, 3, u"DI", p.DI, [&l](TDICollectionItem& di) { LerDI(l, di); });
    LerLista(l, 3, u"detExport", p.detExport, [&l](TdetExportCollectionItem& e) {
        e.nDraw = LerStr(l, u"nDraw");
        // Without exportInd the group is empty, so these read empty or 0.
        l.Extrai(4, u"exportInd");
        e.nRE = LerStr(l, u"nRE");
        e.chNFe = LerStr(l, u"chNFe");
        e.qExport = LerCur(l, u"qExport", tcDe4);
    });
    LerLista(l, 3, u"rastro", p.rastro, [&l](TRastroCollectionItem& r) {
        r.nLote = LerStr(l, u"nLote");
        r.qLote = LerCur(l, u"qLote", tcDe3);
        r.dFab = LerData(l, u"dFab");
        r.dVal = LerData(l, u"dVal");
        r.cAgreg = LerStr(l, u"cAgreg");
    });
    if (Presente(l, 3, u"veicProd")) {
        LerVeicProd(l, p.veicProd);
    }
    LerLista(l, 3, u"med", p.med, [&l](TmedCollectionItem& m) {
        m.cProdANVISA = LerStr(l, u"cProdANVISA");
        m.xMotivoIsencao = LerStr(l, u"xMotivoIsencao");
        m.nLote = LerStr(l, u"nLote");
        m.qLote = LerCur(l, u"qLote", tcDe3);
        m.dFab = LerData(l, u"dFab");
        m.dVal = LerData(l, u"dVal");
        m.vPMC = LerCur(l, u"vPMC");
    });
    LerLista(l, 3, u"arma", p.arma, [&l](TarmaCollectionItem& a) {
        a.tpArma = LerCodigo(l, u"tpArma", StrTotpArma);
        a.nSerie = LerStr(l, u"nSerie");
        a.nCano = LerStr(l, u"nCano");
        a.descr = LerStr(l, u"descr");
    });
    if (Presente(l, 3, u"comb")) {
        LerComb(l, p.comb);
    }
}

void LerICMS(TLeitor& l, TICMS& i) {
    i.orig = LerCodigo(l, u"orig", StrToOrig);
    i.CST = LerCodigo(l, u"CST", StrToCSTICMS);
    // Read as a number: "0101" looks up "101", and a missing tag looks up "0", which no row holds.
    i.CSOSN = LerCodigo(l, u"CSOSN", StrToCSOSNIcms, tcInt);
    i.modBC = LerCodigo(l, u"modBC", StrTomodBC);
    i.pRedBC = LerCur(l, u"pRedBC");
    i.vBC = LerCur(l, u"vBC");
    i.pICMS = LerCur(l, u"pICMS");
    i.vICMSOp = LerCur(l, u"vICMSOp");
    i.pDif = LerCur(l, u"pDif", tcDe4);
    i.vICMSDif = LerCur(l, u"vICMSDif");
    i.vICMS = LerCur(l, u"vICMS");
    i.vBCFCP = LerCur(l, u"vBCFCP");
    i.pFCP = LerCur(l, u"pFCP", tcDe4);
    i.vFCP = LerCur(l, u"vFCP");
    i.modBCST = LerCodigo(l, u"modBCST", StrTomodBCST);
    i.pMVAST = LerCur(l, u"pMVAST");
    i.pRedBCST = LerCur(l, u"pRedBCST");
    i.vBCST = LerCur(l, u"vBCST");
    i.pICMSST = LerCur(l, u"pICMSST");
    i.vICMSST = LerCur(l, u"vICMSST");
    i.vBCFCPST = LerCur(l, u"vBCFCPST");
    i.pFCPST = LerCur(l, u"pFCPST", tcDe4);
    i.vFCPST = LerCur(l, u"vFCPST");
    i.UFST = LerStr(l, u"UFST");
    i.pBCOp = LerCur(l, u"pBCOp");
    i.vBCSTRet = LerCur(l, u"vBCSTRet");
    i.vICMSSTRet = LerCur(l, u"vICMSSTRet");
    i.vICMSDeson = LerCur(l, u"vICMSDeson");
    i.vBCFCPSTRet = LerCur(l, u"vBCFCPSTRet");
    i.pFCPSTRet = LerCur(l, u"pFCPSTRet", tcDe4);
    i.vFCPSTRet = LerCur(l, u"vFCPSTRet");
    i.pST = LerCur(l, u"pST", tcDe4);
    i.motDesICMS = LerCodigo(l, u"motDesICMS", StrTomotDesICMS);
    i.pCredSN = LerCur(l, u"pCredSN");
    i.vCredICMSSN = LerCur(l, u"vCredICMSSN");
    i.vBCSTDest = LerCur(l, u"vBCSTDest");
    i.vICMSSTDest = LerCur(l, u"vICMSSTDest");
    i.pRedBCEfet = LerCur(l, u"pRedBCEfet", tcDe4);
    i.vBCEfet = LerCur(l, u"vBCEfet");
    i.pICMSEfet = LerCur(l, u"pICMSEfet", tcDe4);
    i.vICMSEfet = LerCur(l, u"vICMSEfet");
    i.vICMSSTDeson = LerCur(l, u"vICMSSTDeson");
    i.motDesICMSST = LerCodigo(l, u"motDesICMSST", StrTomotDesICMS);
    i.pFCPDif = LerCur(l, u"pFCPDif", tcDe4);
    i.vFCPDif = LerCur(l, u"vFCPDif");
    i.vFCPEfet = LerCur(l, u"vFCPEfet");
    i.adRemICMS = LerCur(l, u"adRemICMS", tcDe4);
    i.vICMSMono = LerCur(l, u"vICMSMono");
    i.adRemICMSReten = LerCur(l, u"adRemICMSReten", tcDe4);
    i.vICMSMonoReten = LerCur(l, u"vICMSMonoReten");
    i.vICMSMonoDif = LerCur(l, u"vICMSMonoDif");
    i.adRemICMSRet = LerCur(l, u"adRemICMSRet", tcDe4);
    i.vICMSMonoRet = LerCur(l, u"vICMSMonoRet");
    i.qBCMono = LerCur(l, u"qBCMono", tcDe4);
    i.qBCMonoReten = LerCur(l, u"qBCMonoReten", tcDe4);
    i.pRedAdRem = LerCur(l, u"pRedAdRem", tcDe4);
    i.motRedAdRem = LerCodigo(l, u"motRedAdRem", StrTomotRedAdRem);
    i.qBCMonoRet = LerCur(l, u"qBCMonoRet", tcDe4);
    i.vICMSMonoOp = LerCur(l, u"vICMSMonoOp");
    i.vICMSSubstituto = LerCur(l, u"vICMSSubstituto");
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
    u.vBCUFDest = LerCur(l, u"vBCUFDest");
    u.vBCFCPUFDest = LerCur(l, u"vBCFCPUFDest");
    u.pFCPUFDest = LerCur(l, u"pFCPUFDest");
    u.pICMSUFDest = LerCur(l, u"pICMSUFDest");
    u.pICMSInter = LerCur(l, u"pICMSInter");
    u.pICMSInterPart = LerCur(l, u"pICMSInterPart");
    u.vFCPUFDest = LerCur(l, u"vFCPUFDest");
    u.vICMSUFDest = LerCur(l, u"vICMSUFDest");
    u.vICMSUFRemet = LerCur(l, u"vICMSUFRemet");
}

// IPITrib and IPINT are looked for in the whole imposto group, not inside IPI.
void LerIPI(TLeitor& l, TIPI& ipi, TTipoNFe tpNF) {
    ipi.clEnq = LerStr(l, u"clEnq");
    ipi.CNPJProd = LerStr(l, u"CNPJProd");
    ipi.cSelo = LerStr(l, u"cSelo");
    ipi.qSelo = LerInt(l, u"qSelo");
    ipi.cEnq = LerStr(l, u"cEnq");
    // An entry defaults to "53", an exit to "03".
    if (tpNF == TTipoNFe::tnEntrada) {
        ipi.CST = TCstIpi::ipi53;
    }
    if (tpNF == TTipoNFe::tnSaida) {
        ipi.CST = TCstIpi::ipi03;
    }
    if (Presente(l, 3, u"IPITrib")) {
        ipi.CST = LerCodigo(l, u"CST", StrToCSTIPI);
        ipi.vBC = LerCur(l, u"vBC");
        ipi.qUnid = LerCur(l, u"qUnid", tcDe4);
        ipi.vUnid = LerCur(l, u"vUnid", tcDe4);
        ipi.pIPI = LerCur(l, u"pIPI");
        ipi.vIPI = LerCur(l, u"vIPI");
    }
    if (Presente(l, 3, u"IPINT")) {
        ipi.CST = LerCodigo(l, u"CST", StrToCSTIPI);
    }
}

void LerPIS(TLeitor& l, TImposto& imp) {
    if (Presente(l, 3, u"PIS")) {
        imp.PIS.CST = LerCodigo(l, u"CST", StrToCSTPIS);
        imp.PIS.vBC = LerCur(l, u"vBC");
        imp.PIS.pPIS = LerCur(l, u"pPIS");
        imp.PIS.vPIS = LerCur(l, u"vPIS");
        imp.PIS.qBCProd = LerCur(l, u"qBCProd", tcDe4);
        imp.PIS.vAliqProd = LerCur(l, u"vAliqProd", tcDe4);
    }
    if (Presente(l, 3, u"PISST")) {
        imp.PISST.vBc = LerCur(l, u"vBC");
        imp.PISST.pPis = LerCur(l, u"pPIS");
        imp.PISST.qBCProd = LerCur(l, u"qBCProd", tcDe4);
        imp.PISST.vAliqProd = LerCur(l, u"vAliqProd", tcDe4);
        imp.PISST.vPIS = LerCur(l, u"vPIS");
        imp.PISST.indSomaPISST = LerCodigo(l, u"indSomaPISST", StrToindSomaPISST);
    }
}

void LerCOFINS(TLeitor& l, TImposto& imp) {
    if (Presente(l, 3, u"COFINS")) {
        imp.COFINS.CST = LerCodigo(l, u"CST", StrToCSTCOFINS);
        imp.COFINS.vBC = LerCur(l, u"vBC");
        imp.COFINS.pCOFINS = LerCur(l, u"pCOFINS");
        imp.COFINS.qBCProd = LerCur(l, u"qBCProd", tcDe4);
        imp.COFINS.vAliqProd = LerCur(l, u"vAliqProd", tcDe4);
        imp.COFINS.vCOFINS = LerCur(l, u"vCOFINS");
    }
    if (Presente(l, 3, u"COFINSST")) {
        imp.COFINSST.vBC = LerCur(l, u"vBC");
        imp.COFINSST.pCOFINS = LerCur(l, u"pCOFINS");
        imp.COFINSST.qBCProd = LerCur(l, u"qBCProd", tcDe4);
        imp.COFINSST.vAliqProd = LerCur(l, u"vAliqProd", tcDe4);
        imp.COFINSST.vCOFINS = LerCur(l, u"vCOFINS");
        imp.COFINSST.indSomaCOFINSST = LerCodigo(l, u"indSomaCOFINSST", StrToindSomaCOFINSST);
    }
}

void LerISSQN(TLeitor& l, TISSQN& s) {
    s.vBC = LerCur(l, u"vBC");
    s.vAliq = LerCur(l, u"vAliq");
    s.vISSQN = LerCur(l, u"vISSQN");
    s.cMunFG = LerInt(l, u"cMunFG");
    s.cListServ = LerStr(l, u"cListServ");
    s.cSitTrib = LerCodigo(l, u"cSitTrib", StrToISSQNcSitTrib);
    s.vDeducao = LerCur(l, u"vDeducao");
    s.vOutro = LerCur(l, u"vOutro");
    s.vDescIncond = LerCur(l, u"vDescIncond");
    s.vDescCond = LerCur(l, u"vDescCond");
    s.vISSRet = LerCur(l, u"vISSRet");
    s.indISS = LerCodigo(l, u"indISS", StrToindISS);
    s.cServico = LerStr(l, u"cServico");
    s.cMun = LerInt(l, u"cMun");
    s.cPais = LerInt(l, u"cPais");
    s.nProcesso = LerStr(l, u"nProcesso");
    s.indIncentivo = LerCodigo(l, u"indIncentivo", StrToindIncentivo);
}

// imposto, impostoDevol and obsItem of the item whose det element is at level 1.
void LerImpostos(TLeitor& l, TDetCollectionItem& det, TTipoNFe tpNF) {
    TImposto& imp = det.Imposto;
    // Not tested: without imposto the groups below are looked for in what level 2 still holds.
    l.Extrai(2, u"imposto");
    imp.vTotTrib = LerCur(l, u"vTotTrib");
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
        imp.II.vBc = LerCur(l, u"vBC");
        imp.II.vDespAdu = LerCur(l, u"vDespAdu");
        imp.II.vII = LerCur(l, u"vII");
        imp.II.vIOF = LerCur(l, u"vIOF");
    }
    LerPIS(l, imp);
    LerCOFINS(l, imp);
    if (Presente(l, 3, u"ISSQN")) {
        LerISSQN(l, imp.ISSQN);
    }
    if (Presente(l, 2, u"impostoDevol")) {
        det.pDevol = LerCur(l, u"pDevol");
        if (Presente(l, 3, u"IPI")) {
            det.vIPIDevol = LerCur(l, u"vIPIDevol");
        }
    }
    if (Presente(l, 2, u"obsItem")) {
        if (Presente(l, 3, u"obsCont")) {
            LerObservacao(l, det.obsCont);
        }
        if (Presente(l, 3, u"obsFisco")) {
            LerObservacao(l, det.obsFisco);
        }
    }
}

String TagDet(char16_t aspas, StringView numero) {
    constexpr StringView kDet = u"det nItem=";
    String tag;
    tag.reserve(kDet.size() + numero.size() + 2);
    tag += kDet;
    tag += aspas;
    tag += numero;
    tag += aspas;
    return tag;
}

} // namespace

void TNFeR::LerItens() {
    // The whole text is kept with its tag index, which the groups after the items read again.
    const TTextoLeitor arquivo = Leitor.Arquivo;
    CorteItens corte = CortarTextoItens(arquivo);
    const bool inteiro = corte.inteiro;
    const size_t inicio = corte.inicio;
    TextoItens itens(std::move(corte.texto));
    StringView atual = itens.ItemAtual();
    NFe.Det.Clear();
    while (!atual.empty()) {
        // An item standing as it is in the whole text is read there, with the whole text's tag index.
        const std::optional<size_t> noOriginal = inteiro ? itens.InicioNoOriginal() : std::nullopt;
        Leitor.Arquivo =
            noOriginal ? arquivo.Trecho(inicio + *noOriginal, atual.size()) : TTextoLeitor(String(atual));
        const String textoNItem = TextoNItem(atual, aspas_);
        const int32_t nItem = rtl::StrToInt(textoNItem);
        itens.RemoverAtual(atual.size());
        atual = itens.ItemAtual();

        // A number written otherwise than its decimal text (01, a blank) misses its element; the whole text
        // now holds only this item, so any det start finds it and the item never reads the previous one's.
        if (!Leitor.Extrai(1, TNomeTag(TagDet(aspas_, rtl::IntToStr(nItem))), u"det")) {
            Leitor.Extrai(1, u"det", u"det");
        }
        // The levels below still hold the previous item's groups, which would answer for a group this item
        // lacks and copy that item's values into this one.
        Leitor.EsquecerNiveis(2);
        TDetCollectionItem& det = NFe.Det.New();
        det.Prod.nItem = nItem;
        det.infAdProd = LerStr(Leitor, u"infAdProd");
        Leitor.Extrai(2, u"prod");
        LerProd(Leitor, det.Prod, NFe.infNFe.GetVersao());
        LerImpostos(Leitor, det, NFe.Ide.tpNF);
    }
    Leitor.Arquivo = arquivo;
}

} // namespace nfe
