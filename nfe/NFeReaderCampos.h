#pragma once
// Field readers shared by the document reader's group files: each reads one tag of the scanner's current
// group and converts it as the document field needs. Internal to the reader.
#include "nfe/NFeLeitor.h"
#include "rtl/Currency.h"
#include "rtl/SysUtils.h"

#include <cstdint>

namespace nfe {

// tcDe2 to tcDe10 stand together in the enumeration; tcDe1, which has no reading, stands apart.
constexpr bool TipoDecimal(TTipoCampo tipo) {
    return tipo >= TTipoCampo::tcDe2 && tipo <= TTipoCampo::tcDe10;
}

// A missing or empty tag gives the empty text; a date type raises on a malformed value. The commonest types
// here and below take their value without a variant between, as the variant would convert it.
inline String LerStr(TLeitor& leitor, const TNomeTag& tag, TTipoCampo tipo = TTipoCampo::tcStr) {
    if (tipo == TTipoCampo::tcStr) {
        return TLeitor::Texto(leitor.Valor(tag));
    }
    return leitor.Campo(tipo, tag).AsString();
}

// 0 for a missing tag; read as text (tcStr) a value that is no number raises the variant conversion error.
int32_t LerInt(TLeitor& leitor, const TNomeTag& tag, TTipoCampo tipo = TTipoCampo::tcInt);

// 0 for a missing tag; a value beyond the Currency range raises the variant overflow error.
inline rtl::Currency LerCur(TLeitor& leitor, const TNomeTag& tag, TTipoCampo tipo = TTipoCampo::tcDe2) {
    if (TipoDecimal(tipo)) {
        return rtl::Currency::FromDouble(TLeitor::Decimal(leitor.Valor(tag)));
    }
    return leitor.Campo(tipo, tag).AsCurrency();
}

// 0.0 for a missing or unreadable tag.
inline double LerDbl(TLeitor& leitor, const TNomeTag& tag, TTipoCampo tipo = TTipoCampo::tcDe10) {
    if (TipoDecimal(tipo)) {
        return TLeitor::Decimal(leitor.Valor(tag));
    }
    return leitor.Campo(tipo, tag).AsDouble();
}

// 1899-12-30 (0) for a missing tag; a malformed date or time raises.
rtl::TDateTime LerData(TLeitor& leitor, const TNomeTag& tag, TTipoCampo tipo = TTipoCampo::tcDat);

// The found flag of the lookup is never looked at: an unknown code takes the table's first value.
template <class E>
E LerCodigo(TLeitor& leitor, const TNomeTag& tag, E (*strTo)(bool&, StringView),
            TTipoCampo tipo = TTipoCampo::tcStr) {
    bool ok = false;
    return strTo(ok, LerStr(leitor, tag, tipo));
}

// Finds the item-th element tag at the level, making it the current group; false when absent.
inline bool Presente(TLeitor& leitor, int32_t nivel, const TNomeTag& tag, int32_t item = 1) {
    return leitor.Extrai(nivel, tag, {}, item);
}

// The list loop: the list is cleared, then one item is appended and read per element found at the level,
// the first, the second, ... until one is missing. Skipping an element without its "</tag>" passes only
// a few characters, so the same element is found again for the numbers after it, up to one per few
// characters of the text: it is read once, not copied into an item per number.
template <class Lista, class Ler>
void LerLista(TLeitor& leitor, int32_t nivel, const TNomeTag& tag, Lista& lista, Ler ler) {
    lista.Clear();
    const char16_t* anterior = nullptr;
    for (int32_t i = 1; Presente(leitor, nivel, tag, i); ++i) {
        const char16_t* inicio = leitor.Grupo.view().data();
        if (inicio != anterior) {
            anterior = inicio;
            ler(lista.New());
        }
    }
}

// An obsCont or obsFisco element: the xCampo attribute and the xTexto tag.
template <class Observacao> void LerObservacao(TLeitor& leitor, Observacao& obs) {
    obs.xCampo = leitor.rAtributo(u"xCampo").AsString();
    obs.xTexto = LerStr(leitor, u"xTexto");
}

} // namespace nfe
