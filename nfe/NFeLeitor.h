#pragma once
// The tag scanner: reads an NF-e text with substring searches, not as XML.
#include "rtl/RtlString.h"
#include "rtl/Variants.h"

#include <array>
#include <cstdint>
#include <memory>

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

struct TFonteLeitor;
class TBuscaTag;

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
    bool Extrai(int32_t nivel, StringView TagInicio, StringView TagFim = {}, int32_t item = 1);
    // Content of the first TAG in Grupo converted by Tipo; a missing or empty tag gives the type's empty
    // value (integer 0, empty text, 0.0); dates raise EConvertError on malformed text, tcBoolStr, tcStrOrig,
    // tcNumStr and tcDe1 always raise "Tag <TAG> com conteúdo inválido. value".
    rtl::Variant rCampo(TTipoCampo Tipo, StringView TAG, StringView TAGparada = {});
    // CNPJ text, or CPF when CNPJ is blank.
    String rCampoCNPJCPF(StringView TAGparada = {});
    // Always a text value; empty when absent.
    rtl::Variant rAtributo(StringView Atributo, StringView Tag = {});

    // Position of the last occurrence of SubStr in S; 0 when none.
    static int32_t PosLast(StringView SubStr, StringView S);

    // The text of level n (0 to 10); EListError "List index out of bounds (%d)" outside them.
    const String& Nivel(int32_t n) const;

private:
    size_t pularItens(size_t anterior, const TBuscaTag& porFim, int32_t item);

    std::array<TTextoLeitor, 11> Nivel_{};
    // Where the last item skipping stopped: reading items 1, 2, 3... of one level goes on from there
    // instead of skipping every earlier item again. The source is held, so it cannot be another text.
    struct Salto {
        std::shared_ptr<TFonteLeitor> fonte;
        size_t inicio = 0;
        size_t tamanho = 0;
        String fim;
        int32_t itens = 0;
        size_t posicao = 0;
    } salto_;
};

} // namespace nfe
