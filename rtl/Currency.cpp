#include "rtl/Currency.h"

#include "rtl/Exceptions.h"

#include "rtl/SysUtils.h"

namespace rtl {

Currency Currency::FromNonZeroDouble(double d) {
    // Halves go to even, as the original platform's FPU conversion did.
    int64_t raw = 0;
    if (!TryRoundHalfEvenTimes(d, 10000, raw)) {
        throw EVariantOverflowError(kVariantOverflow);
    }
    return Currency{raw};
}

double Currency::ToDouble() const {
    return ExtendedQuotient(value, 10000);
}

} // namespace rtl
