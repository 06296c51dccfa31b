#pragma once
// Fixed-point money: a signed 64-bit count of ten-thousandths.
#include <cstdint>

namespace rtl {

struct Currency {
    int64_t value = 0; // ten-thousandths

    static constexpr Currency FromRaw(int64_t raw) { return Currency{raw}; }
    static constexpr Currency FromInt(int64_t units) { return Currency{units * 10000}; }
    // Rounded to four decimals, halves to even; EVariantOverflowError outside the range. Zero, what most
    // money fields read hold, is answered inline.
    static Currency FromDouble(double d) { return d == 0.0 ? Currency{} : FromNonZeroDouble(d); }
    static Currency FromNonZeroDouble(double d);
    // The count divided by 10000 in extended precision, then rounded to a double.
    double ToDouble() const;

    friend constexpr bool operator==(Currency a, Currency b) = default;
};

} // namespace rtl
