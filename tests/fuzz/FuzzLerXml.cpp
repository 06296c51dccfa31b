// Arbitrary text handed straight to the reader: it fills the document or raises one of its own exceptions.
#include "nfe/NFeReader.h"
#include "rtl/CodePage.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nfe::TNFe nfe;
    nfe::TNFeR reader(nfe);
    reader.Leitor.Arquivo = rtl::Utf8ToNative(std::string_view(reinterpret_cast<const char*>(data), size));
    try {
        reader.LerXml();
    } catch (const rtl::Exception&) {
    }
    return 0;
}
