// Arbitrary bytes read the way the load road reads a file: every byte one ANSI character, a declaration
// put in front when there is none. Only the system's own exceptions may come out, the file road's one-pass
// preparation must give what those documented steps give, and a piece read from its bytes must keep and
// read what its text gives.
#include "nfe/NFeNotasFiscais.h"
#include "nfe/NFeUtilXml.h"
#include "rtl/CodePage.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    nfe::TNFeComponent component;
    try {
        const rtl::String text =
            nfe::InserirDeclaracaoXMLSeNecessario(rtl::AnsiToNative(bytes), nfe::kDeclaracaoUTF8);
        if (nfe::PrepararBytesXML(rtl::AnsiString(bytes)) !=
            rtl::NativeToAnsi(nfe::ConverteXMLtoNativeString(text))) {
            std::fputs("PrepararBytesXML differs from the documented steps\n", stderr);
            std::abort();
        }
        component.NotasFiscais.LoadFromString(text, false);
    } catch (const rtl::Exception&) {
    }
    nfe::NotaFiscal& fromText = component.NotasFiscais.Add();
    nfe::NotaFiscal& fromBytes = component.NotasFiscais.Add();
    const auto read = [](nfe::NotaFiscal& item, const auto& piece) {
        try {
            item.LerXML(piece);
        } catch (const rtl::Exception& e) {
            return e.Message();
        }
        return rtl::String();
    };
    if (read(fromText, rtl::AnsiToNative(bytes)) != read(fromBytes, bytes) ||
        fromText.XMLOriginal != fromBytes.XMLOriginal || fromText.XMLAssinado != fromBytes.XMLAssinado ||
        fromText.NFeR.Leitor.Arquivo.view() != fromBytes.NFeR.Leitor.Arquivo.view()) {
        std::fputs("LerXML on the bytes differs from LerXML on their text\n", stderr);
        std::abort();
    }
    return 0;
}
