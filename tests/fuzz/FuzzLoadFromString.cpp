// Arbitrary bytes read the way the load road reads a file: every byte one ANSI character, a declaration
// put in front when there is none. Only the system's own exceptions may come out, and the file road's
// one-pass preparation must give what those documented steps give.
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
    return 0;
}
