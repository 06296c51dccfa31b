#include "rtl/Currency.h"

#include "rtl/Exceptions.h"

#include "rtl/SysUtils.h"

namespace rtl {

Currency Currency::FromNonZeroDouble(double d) {
    // Halves go to even, as the original platform's FPU conversion did.
    int64_t raw = 0;
    if (!TryRoundHalfEven(static_cast<long double>(d) * 10000.0L, raw)) {
        throw EVariantOverflowError(kVariantOverflow);
    }
    return Currency{raw};
}

double Currency::ToDouble() const {
    return static_cast<double>(static_cast<long double>(value) / 10000.0L);
}

} // namespace rtl
