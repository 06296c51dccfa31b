// Arbitrary bytes read as a report template file: a template comes out, or the engine's own error.
#include "report/ReportError.h"
#include "report/TemplateReader.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        (void)report::readTemplate(bytes);
    } catch (const report::ReportError&) {
    }
    return 0;
}
