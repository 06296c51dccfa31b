// Arbitrary bytes read the way the load road reads a file: every byte one ANSI character, a declaration
// put in front when there is none. Only the system's own exceptions may come out.
#include "nfe/NFeNotasFiscais.h"
#include "nfe/NFeUtilXml.h"
#include "rtl/CodePage.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    nfe::TNFeComponent component;
    try {
        const rtl::String text = nfe::InserirDeclaracaoXMLSeNecessario(
            rtl::AnsiToNative(bytes), u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
        component.NotasFiscais.LoadFromString(text, false);
    } catch (const rtl::Exception&) {
    }
    return 0;
}
