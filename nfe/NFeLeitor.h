#pragma once
// The tag scanner: reads an NF-e text with substring searches, not as XML.
#include "rtl/RtlString.h"
#include "rtl/Variants.h"

#include <array>
#include <cstdint>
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

class TLeitor {
public:
    TLeitor() = default;

    // The whole text being read, and the current group (what rCampo/rAtributo search).
    String Arquivo;
    String Grupo;

    // The item-th element TagInicio inside level nivel-1, stored in level nivel and Grupo; empty when absent.
    // EListError "List index out of bounds (%d)" for a level outside 0..10.
    String rExtrai(int32_t nivel, StringView TagInicio, StringView TagFim = {}, int32_t item = 1);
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
    StringView upperGrupo();
    void indexarMarcas();
    bool indexavel(StringView nome) const;
    struct Marca;
    Marca& slotDaMarca(StringView nome);
    Marca buscarMarca(StringView nome);
    StringView pularItens(size_t anterior, int32_t item);
    void guardarNivel(size_t n, const String& texto);

    std::array<String, 11> Nivel_{};
    // Bumped whenever a level's text changes, so the item skipping below can tell a level is unchanged.
    std::array<uint64_t, 11> versao_{};
    // Where the last item skipping stopped: reading items 1, 2, 3... of one level goes on from there
    // instead of skipping every earlier item again.
    struct Salto {
        size_t nivel = 0;
        uint64_t versao = 0;
        String fim;
        int32_t itens = 0;
        size_t offset = 0;
    } salto_;
    // Upper-cased Grupo, kept while Grupo is unchanged so rCampo does not re-case it per tag.
    String grupoCache_;
    String grupoUpper_;
    // Every "<...>" of the upper-cased group by the text between "<" and the next ">", with the first
    // position of "<" + name + ">" and of "</" + name + ">", in an open-addressing hash table: from a group's
    // second rCampo on, a tag is looked up instead of searched. A slot of another generation is free; an
    // absent tag has the position npos.
    struct Marca {
        StringView nome;
        uint64_t hash = 0;
        uint64_t geracao = 0;
        size_t abre = StringView::npos;
        size_t fecha = StringView::npos;
    };
    std::vector<Marca> marcas_;
    size_t mascara_ = 0;
    uint64_t geracao_ = 0;
    bool indexado_ = false;
    int32_t leiturasDoGrupo_ = 0;
    std::vector<size_t> abertas_;
    // Search texts of rExtrai and rCampo, reused so that reading a tag allocates nothing.
    String openTag_;
    String closeTag_;
    String stopTag_;
    String stopClose_;
};

} // namespace nfe
