#pragma once
// Small documents made of item elements, read through the whole reader, for the item and tax tests.
#include "DocumentoTeste.h"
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
    std::string corpo = "<ide><tpNF>";
    corpo += o.tpNF;
    corpo += "</tpNF></ide>";
    corpo += dets;
    corpo += "<total><ICMSTot><vNF>10.00</vNF></ICMSTot></total>";
    return documento_teste::Documento(corpo, o.versao);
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

using documento_teste::U8;
using documento_teste::Valor;

} // namespace itens_teste
