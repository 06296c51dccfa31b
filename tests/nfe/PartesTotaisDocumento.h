#pragma once
// Reads a small document made of the given groups, for the tests of the parties and totals groups.
#include "nfe/NFeDocumento.h"
#include "nfe/NFeReader.h"
#include "nfe/NFeUtil.h"
#include "rtl/RtlString.h"

#include <memory>
#include <string>
#include <string_view>

namespace partes_totais {

// Reads corpo as the body of an infNFe element of the given layout version into nfe.
inline void LerDocumento(nfe::TNFe& nfe, std::string_view corpo, std::string_view versao = "4.00") {
    // The version is also stored beforehand, so the groups see it whichever frame reads the document.
    nfe.infNFe.Versao = nfe::StringToFloat(rtl::FromUtf8(versao));
    nfe::TNFeR leitor(nfe);
    std::string texto = "<NFe><infNFe Id=\"NFe35200112345678000199650010000000011000000010\" versao=\"";
    texto += versao;
    texto += "\">";
    texto += corpo;
    texto += "</infNFe></NFe>";
    leitor.Leitor.Arquivo = rtl::FromUtf8(texto);
    leitor.LerXml();
}

// A new document read from corpo.
inline std::unique_ptr<nfe::TNFe> Ler(std::string_view corpo, std::string_view versao = "4.00") {
    auto nfe = std::make_unique<nfe::TNFe>();
    LerDocumento(*nfe, corpo, versao);
    return nfe;
}

inline std::string U8(const rtl::String& s) {
    return rtl::ToUtf8(s);
}

inline rtl::Currency Valor(int64_t decimosMilesimos) {
    return rtl::Currency::FromRaw(decimosMilesimos);
}

} // namespace partes_totais
