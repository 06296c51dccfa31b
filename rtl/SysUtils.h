#pragma once
// Number and date conversions of the original run-time library, with its messages.
#include "rtl/Exceptions.h"
#include "rtl/RtlString.h"

#include <cstdint>

namespace rtl {

// Days since 1899-12-30, the time of day as the fraction.
using TDateTime = double;

// Blanks, sign, decimal or "$"/"x"/"X"/"0x"/"0X" hexadecimal, 32-bit range;
// EConvertError "'%s' is not a valid integer value" otherwise.
int32_t StrToInt(StringView s);
int32_t StrToIntDef(StringView s, int32_t def); // def for what StrToInt refuses
bool TryStrToInt(StringView s, int32_t& value);
// Same rules, 64-bit range.
bool TryStrToInt64(StringView s, int64_t& value);

// Blanks, sign, digits with the global decimal separator, optional exponent; a magnitude too small reads as
// 0; EConvertError "'%s' is not a valid floating point value" otherwise (too large a magnitude included).
double StrToFloat(StringView s);
bool TryStrToFloat(StringView s, double& value);
// The common plain decimal, a "-", digits, one of the two separators and digits, at most 15 digits in all,
// read at once as TryStrToFloat would with that separator; false for any other text, which needs the full
// reading.
bool TryPlainDecimal(StringView s, char16_t separator, char16_t otherSeparator, double& value);

String IntToStr(int64_t v);
// General format: shortest form up to 15 significant digits, the locale's decimal separator, no thousands
// separator; scientific ("1E20", "1,5E-7") when the first digit stands beyond 10^14 or below 10^-4.
String FloatToStr(double v);

// EConvertError "Invalid argument to date encode" / "Invalid argument to time encode".
TDateTime EncodeDate(int32_t year, int32_t month, int32_t day);
TDateTime EncodeTime(int32_t hour, int32_t minute, int32_t second, int32_t msec);
bool TryEncodeDate(int32_t year, int32_t month, int32_t day, TDateTime& out);
// Zeros for a value outside 0001-01-01 .. 9999-12-31.
void DecodeDate(TDateTime dt, int32_t& year, int32_t& month, int32_t& day);
// The date part in the global short date format.
String DateToStr(TDateTime dt);

// Rounds to the nearest integer, halves to even, in extended precision; saturates beyond the range, 0 for
// NaN.
int64_t RoundHalfEven(long double v);
// The same rounding; false for NaN or a result outside the 64-bit range.
bool TryRoundHalfEven(long double v, int64_t& out);

// The extended arithmetic of the original platform's FPU (a 64-bit significand, to nearest with halves to
// even) worked out on integers, since long double is that format on few processors: where it is a double,
// d times 10000 loses the digits that decide the rounding.
// d times factor in extended, then rounded to the nearest integer, halves to even; false for NaN, infinity
// or a result outside the 64-bit range.
bool TryRoundHalfEvenTimes(double d, uint32_t factor, int64_t& out);
// n divided by divisor (not 0) in extended, then rounded to a double.
double ExtendedQuotient(int64_t n, uint32_t divisor);
// n times the extended constant 0.01, in extended, then rounded to a double.
double ExtendedHundredths(int64_t n);

} // namespace rtl
