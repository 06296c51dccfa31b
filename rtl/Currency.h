#pragma once
// Fixed-point money: a signed 64-bit count of ten-thousandths.
#include <cstdint>

namespace rtl {

struct Currency {
    int64_t value = 0; // ten-thousandths

    static constexpr Currency FromRaw(int64_t raw) { return Currency{raw}; }
    static constexpr Currency FromInt(int64_t units) { return Currency{units * 10000}; }
    // Rounded to four decimals, halves to even; EVariantOverflowError outside the range.
    static Currency FromDouble(double d);
    // The count divided by 10000 in extended precision, then rounded to a double.
    double ToDouble() const;

    friend constexpr bool operator==(Currency a, Currency b) = default;
};

} // namespace rtl
