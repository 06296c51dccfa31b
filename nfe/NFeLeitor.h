#pragma once
// The tag scanner: reads an NF-e text with substring searches, not as XML.
#include "nfe/NFeUtil.h"
#include "rtl/RtlString.h"
#include "rtl/Variants.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace nfe {

using rtl::String;
using rtl::StringView;

enum class TTipoCampo : uint8_t {
    tcStr,
    tcInt,
    tcDat,
    tcDatHor,
    tcEsp,
    tcDe2,
    tcDe3,
    tcDe4,
    tcDe5,
    tcDe6,
    tcDe7,
    tcDe8,
    tcDe10,
    tcHor,
    tcDatCFe,
    tcHorCFe,
    tcDatVcto,
    tcDatHorCFe,
    tcBoolStr,
    tcStrOrig,
    tcNumStr,
    tcInt64,
    tcDe1,
    tcDatBol
};

class TBuscaTag;

// A tag name as the scanner looks it up: trimmed, with the hash of its upper-cased form and whether the
// tag index can answer for it (not empty, not starting with "/", free of ">", " ", ":" and "<"). A
// literal's is worked out when the program is compiled, so the many look-ups of the reader cost no hashing.
class TNomeTag {
public:
    constexpr TNomeTag() = default;
    template <size_t N>
    consteval TNomeTag(const char16_t (&literal)[N]) : TNomeTag(StringView(literal, N - 1)) {}
    constexpr explicit TNomeTag(StringView nome)
        : nome_(Aparado(nome)), hash_(hashDe(nome_)), indexavel_(indexavelDe(nome_)) {}

    constexpr StringView nome() const { return nome_; }
    constexpr uint64_t hash() const { return hash_; }
    constexpr bool indexavel() const { return indexavel_; }

    // A hash of a name that ignores ASCII case, four code units at a time; clearing the case bit folds a
    // few other characters together too, which the name comparison sorts out.
    static constexpr uint64_t hashDe(StringView nome) {
        uint64_t h = 0x9E3779B97F4A7C15u ^ nome.size();
        size_t i = 0;
        for (; i + 4 <= nome.size(); i += 4) {
            uint64_t bloco = 0;
            // The same four code units as one load, where the byte order lets the two readings agree.
            if (!std::is_constant_evaluated() && std::endian::native == std::endian::little) {
                std::memcpy(&bloco, nome.data() + i, sizeof bloco);
                bloco &= 0xFFDFFFDFFFDFFFDFu;
            } else {
                for (size_t k = 0; k < 4; ++k) {
                    bloco |= static_cast<uint64_t>(nome[i + k] & 0xFFDFu) << (16 * k);
                }
            }
            h = (h ^ bloco) * 0xFF51AFD7ED558CCDu;
            h ^= h >> 29;
        }
        for (; i < nome.size(); ++i) {
            h = (h ^ (nome[i] & 0xFFDFu)) * 0xC4CEB9FE1A85EC53u;
        }
        return h ^ (h >> 32);
    }

    // ">", " ", ":" or "<", by one bit test.
    static constexpr bool terminaNome(char16_t c) {
        constexpr uint64_t kTerminadores = 1ull << u'>' | 1ull << u' ' | 1ull << u':' | 1ull << u'<';
        return c <= u'>' && ((kTerminadores >> c) & 1u) != 0;
    }

private:
    static constexpr bool indexavelDe(StringView nome) {
        if (nome.empty() || nome.front() == u'/') {
            return false;
        }
        for (char16_t c : nome) {
            if (terminaNome(c)) {
                return false;
            }
        }
        return true;
    }

    StringView nome_;
    uint64_t hash_ = hashDe({});
    bool indexavel_ = false;
};

// A shared text and the index of its tags. At every "<" a tag name runs up to the first ">", " ", ":" or
// "<" and may start with "/" (a closing tag); a name free of those four characters is followed by ">", " "
// or ":" at a position exactly when its tag "<" + name + that character stands there, so every search the
// scanner makes for such a tag is a look-up of its positions here. Names are looked up ignoring ASCII case,
// for rCampo; the case-sensitive searches check the case of each position they take.
struct TFonteLeitor {
    explicit TFonteLeitor(String t) : texto(std::move(t)) {}

    String texto;

    // A tag's forms: start or closing tag, each followed by ">", " " or ":".
    static constexpr size_t kFormas = 6;
    struct Nome {
        uint64_t hash = 0;
        uint32_t exemplo = 0; // where one occurrence of the name starts, to compare names against
        uint32_t tamanho = 0;
        std::array<uint32_t, kFormas> inicio{}; // each form's positions in posicoes, ascending
        std::array<uint32_t, kFormas> quantas{};
        // Where the last look-up of each form stopped: the reader goes through a text forwards, so the
        // next look-up starts there instead of searching the whole list again.
        mutable std::array<uint32_t, kFormas> dica{};
    };
    bool indexado = false;
    // One bit per name of the index, picked by the top of its hash: a name whose bit is clear is in no tag
    // of the text. Most names the reader asks for are such, and this answers them where they are asked.
    std::array<uint64_t, 64> filtro{};
    std::vector<Nome> nomes;
    // Open addressing over nomes: index + 1, 0 for a free slot; kept at most half full.
    std::vector<uint32_t> tabela;
    std::vector<uint32_t> posicoes;
    // The upper-cased text, only for names the index cannot answer.
    std::unique_ptr<String> maiusculas;

    static constexpr uint64_t kBitsFiltro = 12;
    void marcar(uint64_t hash) {
        const auto bit = static_cast<size_t>(hash >> (64 - kBitsFiltro));
        filtro[bit / 64] |= uint64_t{1} << (bit % 64);
    }
    // The tag is in no tag of the indexed text, as the index would answer.
    bool semNome(const TNomeTag& tag) const {
        const auto bit = static_cast<size_t>(tag.hash() >> (64 - kBitsFiltro));
        return indexado && tag.indexavel() && ((filtro[bit / 64] >> (bit % 64)) & 1u) == 0;
    }

    void esquecer() {
        indexado = false;
        filtro.fill(0);
        nomes.clear();
        tabela.clear();
        posicoes.clear();
        maiusculas.reset();
    }
};

// A stretch of a text read by the scanner. The whole text, the levels cut from it and the group share one
// copy of it and one index of its tags, so cutting a level copies nothing and a tag is looked up, not
// searched. It reads as the text it holds; assigning a text or changing a character gives it its own copy.
class TTextoLeitor {
public:
    TTextoLeitor() = default;
    // Implicit, so that a text is assigned to it as to a string.
    TTextoLeitor(String texto);
    TTextoLeitor(const char16_t* texto);
    TTextoLeitor(const TTextoLeitor& outro);
    TTextoLeitor(TTextoLeitor&& outro) noexcept;
    TTextoLeitor& operator=(const TTextoLeitor& outro);
    TTextoLeitor& operator=(TTextoLeitor&& outro) noexcept;
    ~TTextoLeitor();

    StringView view() const;
    const String& str() const;
    operator StringView() const { return view(); }
    operator const String&() const { return str(); }

    size_t size() const { return tamanho_; }
    bool empty() const { return tamanho_ == 0; }
    size_t find(StringView s, size_t from = 0) const { return view().find(s, from); }
    char16_t operator[](size_t i) const { return view()[i]; }
    // The text becomes its own copy; the reference lasts until the next change or scanner call.
    char16_t& operator[](size_t i);
    void clear();
    // The count characters from the 0-based inicio (clipped), sharing this text.
    TTextoLeitor Trecho(size_t inicio, size_t count) const;

    friend bool operator==(const TTextoLeitor& a, StringView b) { return a.view() == b; }

private:
    friend class TLeitor;
    TTextoLeitor(std::shared_ptr<TFonteLeitor> fonte, size_t inicio, size_t tamanho);
    String& textoProprio();

    std::shared_ptr<TFonteLeitor> fonte_;
    size_t inicio_ = 0;
    size_t tamanho_ = 0;
    // The stretch as a text of its own, made only when someone asks for it.
    mutable std::unique_ptr<String> copia_;
};

class TLeitor {
public:
    TLeitor() = default;

    // The whole text being read, and the current group (what rCampo/rAtributo search).
    TTextoLeitor Arquivo;
    TTextoLeitor Grupo;

    // The item-th element TagInicio inside level nivel-1, stored in level nivel and Grupo; empty when absent.
    // EListError "List index out of bounds (%d)" for a level outside 0..10.
    String rExtrai(int32_t nivel, StringView TagInicio, StringView TagFim = {}, int32_t item = 1);
    // rExtrai without the copy of the element: only whether it was found.
    bool Extrai(int32_t nivel, const TNomeTag& TagInicio, const TNomeTag& TagFim = {}, int32_t item = 1) {
        // A start tag in no tag of the text is found nowhere: only the levels change, as the search leaves
        // them.
        if (nivel >= 1 && nivel <= static_cast<int32_t>(Nivel_.size())) {
            const TTextoLeitor& texto = nivel == 1 ? Arquivo : Nivel_[static_cast<size_t>(nivel - 1)];
            if (texto.fonte_ && texto.fonte_->semNome(TagInicio)) {
                Nivel_[0] = Arquivo;
                Grupo.clear();
                return false;
            }
        }
        return extrair(nivel, TagInicio, TagFim, item);
    }
    // Content of the first TAG in Grupo converted by Tipo; a missing or empty tag gives the type's empty
    // value (integer 0, empty text, 0.0); dates raise EConvertError on malformed text, tcBoolStr, tcStrOrig,
    // tcNumStr and tcDe1 always raise "Tag <TAG> com conteúdo inválido. value".
    rtl::Variant rCampo(TTipoCampo Tipo, StringView TAG, StringView TAGparada = {});
    // rCampo with the tag's look-up key at hand.
    rtl::Variant Campo(TTipoCampo Tipo, const TNomeTag& TAG, const TNomeTag& TAGparada = {});
    // The trimmed text Campo converts, empty for a missing tag; it lasts while Grupo is unchanged.
    StringView Valor(const TNomeTag& TAG, const TNomeTag& TAGparada = {}) {
        if (!Grupo.fonte_ || Grupo.fonte_->semNome(TAG)) {
            return {};
        }
        return valorNoGrupo(TAG, TAGparada);
    }
    // Campo's conversions of that text for tcStr and for the decimal types, with no variant between.
    static String Texto(StringView valor);
    static double Decimal(StringView valor);
    // CNPJ text, or CPF when CNPJ is blank.
    String rCampoCNPJCPF(StringView TAGparada = {});
    // Always a text value; empty when absent.
    rtl::Variant rAtributo(StringView Atributo, StringView Tag = {});

    // Position of the last occurrence of SubStr in S; 0 when none.
    static int32_t PosLast(StringView SubStr, StringView S);

    // The text of level n (0 to 10); EListError "List index out of bounds (%d)" outside them.
    const String& Nivel(int32_t n) const;
    // Empties level n and every level below it, so that nothing is found in them until they are extracted
    // again; n from 1 to 10.
    void EsquecerNiveis(int32_t n);

private:
    bool extrair(int32_t nivel, const TNomeTag& TagInicio, const TNomeTag& TagFim, int32_t item);
    StringView valorNoGrupo(const TNomeTag& TAG, const TNomeTag& TAGparada);
    size_t pularItens(size_t anterior, const TBuscaTag& porFim, int32_t item);

    std::array<TTextoLeitor, 11> Nivel_{};
    // Where the last item skipping of each level stopped: reading items 1, 2, 3... of one level goes on
    // from there instead of skipping every earlier item again, also when each item holds a list of its own
    // read at the level below. The source is held, so it cannot be another text.
    struct Salto {
        std::shared_ptr<TFonteLeitor> fonte;
        size_t inicio = 0;
        size_t tamanho = 0;
        String fim;
        int32_t itens = 0;
        size_t posicao = 0;
    };
    std::array<Salto, 11> salto_{};
};

} // namespace nfe
