#include "nfe/NFeLeitor.h"

#include "nfe/NFeUtil.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace nfe {

namespace {

using rtl::Variant;

constexpr int32_t kNiveis = 11;
constexpr size_t kMaiorNomeIndexado = 64;
// A group is indexed from this read on: building the index costs about as much as a few searches.
constexpr int32_t kLeiturasAntesDoIndice = 4;

[[noreturn]] void throwListIndex(int64_t index) {
    throw rtl::EListError(u"List index out of bounds (" + rtl::IntToStr(index) + u")");
}

// Equality by bytes: cheaper than the character-wise comparison of the string type.
bool mesmoTexto(StringView a, StringView b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0);
}

StringView trimView(StringView s) {
    while (!s.empty() && s.front() <= 32) {
        s.remove_prefix(1);
    }
    while (!s.empty() && s.back() <= 32) {
        s.remove_suffix(1);
    }
    return s;
}

char16_t upperAscii(char16_t c) {
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
}

// "<" + the ASCII-upper-cased name + ">" and "</" + the same + ">", into reused buffers.
void buildTags(String& open, String& close, StringView name) {
    open.resize(name.size() + 2);
    close.resize(name.size() + 3);
    char16_t* o = open.data();
    char16_t* c = close.data();
    o[0] = u'<';
    c[0] = u'<';
    c[1] = u'/';
    for (size_t i = 0; i < name.size(); ++i) {
        o[i + 1] = c[i + 2] = upperAscii(name[i]);
    }
    o[name.size() + 1] = u'>';
    c[name.size() + 2] = u'>';
}

// A hash of a short name, read four code units at a time.
uint64_t hashNome(StringView nome) {
    uint64_t h = 0x9E3779B97F4A7C15u ^ nome.size();
    size_t i = 0;
    for (uint64_t bloco = 0; i + 4 <= nome.size(); i += 4) {
        std::memcpy(&bloco, nome.data() + i, sizeof bloco);
        h = (h ^ bloco) * 0xFF51AFD7ED558CCDu;
        h ^= h >> 29;
    }
    for (; i < nome.size(); ++i) {
        h = (h ^ nome[i]) * 0xC4CEB9FE1A85EC53u;
    }
    return h ^ (h >> 32);
}

// 1-based position as the platform's Pos: 0 when absent.
size_t pos(StringView needle, StringView text) {
    const size_t found = rtl::FindText(text, needle);
    return found == StringView::npos ? 0 : found + 1;
}

// The stretch from the 1-based index of count characters, clipped as the platform's Copy.
StringView copyView(StringView s, size_t index, size_t count) {
    const size_t start = std::max<size_t>(index, 1) - 1;
    if (start >= s.size()) {
        return {};
    }
    return s.substr(start, count);
}

int32_t piece(StringView v, size_t index, size_t count) {
    return rtl::StrToInt(copyView(v, index, count));
}

int32_t lenientPiece(StringView v, size_t index, size_t count) {
    return rtl::StrToIntDef(copyView(v, index, count), 0);
}

// Day, month and year are read in this order, each from its 1-based position.
rtl::TDateTime readDate(StringView v, size_t dayAt, size_t monthAt, size_t yearAt) {
    const int32_t day = piece(v, dayAt, 2);
    const int32_t month = piece(v, monthAt, 2);
    const int32_t year = piece(v, yearAt, 4);
    return rtl::EncodeDate(year, month, day);
}

// Second, minute and hour are read in this order; a lenient second reads as 0 when unreadable.
rtl::TDateTime readTime(StringView v, size_t secondAt, size_t minuteAt, size_t hourAt, bool lenientSecond) {
    const int32_t second = lenientSecond ? lenientPiece(v, secondAt, 2) : piece(v, secondAt, 2);
    const int32_t minute = piece(v, minuteAt, 2);
    const int32_t hour = piece(v, hourAt, 2);
    return rtl::EncodeTime(hour, minute, second, 0);
}

// The offset from UTC and fractions of a second are ignored: the wall-clock time is kept as written.
rtl::TDateTime readDatHor(StringView v) {
    if (v.find(u'/') == StringView::npos) {
        const rtl::TDateTime date = readDate(v, 9, 6, 1);
        return date + readTime(v, 18, 15, 12, true);
    }
    const char16_t eleventh = v.size() >= 11 ? v[10] : u'\0';
    const rtl::TDateTime date = readDate(v, 1, 4, 7);
    if (eleventh == u'T' || eleventh == u' ') {
        return date + readTime(v, 18, 15, 12, true);
    }
    return date + readTime(v, 17, 14, 11, true);
}

bool isDateType(TTipoCampo t) {
    switch (t) {
    case TTipoCampo::tcDat:
    case TTipoCampo::tcDatHor:
    case TTipoCampo::tcHor:
    case TTipoCampo::tcDatCFe:
    case TTipoCampo::tcHorCFe:
    case TTipoCampo::tcDatVcto:
    case TTipoCampo::tcDatHorCFe:
    case TTipoCampo::tcDatBol:
        return true;
    default:
        return false;
    }
}

Variant converter(TTipoCampo tipo, StringView v, StringView upperTag) {
    if (v.empty() && (tipo == TTipoCampo::tcInt || tipo == TTipoCampo::tcInt64 || isDateType(tipo))) {
        return Variant::Integer(0);
    }
    switch (tipo) {
    case TTipoCampo::tcStr:
        return Variant::Text(ReverterFiltroTextoXML(v));
    case TTipoCampo::tcEsp:
        return Variant::Text(String(v));
    case TTipoCampo::tcInt:
        return Variant::Integer(rtl::StrToIntDef(OnlyNumber(v), 0));
    case TTipoCampo::tcInt64: {
        int64_t value = 0;
        return Variant::Int64(rtl::TryStrToInt64(OnlyNumber(v), value) ? value : 0);
    }
    case TTipoCampo::tcDe2:
    case TTipoCampo::tcDe3:
    case TTipoCampo::tcDe4:
    case TTipoCampo::tcDe5:
    case TTipoCampo::tcDe6:
    case TTipoCampo::tcDe7:
    case TTipoCampo::tcDe8:
    case TTipoCampo::tcDe10:
        return Variant::Floating(StringToFloatDef(v, 0));
    case TTipoCampo::tcDat:
        return Variant::Date(readDate(v, 9, 6, 1));
    case TTipoCampo::tcDatHor:
        return Variant::Floating(readDatHor(v));
    case TTipoCampo::tcHor:
        return Variant::Date(readTime(v, 7, 4, 1, false));
    case TTipoCampo::tcDatCFe:
        return Variant::Date(readDate(v, 7, 5, 1));
    case TTipoCampo::tcHorCFe:
        return Variant::Date(readTime(v, 5, 3, 1, false));
    case TTipoCampo::tcDatVcto:
        return Variant::Date(readDate(v, 1, 4, 7));
    case TTipoCampo::tcDatHorCFe: {
        const rtl::TDateTime date = readDate(v, 7, 5, 1);
        return Variant::Floating(date + readTime(v, 13, 11, 9, false));
    }
    case TTipoCampo::tcDatBol:
        return Variant::Date(readDate(v, 1, 3, 5));
    case TTipoCampo::tcBoolStr:
    case TTipoCampo::tcStrOrig:
    case TTipoCampo::tcNumStr:
    case TTipoCampo::tcDe1:
        break;
    }
    // These types have no reading: every value, the empty one included, is refused.
    throw rtl::Exception(u"Tag <" + String(upperTag) + u"> com conteúdo inválido. " + String(v));
}

int32_t posAtributo(StringView nome, StringView texto, int32_t inicio) {
    if (!nome.empty() && nome.back() == u'=') {
        return rtl::PosEx(nome, texto, inicio);
    }
    const int32_t p = rtl::PosEx(String(nome) + u"=", texto, inicio);
    return p != 0 ? p : rtl::PosEx(String(nome) + u" ", texto, inicio);
}

} // namespace

String TLeitor::rExtrai(int32_t nivel, StringView TagInicio, StringView TagFim, int32_t item) {
    guardarNivel(0, Arquivo);
    const int64_t anterior = static_cast<int64_t>(nivel) - 1;
    if (anterior < 0 || anterior >= kNiveis) {
        throwListIndex(anterior);
    }
    Grupo.clear();
    const StringView inicio = trimView(TagInicio);
    StringView fim = trimView(TagFim);
    if (fim.empty()) {
        fim = inicio;
    }
    const size_t L = fim.size();
    // "</" + end name + ">"; the first of it, else the first "</" + end name + ":", is found in one pass over
    // the occurrences of "</" + end name.
    String& close = closeTag_;
    close.assign(u"</").append(fim).push_back(u'>');
    const auto findClose = [&close](StringView text) {
        const StringView prefixo = StringView(close).substr(0, close.size() - 1);
        size_t doisPontos = 0;
        for (size_t p = rtl::FindText(text, prefixo); p != StringView::npos;
             p = rtl::FindText(text, prefixo, p + 1)) {
            const size_t seguinte = p + prefixo.size();
            if (seguinte < text.size() && text[seguinte] == u'>') {
                return p + 1;
            }
            if (seguinte < text.size() && text[seguinte] == u':' && doisPontos == 0) {
                doisPontos = p + 1;
            }
        }
        return doisPontos;
    };

    StringView w = pularItens(static_cast<size_t>(anterior), item);
    const size_t a = findClose(w);
    w = copyView(w, 1, a + L + 3);

    String& open = openTag_;
    open.assign(u"<").append(inicio).push_back(u'>');
    size_t start = 0;
    for (char16_t last : {u'>', u' ', u':'}) {
        open.back() = last;
        start = pos(open, w);
        if (start != 0) {
            break;
        }
    }
    if (start == 0) {
        return {};
    }
    w = copyView(w, start, w.size());
    // The closing form at a is the first of the bounded text, so searching again from a start tag before it
    // would find it at the same place; only an end name holding "<" can put the start tag after it.
    const size_t b = (a != 0 && start <= a) ? a - start + 1 : findClose(w);
    String result = rtl::TrimRight(copyView(w, 1, b + L + 2));
    if (nivel >= kNiveis) {
        throwListIndex(nivel);
    }
    guardarNivel(static_cast<size_t>(nivel), result);
    Grupo = result;
    return result;
}

// Drops item - 1 elements: each time the text up to the first closing tag (closeTag_) and the character after
// it, or only L + 2 characters when there is none.
StringView TLeitor::pularItens(size_t anterior, int32_t item) {
    const StringView texto = Nivel_[anterior];
    const int32_t pular = item > 1 ? item - 1 : 0;
    const StringView fim = StringView(closeTag_).substr(2, closeTag_.size() - 3);
    const bool continua = salto_.nivel == anterior && salto_.versao == versao_[anterior] &&
                          salto_.fim == fim && salto_.itens <= pular;
    int32_t feitos = continua ? salto_.itens : 0;
    StringView w = texto.substr(continua ? salto_.offset : 0);
    for (; feitos < pular && !w.empty(); ++feitos) {
        w = copyView(w, pos(closeTag_, w) + fim.size() + 3, w.size());
    }
    if (pular > 0) {
        salto_.nivel = anterior;
        salto_.versao = versao_[anterior];
        salto_.fim.assign(fim);
        salto_.itens = feitos;
        salto_.offset = texto.size() - w.size();
    }
    return w;
}

void TLeitor::guardarNivel(size_t n, const String& texto) {
    if (!mesmoTexto(Nivel_[n], texto)) {
        Nivel_[n] = texto;
        ++versao_[n];
    }
}

rtl::Variant TLeitor::rCampo(TTipoCampo Tipo, StringView TAG, StringView TAGparada) {
    upperGrupo();
    const StringView tag = trimView(TAG);
    buildTags(openTag_, closeTag_, tag);
    if (++leiturasDoGrupo_ == kLeiturasAntesDoIndice) {
        indexarMarcas();
    }
    size_t ini = 0;
    size_t fechamento = 0;
    if (indexavel(tag)) {
        const Marca marca = buscarMarca(StringView(openTag_).substr(1, tag.size()));
        ini = marca.abre + 1;
        fechamento = marca.fecha + 1;
    } else {
        ini = pos(openTag_, grupoUpper_);
        fechamento = pos(closeTag_, grupoUpper_);
    }
    size_t fim = fechamento;
    const StringView parada = trimView(TAGparada);
    if (!parada.empty()) {
        buildTags(stopTag_, stopClose_, parada);
        fim = indexavel(parada) ? buscarMarca(StringView(stopTag_).substr(1, parada.size())).abre + 1
                                : pos(stopTag_, grupoUpper_);
        if (fim == 0) {
            fim = ini;
        }
    }
    StringView valor;
    if (fim >= ini) {
        size_t inicio = 1;
        if (ini != 0) {
            inicio = ini + tag.size() + 2;
        } else {
            const size_t gt = StringView(Grupo).substr(0, fim).rfind(u'>');
            inicio = gt == StringView::npos ? 1 : gt + 2;
        }
        if (fechamento > inicio) {
            valor = trimView(copyView(Grupo, inicio, fechamento - inicio));
        }
    }
    return converter(Tipo, valor, StringView(openTag_).substr(1, tag.size()));
}

String TLeitor::rCampoCNPJCPF(StringView TAGparada) {
    String cnpj = rCampo(TTipoCampo::tcStr, u"CNPJ", TAGparada).AsString();
    if (trimView(cnpj).empty()) {
        return rCampo(TTipoCampo::tcStr, u"CPF", TAGparada).AsString();
    }
    return cnpj;
}

rtl::Variant TLeitor::rAtributo(StringView Atributo, StringView Tag) {
    const StringView atributo = trimView(Atributo);
    if (atributo.empty()) {
        return Variant::Text({});
    }
    const StringView tag = trimView(Tag);
    const int32_t ip = tag.empty() ? 0 : rtl::Pos(tag, Grupo);
    int32_t pa = posAtributo(atributo, Grupo, 1);
    // An attribute of the same name before the tag belongs to an enclosing element.
    if (ip > 0 && ip > pa) {
        pa = posAtributo(atributo, Grupo, ip);
    }
    if (pa == 0) {
        return Variant::Text({});
    }
    const StringView resto =
        trimView(copyView(Grupo, static_cast<size_t>(pa) + atributo.size(), Grupo.size()));
    const size_t apostrofo = resto.find(u'\'');
    const size_t aspas = resto.find(u'"');
    char16_t aspa = u'"';
    if (apostrofo != StringView::npos && (aspas == StringView::npos || apostrofo < aspas)) {
        aspa = u'\'';
    } else if (aspas == StringView::npos) {
        return Variant::Text({});
    }
    // Blanks just inside the opening quote are lost; without a closing quote there is no value.
    const StringView dentro = trimView(resto.substr(resto.find(aspa) + 1));
    const size_t fecho = dentro.find(aspa);
    if (fecho == StringView::npos || fecho == 0) {
        return Variant::Text({});
    }
    return Variant::Text(ReverterFiltroTextoXML(dentro.substr(0, fecho)));
}

int32_t TLeitor::PosLast(StringView SubStr, StringView S) {
    // Searching again one character after each hit ends at the last start position of any occurrence.
    if (SubStr.empty() || S.empty()) {
        return 0;
    }
    const size_t found = S.rfind(SubStr);
    return found == StringView::npos ? 0 : static_cast<int32_t>(found + 1);
}

const String& TLeitor::Nivel(int32_t n) const {
    if (n < 0 || n >= kNiveis) {
        throwListIndex(n);
    }
    return Nivel_[static_cast<size_t>(n)];
}

StringView TLeitor::upperGrupo() {
    if (!mesmoTexto(grupoCache_, Grupo)) {
        grupoCache_ = Grupo;
        grupoUpper_ = Grupo;
        for (char16_t& c : grupoUpper_) {
            c = upperAscii(c);
        }
        indexado_ = false;
        leiturasDoGrupo_ = 0;
    }
    return grupoUpper_;
}

void TLeitor::indexarMarcas() {
    const StringView g = grupoUpper_;
    const auto aberturas = static_cast<size_t>(std::count(g.begin(), g.end(), u'<'));
    size_t capacidade = 16;
    while (capacidade < 2 * aberturas) {
        capacidade *= 2;
    }
    // Slots of an earlier group count as free, so the table is not cleared for each group.
    if (marcas_.size() < capacidade) {
        marcas_.resize(capacidade);
    }
    mascara_ = capacidade - 1;
    ++geracao_;
    indexado_ = true;
    // Each "<" takes its name up to the first ">" after it; names longer than the longest looked up are left
    // out. The "<"s since the last ">" wait in abertas_ for the next ">". A name "/X" is the closing tag of
    // X.
    abertas_.clear();
    const auto marca = [this, g](size_t pos) {
        if (g[pos] == u'<') {
            abertas_.push_back(pos);
            return;
        }
        for (size_t abre : abertas_) {
            if (pos - abre - 1 > kMaiorNomeIndexado) {
                continue;
            }
            const StringView nome = g.substr(abre + 1, pos - abre - 1);
            const bool fechamento = !nome.empty() && nome.front() == u'/';
            Marca& slot = slotDaMarca(fechamento ? nome.substr(1) : nome);
            if (slot.geracao != geracao_) {
                slot = Marca{fechamento ? nome.substr(1) : nome, slot.hash, geracao_};
            }
            size_t& primeira = fechamento ? slot.fecha : slot.abre;
            primeira = std::min(primeira, abre);
        }
        abertas_.clear();
    };
    size_t i = 0;
#ifdef __SSE2__
    const __m128i menor = _mm_set1_epi16(static_cast<short>(u'<'));
    const __m128i maior = _mm_set1_epi16(static_cast<short>(u'>'));
    for (; i + 8 <= g.size(); i += 8) {
        const __m128i bloco = _mm_loadu_si128(reinterpret_cast<const __m128i*>(g.data() + i));
        auto mascara = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(bloco, menor), _mm_cmpeq_epi16(bloco, maior))));
        // Two mask bits per character.
        while (mascara != 0) {
            const auto bit = static_cast<unsigned>(__builtin_ctz(mascara));
            marca(i + bit / 2);
            mascara &= ~(3u << bit);
        }
    }
#endif
    for (; i < g.size(); ++i) {
        if (g[i] == u'<' || g[i] == u'>') {
            marca(i);
        }
    }
}

// Whether the index answers for a tag name: a name without ">" matches only its own entry, since the first
// ">" after a "<" closes the name, and its closing form "/" + name must fit the indexed length too; a name
// starting with "/" is kept only as a closing tag.
bool TLeitor::indexavel(StringView nome) const {
    return indexado_ && nome.size() < kMaiorNomeIndexado && nome.find(u'>') == StringView::npos &&
           (nome.empty() || nome.front() != u'/');
}

// The slot holding nome (upper-cased), or the free slot where it would go.
TLeitor::Marca& TLeitor::slotDaMarca(StringView nome) {
    const uint64_t hash = hashNome(nome);
    for (size_t i = static_cast<size_t>(hash) & mascara_;; i = (i + 1) & mascara_) {
        Marca& slot = marcas_[i];
        if (slot.geracao != geracao_) {
            slot.hash = hash;
            return slot;
        }
        if (slot.hash == hash && mesmoTexto(slot.nome, nome)) {
            return slot;
        }
    }
}

// The positions of nome in the current index; npos for both when it is not there.
TLeitor::Marca TLeitor::buscarMarca(StringView nome) {
    const Marca& slot = slotDaMarca(nome);
    return slot.geracao == geracao_ ? slot : Marca{};
}

} // namespace nfe
