#include "rtl/Currency.h"

#include "rtl/Exceptions.h"

#include <cmath>

namespace rtl {

Currency Currency::FromDouble(double d) {
    // Halves go to even, as the original platform's FPU conversion did.
    const long double rounded = std::nearbyintl(static_cast<long double>(d) * 10000.0L);
    constexpr long double kLimit = 9223372036854775808.0L; // 2^63
    // The comparison is false for NaN too.
    if (!(rounded >= -kLimit && rounded < kLimit)) {
        throw EVariantOverflowError(kVariantOverflow);
    }
    return Currency{static_cast<int64_t>(rounded)};
}

double Currency::ToDouble() const {
    return static_cast<double>(static_cast<long double>(value) / 10000.0L);
}

} // namespace rtl
