#pragma once
// Native text of the runtime layer to and from QString, both UTF-16.
#include "rtl/RtlString.h"

#include <QString>

namespace app {

inline QString toQString(rtl::StringView s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

inline rtl::String toNative(const QString& s) {
    return s.toStdU16String();
}

} // namespace app
