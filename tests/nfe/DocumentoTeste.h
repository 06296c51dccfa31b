#pragma once
// Documents for the tests of the document's groups: small ones read through the whole reader (an NFe whose
// infNFe holds the given body, written in UTF-8 or as the program's own text), and real invoices of the
// peer fixtures read through the load road.
#include "nfe/NFeDocumento.h"
#include "nfe/NFeNotasFiscais.h"
#include "nfe/NFeReader.h"
#include "rtl/Currency.h"
#include "rtl/RtlString.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace documento_teste {

// The text of an NFe whose infNFe, of the given layout version, holds corpo.
inline rtl::String Documento(std::u16string_view corpo, std::u16string_view versao = u"4.00") {
    rtl::String texto = u"<NFe><infNFe Id=\"NFe35200112345678000199550010000000011000000010\" versao=\"";
    texto += versao;
    texto += u"\">";
    texto += corpo;
    texto += u"</infNFe></NFe>";
    return texto;
}

inline std::string Documento(std::string_view corpo, std::string_view versao = "4.00") {
    return rtl::ToUtf8(Documento(rtl::FromUtf8(corpo), rtl::FromUtf8(versao)));
}

// Reads a whole document text into nfe; the reader answers true or raises.
inline void LerTexto(nfe::TNFe& nfe, rtl::String texto) {
    nfe::TNFeR leitor(nfe);
    leitor.Leitor.Arquivo = std::move(texto);
    EXPECT_TRUE(leitor.LerXml());
}

inline void LerTexto(nfe::TNFe& nfe, std::string_view texto) {
    LerTexto(nfe, rtl::FromUtf8(texto));
}

// Reads the document made of corpo into nfe, over what nfe already holds.
inline void LerDocumento(nfe::TNFe& nfe, std::u16string_view corpo, std::u16string_view versao = u"4.00") {
    LerTexto(nfe, Documento(corpo, versao));
}

inline void LerDocumento(nfe::TNFe& nfe, std::string_view corpo, std::string_view versao = "4.00") {
    LerDocumento(nfe, rtl::FromUtf8(corpo), rtl::FromUtf8(versao));
}

// A new document read from corpo.
inline std::unique_ptr<nfe::TNFe> Ler(std::u16string_view corpo, std::u16string_view versao = u"4.00") {
    auto nfe = std::make_unique<nfe::TNFe>();
    LerDocumento(*nfe, corpo, versao);
    return nfe;
}

inline std::unique_ptr<nfe::TNFe> Ler(std::string_view corpo, std::string_view versao = "4.00") {
    return Ler(rtl::FromUtf8(corpo), rtl::FromUtf8(versao));
}

// A file under tests/fixtures/peers, read as the import reads a file; the component owns the document.
class NotaDoArquivo {
public:
    explicit NotaDoArquivo(std::string_view arquivo) {
        std::string caminho = UXML_FIXTURES "/peers/";
        caminho += arquivo;
        componente_.NotasFiscais.LoadFromFile(rtl::FromUtf8(caminho));
        EXPECT_EQ(componente_.NotasFiscais.Count(), 1) << arquivo;
    }
    const nfe::TNFe& NFe() const { return componente_.NotasFiscais.Items(0).NFe; }
    const nfe::TNFe* operator->() const { return &NFe(); }

private:
    nfe::TNFeComponent componente_;
};

inline std::string U8(const rtl::String& s) {
    return rtl::ToUtf8(s);
}

inline rtl::Currency Valor(int64_t decimosMilesimos) {
    return rtl::Currency::FromRaw(decimosMilesimos);
}

// A group of text tags for checking that each lands in its own field with its entities turned back: every
// tag holds its own name around an "&amp;", so a field that takes a neighbour's tag, or keeps the entity,
// shows.
template <typename Lido> struct GrupoDeTextos {
    struct Campo {
        const char* tag;
        std::function<const rtl::String&(const Lido&)> campo;
    };
    const char* abre;
    const char* fecha;
    std::vector<Campo> campos;

    std::string Corpo() const {
        std::string corpo = abre;
        for (const Campo& c : campos) {
            corpo += std::string("<") + c.tag + ">" + c.tag + "&amp;" + c.tag + "</" + c.tag + ">";
        }
        return corpo + fecha;
    }

    // What the tag's field holds once read.
    static std::string Esperado(const Campo& c) { return std::string(c.tag) + "&" + c.tag; }
};

} // namespace documento_teste
