#include "nfe/NFeLeitor.h"

#include "nfe/NFeUtil.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstring>
#include <utility>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace nfe {

namespace {

using rtl::Variant;

constexpr int32_t kNiveis = 11;

[[noreturn]] void throwListIndex(int64_t index) {
    throw rtl::EListError(u"List index out of bounds (" + rtl::IntToStr(index) + u")");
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

Variant converter(TTipoCampo tipo, StringView v, StringView tag) {
    if (v.empty() && (tipo == TTipoCampo::tcInt || tipo == TTipoCampo::tcInt64 || isDateType(tipo))) {
        return Variant::Integer(0);
    }
    // Most tags read are absent: an empty text or number is given without its conversion.
    switch (tipo) {
    case TTipoCampo::tcStr:
        return Variant::Text(TLeitor::Texto(v));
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
        return Variant::Floating(TLeitor::Decimal(v));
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
    throw rtl::Exception(u"Tag <" + rtl::UpperCase(tag) + u"> com conteúdo inválido. " + String(v));
}

int32_t posAtributo(StringView nome, StringView texto, int32_t inicio) {
    if (!nome.empty() && nome.back() == u'=') {
        return rtl::PosEx(nome, texto, inicio);
    }
    const int32_t p = rtl::PosEx(String(nome) + u"=", texto, inicio);
    return p != 0 ? p : rtl::PosEx(String(nome) + u" ", texto, inicio);
}

} // namespace

namespace {

using TNome = TFonteLeitor::Nome;

size_t forma(bool fecha, char16_t apos) {
    return (fecha ? 3 : 0) + (apos == u'>' ? 0 : apos == u' ' ? 1 : 2);
}

// The first "<" at or after de; npos when none.
size_t proximoMenor(StringView t, size_t de) {
    size_t i = de;
#ifdef __SSE2__
    const __m128i menor = _mm_set1_epi16(static_cast<short>(u'<'));
    for (; i + 8 <= t.size(); i += 8) {
        const __m128i bloco = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t.data() + i));
        const auto mascara = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(bloco, menor)));
        if (mascara != 0) {
            return i + static_cast<unsigned>(__builtin_ctz(mascara)) / 2;
        }
    }
#endif
    for (; i < t.size(); ++i) {
        if (t[i] == u'<') {
            return i;
        }
    }
    return StringView::npos;
}

// Two texts written alike, compared four code units at a time: they are tag names, a few code units long,
// for which the library's comparison costs a call.
bool igual(StringView a, StringView b) {
    if (a.size() != b.size()) {
        return false;
    }
    size_t i = 0;
    for (uint64_t x = 0, y = 0; i + 4 <= a.size(); i += 4) {
        std::memcpy(&x, a.data() + i, sizeof x);
        std::memcpy(&y, b.data() + i, sizeof y);
        if (x != y) {
            return false;
        }
    }
    for (; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

// The same name as at a in t, ignoring ASCII case; the run written alike is compared four code units at a
// time.
[[gnu::noinline]] bool mesmoNomeMaiusculo(StringView t, size_t a, StringView nome) {
    const char16_t* x = t.data() + a;
    size_t i = 0;
    for (uint64_t bx = 0, by = 0; i + 4 <= nome.size(); i += 4) {
        std::memcpy(&bx, x + i, sizeof bx);
        std::memcpy(&by, nome.data() + i, sizeof by);
        if (bx != by) {
            break;
        }
    }
    while (i < nome.size() && x[i] == nome[i]) {
        ++i;
    }
    for (; i < nome.size(); ++i) {
        if (rtl::UpperAscii(x[i]) != rtl::UpperAscii(nome[i])) {
            return false;
        }
    }
    return true;
}

// The same name as at a in t. Names are nearly always written alike: when both lie in t with eight code
// units to read, one block comparison settles a short one.
bool mesmoNome(StringView t, size_t a, StringView nome, bool nomeNoTexto) {
#ifdef __SSE2__
    // Only a name inside t may be read past its end, up to the end of t.
    if (nomeNoTexto && nome.size() <= 8 && a + 8 <= t.size() &&
        static_cast<size_t>(nome.data() - t.data()) + 8 <= t.size()) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t.data() + a));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(nome.data()));
        const auto iguais = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(x, y)));
        const unsigned usados = (1u << (2 * nome.size())) - 1;
        if ((iguais & usados) == usados) {
            return true;
        }
    }
#else
    (void)nomeNoTexto;
#endif
    return mesmoNomeMaiusculo(t, a, nome);
}

// The slot of the table holding a name (matched ignoring ASCII case), or the free slot where it goes.
[[gnu::always_inline]] inline uint32_t& slotDoNome(TFonteLeitor& f, StringView nome, uint64_t hash,
                                                   bool nomeNoTexto) {
    const StringView t = f.texto;
    const size_t mascara = f.tabela.size() - 1;
    for (size_t i = static_cast<size_t>(hash) & mascara;; i = (i + 1) & mascara) {
        uint32_t& slot = f.tabela[i];
        if (slot == 0) {
            return slot;
        }
        const TNome& n = f.nomes[slot - 1];
        if (n.hash == hash && n.tamanho == nome.size() && mesmoNome(t, n.exemplo, nome, nomeNoTexto)) {
            return slot;
        }
    }
}

void dobrarTabela(TFonteLeitor& f) {
    f.tabela.assign(f.tabela.size() * 2, 0);
    const size_t mascara = f.tabela.size() - 1;
    for (size_t k = 0; k < f.nomes.size(); ++k) {
        size_t i = static_cast<size_t>(f.nomes[k].hash) & mascara;
        while (f.tabela[i] != 0) {
            i = (i + 1) & mascara;
        }
        f.tabela[i] = static_cast<uint32_t>(k + 1);
    }
}

// Where the name starting at s ends: its first ">", " ", ":" or "<"; t.size() when there is none.
size_t fimDoNome(StringView t, size_t s) {
    size_t i = s;
#ifdef __SSE2__
    const __m128i maior = _mm_set1_epi16(static_cast<short>(u'>'));
    const __m128i espaco = _mm_set1_epi16(static_cast<short>(u' '));
    const __m128i doisPontos = _mm_set1_epi16(static_cast<short>(u':'));
    const __m128i menor = _mm_set1_epi16(static_cast<short>(u'<'));
    for (; i + 8 <= t.size(); i += 8) {
        const __m128i bloco = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t.data() + i));
        const __m128i fim =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(bloco, maior), _mm_cmpeq_epi16(bloco, espaco)),
                         _mm_or_si128(_mm_cmpeq_epi16(bloco, doisPontos), _mm_cmpeq_epi16(bloco, menor)));
        const auto mascara = static_cast<unsigned>(_mm_movemask_epi8(fim));
        if (mascara != 0) {
            return i + static_cast<unsigned>(__builtin_ctz(mascara)) / 2;
        }
    }
#endif
    while (i < t.size() && !TNomeTag::terminaNome(t[i])) {
        ++i;
    }
    return i;
}

// The index in nomes of a name (matched ignoring ASCII case), added when new.
uint32_t indiceDoNome(TFonteLeitor& f, StringView nome) {
    const uint64_t hash = TNomeTag::hashDe(nome);
    uint32_t* slot = &slotDoNome(f, nome, hash, true);
    if (*slot == 0) {
        if (2 * (f.nomes.size() + 1) > f.tabela.size()) {
            dobrarTabela(f);
            slot = &slotDoNome(f, nome, hash, true);
        }
        f.nomes.push_back({hash,
                           static_cast<uint32_t>(nome.data() - f.texto.data()),
                           static_cast<uint32_t>(nome.size()),
                           {},
                           {}});
        *slot = static_cast<uint32_t>(f.nomes.size());
        f.marcar(hash);
    }
    return *slot - 1;
}

void indexar(TFonteLeitor& f) {
    const StringView t = f.texto;
    struct Registro {
        uint32_t pos;
        uint32_t nome;
        uint32_t forma;
    };
    std::vector<Registro> registros;
    registros.reserve(t.size() / 8);
    // An invoice holds some two hundred names, one to every fifty or so code units of a small one: room for
    // them from the start spares the growing of the list and the table.
    const size_t nomesPrevistos = std::clamp<size_t>(t.size() / 50, 32, 512);
    f.nomes.clear();
    f.filtro.fill(0);
    f.nomes.reserve(nomesPrevistos);
    f.tabela.assign(std::bit_ceil(2 * nomesPrevistos), 0);
    struct {
        StringView nome;
        uint32_t indice = 0;
    } abertura;
    for (size_t p = proximoMenor(t, 0); p != StringView::npos; p = proximoMenor(t, p + 1)) {
        const bool fecha = p + 1 < t.size() && t[p + 1] == u'/';
        const size_t s = p + 1 + (fecha ? 1 : 0);
        const size_t q = fimDoNome(t, s);
        if (q == t.size() || t[q] == u'<' || q == s) {
            continue;
        }
        const StringView nome = t.substr(s, q - s);
        const uint32_t indice = fecha && igual(abertura.nome, nome) ? abertura.indice : indiceDoNome(f, nome);
        const size_t k = forma(fecha, t[q]);
        ++f.nomes[indice].quantas[k];
        registros.push_back({static_cast<uint32_t>(p), indice, static_cast<uint32_t>(k)});
        // Most elements hold only text, so a closing tag is most often the start tag just before it.
        abertura = {fecha ? StringView() : nome, indice};
    }
    // Each form's positions side by side, in text order; the counts are rebuilt while filling.
    uint32_t inicio = 0;
    for (TNome& n : f.nomes) {
        for (size_t k = 0; k < TFonteLeitor::kFormas; ++k) {
            n.inicio[k] = inicio;
            inicio += n.quantas[k];
            n.quantas[k] = 0;
        }
    }
    f.posicoes.resize(registros.size());
    for (const Registro& r : registros) {
        TNome& n = f.nomes[r.nome];
        f.posicoes[n.inicio[r.forma] + n.quantas[r.forma]++] = r.pos;
    }
    f.indexado = true;
}

} // namespace

// The look-ups of one tag name in a source: by the index when the name is one it answers for (not empty,
// not starting with "/", free of the name's end characters), else by searching the text.
class TBuscaTag {
public:
    TBuscaTag(TFonteLeitor& f, const TNomeTag& tag) : f_(f), nome_(tag.nome()) {
        indexavel_ = tag.indexavel() && f.texto.size() <= UINT32_MAX;
        if (indexavel_) {
            if (!f.indexado) {
                indexar(f);
            }
            const uint32_t slot = slotDoNome(f, nome_, tag.hash(), false);
            entrada_ = slot != 0 ? &f.nomes[slot - 1] : nullptr;
        }
    }

    // The first "<" + name + apos ("</" when fecha) lying wholly within [de, ate) of the source; npos when
    // none. Case-sensitive when exato, else as the upper-cased text holds it.
    size_t primeira(bool fecha, char16_t apos, size_t de, size_t ate, bool exato) const {
        const size_t tamanho = nome_.size() + (fecha ? 3 : 2);
        if (ate < de || ate - de < tamanho) {
            return StringView::npos;
        }
        if (!indexavel_) {
            return buscarNoTexto(fecha, apos, de, ate, exato);
        }
        if (entrada_ == nullptr) {
            return StringView::npos;
        }
        const size_t k = forma(fecha, apos);
        const uint32_t* primeiro = f_.posicoes.data() + entrada_->inicio[k];
        const size_t quantas = entrada_->quantas[k];
        const uint32_t* ultimo = primeiro + quantas;
        // From the last stop, steps doubling in length find a stretch holding the first position at or
        // after de; before it the whole list is searched.
        auto de0 = primeiro;
        auto ate0 = ultimo;
        if (const size_t dica = entrada_->dica[k]; dica < quantas && primeiro[dica] <= de) {
            size_t baixo = dica;
            size_t alto = dica + 1;
            for (size_t passo = 1; alto < quantas && primeiro[alto] < de; passo *= 2) {
                baixo = alto;
                alto = std::min(quantas, alto + passo);
            }
            de0 = primeiro + baixo;
            ate0 = primeiro + std::min(quantas, alto + 1);
        }
        auto it = std::lower_bound(de0, ate0, de);
        entrada_->dica[k] = static_cast<uint32_t>(it - primeiro);
        const StringView t = f_.texto;
        const size_t desvio = fecha ? 2 : 1;
        for (; it != ultimo && *it + tamanho <= ate; ++it) {
            if (!exato || igual(t.substr(*it + desvio, nome_.size()), nome_)) {
                return *it;
            }
        }
        return StringView::npos;
    }

    // The first "</" + name + ">" within [de, ate), else the first "</" + name + ":".
    size_t fechamento(size_t de, size_t ate) const {
        const size_t p = primeira(true, u'>', de, ate, true);
        return p != StringView::npos ? p : primeira(true, u':', de, ate, true);
    }

    StringView nome() const { return nome_; }
    // Neither start nor closing tag of the name is anywhere in the source.
    bool ausente() const { return indexavel_ && entrada_ == nullptr; }

private:
    size_t buscarNoTexto(bool fecha, char16_t apos, size_t de, size_t ate, bool exato) const {
        // An item's start tag, with its number, is looked for here once per item: a short tag is put
        // together without an allocation.
        std::array<char16_t, 32> curta{};
        String longa;
        const StringView abre = fecha ? u"</" : u"<";
        const size_t tamanho = abre.size() + nome_.size() + 1;
        char16_t* tag = curta.data();
        if (tamanho > curta.size()) {
            longa.resize(tamanho);
            tag = longa.data();
        }
        *std::copy(nome_.begin(), nome_.end(), std::copy(abre.begin(), abre.end(), tag)) = apos;
        StringView onde = f_.texto;
        if (!exato) {
            if (!f_.maiusculas) {
                f_.maiusculas = std::make_unique<String>(rtl::UpperCase(f_.texto));
            }
            onde = *f_.maiusculas;
            std::transform(tag, tag + tamanho, tag, rtl::UpperAscii);
        }
        return rtl::FindText(onde.substr(0, ate), StringView(tag, tamanho), de);
    }

    TFonteLeitor& f_;
    StringView nome_;
    bool indexavel_ = false;
    const TNome* entrada_ = nullptr;
};

TTextoLeitor::TTextoLeitor(String texto)
    : fonte_(texto.empty() ? nullptr : std::make_shared<TFonteLeitor>(std::move(texto))),
      tamanho_(fonte_ ? fonte_->texto.size() : 0) {}

TTextoLeitor::TTextoLeitor(const char16_t* texto) : TTextoLeitor(String(texto)) {}

TTextoLeitor::TTextoLeitor(std::shared_ptr<TFonteLeitor> fonte, size_t inicio, size_t tamanho)
    : fonte_(std::move(fonte)), inicio_(inicio), tamanho_(tamanho) {}

// The private copy of the text is left behind: it is made again when asked for.
TTextoLeitor::TTextoLeitor(const TTextoLeitor& outro)
    : fonte_(outro.fonte_), inicio_(outro.inicio_), tamanho_(outro.tamanho_) {}

TTextoLeitor::TTextoLeitor(TTextoLeitor&& outro) noexcept = default;

TTextoLeitor& TTextoLeitor::operator=(const TTextoLeitor& outro) {
    // The same stretch of the same source is the same text: its copy, if made, stays right.
    if (fonte_ != outro.fonte_ || inicio_ != outro.inicio_ || tamanho_ != outro.tamanho_) {
        fonte_ = outro.fonte_;
        inicio_ = outro.inicio_;
        tamanho_ = outro.tamanho_;
        copia_.reset();
    }
    return *this;
}

TTextoLeitor& TTextoLeitor::operator=(TTextoLeitor&& outro) noexcept = default;

TTextoLeitor::~TTextoLeitor() = default;

StringView TTextoLeitor::view() const {
    return fonte_ ? StringView(fonte_->texto).substr(inicio_, tamanho_) : StringView();
}

const String& TTextoLeitor::str() const {
    static const String vazio;
    if (!fonte_) {
        return vazio;
    }
    if (inicio_ == 0 && tamanho_ == fonte_->texto.size()) {
        return fonte_->texto;
    }
    if (!copia_) {
        copia_ = std::make_unique<String>(view());
    }
    return *copia_;
}

// A text of its own, whose index is forgotten since the caller is about to change it.
String& TTextoLeitor::textoProprio() {
    if (!fonte_ || fonte_.use_count() > 1 || inicio_ != 0 || tamanho_ != fonte_->texto.size()) {
        fonte_ = std::make_shared<TFonteLeitor>(String(view()));
        inicio_ = 0;
    } else {
        fonte_->esquecer();
    }
    copia_.reset();
    return fonte_->texto;
}

char16_t& TTextoLeitor::operator[](size_t i) {
    return textoProprio()[i];
}

TTextoLeitor TTextoLeitor::Trecho(size_t inicio, size_t count) const {
    const size_t de = std::min(inicio, tamanho_);
    return {fonte_, inicio_ + de, std::min(count, tamanho_ - de)};
}

void TTextoLeitor::clear() {
    fonte_.reset();
    inicio_ = 0;
    tamanho_ = 0;
    copia_.reset();
}

String TLeitor::rExtrai(int32_t nivel, StringView TagInicio, StringView TagFim, int32_t item) {
    return Extrai(nivel, TNomeTag(TagInicio), TNomeTag(TagFim), item) ? String(Grupo.view()) : String();
}

bool TLeitor::extrair(int32_t nivel, const TNomeTag& TagInicio, const TNomeTag& TagFim, int32_t item) {
    Nivel_[0] = Arquivo;
    const int64_t anterior = static_cast<int64_t>(nivel) - 1;
    if (anterior < 0 || anterior >= kNiveis) {
        throwListIndex(anterior);
    }
    Grupo.clear();
    const TNomeTag& porNomeFim = TagFim.nome().empty() ? TagInicio : TagFim;
    const StringView fim = porNomeFim.nome();
    const TTextoLeitor& texto = Nivel_[static_cast<size_t>(anterior)];
    if (!texto.fonte_) {
        return false;
    }
    TFonteLeitor& f = *texto.fonte_;
    const size_t L = fim.size();
    const size_t ate = texto.inicio_ + texto.tamanho_;
    const TBuscaTag porFim(f, porNomeFim);
    const bool mesmaTag = &porNomeFim == &TagInicio || igual(TagInicio.nome(), fim);
    const TBuscaTag porInicio = mesmaTag ? porFim : TBuscaTag(f, TagInicio);
    // Without a start tag anywhere in the text there is nothing to find.
    if (porInicio.ausente()) {
        return false;
    }
    // W runs from the item's start through one character past the first closing form (only L + 3
    // characters when there is none).
    const size_t w = pularItens(static_cast<size_t>(anterior), porFim, item);
    const size_t a = porFim.fechamento(w, ate);
    const size_t limite = std::min(ate, a != StringView::npos ? a + L + 4 : w + L + 3);
    size_t s = StringView::npos;
    for (char16_t apos : {u'>', u' ', u':'}) {
        s = porInicio.primeira(false, apos, w, limite, true);
        if (s != StringView::npos) {
            break;
        }
    }
    if (s == StringView::npos) {
        return false;
    }
    // The closing form at a is the first of W, so it is the first after a start tag before it too.
    const size_t b = (a != StringView::npos && s <= a) ? a : porFim.fechamento(s, limite);
    size_t termino = std::min(limite, b != StringView::npos ? b + L + 3 : s + L + 2);
    const StringView t = f.texto;
    while (termino > s && t[termino - 1] <= 32) {
        --termino;
    }
    if (nivel >= kNiveis) {
        throwListIndex(nivel);
    }
    Nivel_[static_cast<size_t>(nivel)] = TTextoLeitor(texto.fonte_, s, termino - s);
    Grupo = Nivel_[static_cast<size_t>(nivel)];
    return true;
}

// Drops item - 1 elements: each time the text up to the first closing tag and the character after it, or
// only L + 2 characters when there is none. Returns where the rest starts in the level's source.
size_t TLeitor::pularItens(size_t anterior, const TBuscaTag& porFim, int32_t item) {
    const StringView fim = porFim.nome();
    const TTextoLeitor& texto = Nivel_[anterior];
    const size_t ate = texto.inicio_ + texto.tamanho_;
    const int32_t pular = item > 1 ? item - 1 : 0;
    if (pular == 0) {
        return texto.inicio_;
    }
    Salto& salto = salto_[anterior];
    const bool continua = salto.fonte == texto.fonte_ && salto.inicio == texto.inicio_ &&
                          salto.tamanho == texto.tamanho_ && igual(salto.fim, fim) && salto.itens <= pular;
    int32_t feitos = continua ? salto.itens : 0;
    size_t w = continua ? salto.posicao : texto.inicio_;
    const size_t passo = fim.size() + 2;
    while (feitos < pular && w < ate) {
        const size_t p = porFim.primeira(true, u'>', w, ate, true);
        if (p == StringView::npos) {
            // No closing tag further on: the rest only loses L + 2 characters per item.
            const size_t restantes = (ate - w + passo - 1) / passo;
            const size_t k = std::min(restantes, static_cast<size_t>(pular - feitos));
            w = std::min(ate, w + k * passo);
            feitos += static_cast<int32_t>(k);
            break;
        }
        w = p + fim.size() + 3;
        ++feitos;
    }
    salto.fonte = texto.fonte_;
    salto.inicio = texto.inicio_;
    salto.tamanho = texto.tamanho_;
    salto.fim.assign(fim);
    salto.itens = feitos;
    salto.posicao = w;
    return w;
}

rtl::Variant TLeitor::rCampo(TTipoCampo Tipo, StringView TAG, StringView TAGparada) {
    return Campo(Tipo, TNomeTag(TAG), TNomeTag(TAGparada));
}

rtl::Variant TLeitor::Campo(TTipoCampo Tipo, const TNomeTag& TAG, const TNomeTag& TAGparada) {
    return converter(Tipo, Valor(TAG, TAGparada), TAG.nome());
}

String TLeitor::Texto(StringView valor) {
    return valor.empty() ? String() : ReverterFiltroTextoXML(valor);
}

double TLeitor::Decimal(StringView valor) {
    return valor.empty() ? 0.0 : StringToFloatDef(valor, 0);
}

StringView TLeitor::valorNoGrupo(const TNomeTag& TAG, const TNomeTag& TAGparada) {
    const StringView tag = TAG.nome();
    const StringView grupo = Grupo.view();
    if (!Grupo.fonte_) {
        return {};
    }
    TFonteLeitor& f = *Grupo.fonte_;
    const size_t de = Grupo.inicio_;
    const size_t ate = de + Grupo.tamanho_;
    // 1-based positions within the group, 0 when absent.
    const auto posicao = [de, ate](const TBuscaTag& busca, bool fecha) -> size_t {
        const size_t p = busca.primeira(fecha, u'>', de, ate, false);
        return p == StringView::npos ? 0 : p - de + 1;
    };
    const TBuscaTag porTag(f, TAG);
    // Without its closing tag a tag has no value, whatever the stop tag.
    if (porTag.ausente()) {
        return {};
    }
    const size_t ini = posicao(porTag, false);
    const size_t fechamento = posicao(porTag, true);
    size_t fim = fechamento;
    if (!TAGparada.nome().empty()) {
        fim = posicao(TBuscaTag(f, TAGparada), false);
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
            const size_t gt = grupo.substr(0, fim).rfind(u'>');
            inicio = gt == StringView::npos ? 1 : gt + 2;
        }
        if (fechamento > inicio) {
            valor = Aparado(copyView(grupo, inicio, fechamento - inicio));
        }
    }
    return valor;
}

String TLeitor::rCampoCNPJCPF(StringView TAGparada) {
    const TNomeTag parada(TAGparada);
    String cnpj = Campo(TTipoCampo::tcStr, u"CNPJ", parada).AsString();
    if (Aparado(cnpj).empty()) {
        return Campo(TTipoCampo::tcStr, u"CPF", parada).AsString();
    }
    return cnpj;
}

rtl::Variant TLeitor::rAtributo(StringView Atributo, StringView Tag) {
    const StringView atributo = Aparado(Atributo);
    if (atributo.empty()) {
        return Variant::Text({});
    }
    const StringView grupo = Grupo.view();
    const StringView tag = Aparado(Tag);
    const int32_t ip = tag.empty() ? 0 : rtl::Pos(tag, grupo);
    int32_t pa = posAtributo(atributo, grupo, 1);
    // An attribute of the same name before the tag belongs to an enclosing element.
    if (ip > 0 && ip > pa) {
        pa = posAtributo(atributo, grupo, ip);
    }
    if (pa == 0) {
        return Variant::Text({});
    }
    const StringView resto =
        Aparado(copyView(grupo, static_cast<size_t>(pa) + atributo.size(), grupo.size()));
    // The value is quoted by whichever quote character comes first.
    const size_t abre = resto.find_first_of(u"'\"");
    if (abre == StringView::npos) {
        return Variant::Text({});
    }
    const char16_t aspa = resto[abre];
    // Blanks just inside the opening quote are lost; without a closing quote there is no value.
    const StringView dentro = Aparado(resto.substr(abre + 1));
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
    return Nivel_[static_cast<size_t>(n)].str();
}

void TLeitor::EsquecerNiveis(int32_t n) {
    if (n < 1 || n >= kNiveis) {
        throwListIndex(n);
    }
    std::fill(Nivel_.begin() + n, Nivel_.end(), TTextoLeitor());
}

} // namespace nfe
