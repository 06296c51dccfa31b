#pragma once
// Small documents made of item elements, read through the whole reader, for the item and tax tests.
#include "nfe/NFeDocumento.h"
#include "nfe/NFeReader.h"
#include "rtl/RtlString.h"

#include <memory>
#include <string>
#include <string_view>

namespace itens_teste {

struct Opcoes {
    std::string_view versao = "4.00";
    std::string_view tpNF = "1";
};

// The document text around the given item elements: infNFe, an ide with tpNF, the items and a total.
inline std::string Documento(std::string_view dets, Opcoes o = {}) {
    std::string t = "<NFe><infNFe Id=\"NFe35200112345678000199550010000000011000000010\" versao=\"";
    t += o.versao;
    t += "\"><ide><tpNF>";
    t += o.tpNF;
    t += "</tpNF></ide>";
    t += dets;
    t += "<total><ICMSTot><vNF>10.00</vNF></ICMSTot></total></infNFe></NFe>";
    return t;
}

// Reads a document text into a new TNFe; the reader is handed back for a look at its scanner.
struct Leitura {
    std::unique_ptr<nfe::TNFe> nfe = std::make_unique<nfe::TNFe>();
    std::unique_ptr<nfe::TNFeR> leitor = std::make_unique<nfe::TNFeR>(*nfe);

    void Ler(std::string_view texto) {
        leitor->Leitor.Arquivo = rtl::FromUtf8(texto);
        leitor->LerXml();
    }
    const nfe::TDetCollectionItem& Item(int32_t i) const { return nfe->Det.Items(i); }
};

inline Leitura LerDocumento(std::string_view dets, Opcoes o = {}) {
    Leitura l;
    l.Ler(Documento(dets, o));
    return l;
}

// One item element with the given number and content.
inline std::string Det(std::string_view nItem, std::string_view corpo) {
    std::string t = "<det nItem=\"";
    t += nItem;
    t += "\">";
    t += corpo;
    t += "</det>";
    return t;
}

// The only item of a document whose one det holds the given content.
inline Leitura LerItem(std::string_view corpo, Opcoes o = {}) {
    return LerDocumento(Det("1", corpo), o);
}

inline std::string U8(const rtl::String& s) {
    return rtl::ToUtf8(s);
}

inline rtl::Currency Valor(int64_t decimosMilesimos) {
    return rtl::Currency::FromRaw(decimosMilesimos);
}

} // namespace itens_teste
