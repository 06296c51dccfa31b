#include "rtl/SysUtils.h"

#include "rtl/FormatSettings.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace rtl {

namespace {

int digitValue(char16_t c, int base) {
    int v = 99;
    if (c >= u'0' && c <= u'9') {
        v = c - u'0';
    } else if (c >= u'a' && c <= u'f') {
        v = c - u'a' + 10;
    } else if (c >= u'A' && c <= u'F') {
        v = c - u'A' + 10;
    }
    return v < base ? v : -1;
}

// The integer reading of the original run-time library: leading spaces, a sign, decimal digits or hexadecimal
// ones after "$", "x", "X", "0x" or "0X", and nothing after them. The magnitude is checked as it grows, so
// no text of any length can overflow.
bool parseInteger(StringView s, uint64_t maxPositive, int64_t& out) {
    size_t i = 0;
    while (i < s.size() && s[i] == u' ') {
        ++i;
    }
    bool negative = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) {
        negative = s[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < s.size() && (s[i] == u'$' || s[i] == u'x' || s[i] == u'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i >= s.size()) {
        return false;
    }
    const uint64_t limit = negative ? maxPositive + 1 : maxPositive;
    uint64_t magnitude = 0;
    for (; i < s.size(); ++i) {
        const int d = digitValue(s[i], base);
        if (d < 0) {
            return false;
        }
        const auto digit = static_cast<uint64_t>(d);
        if (magnitude > (limit - digit) / static_cast<uint64_t>(base)) {
            return false;
        }
        magnitude = magnitude * static_cast<uint64_t>(base) + digit;
    }
    if (negative) {
        // -(2^63) is representable while 2^63 is not, so negate through the unsigned type.
        out = magnitude == 0 ? 0 : -static_cast<int64_t>(magnitude - 1) - 1;
    } else {
        out = static_cast<int64_t>(magnitude);
    }
    return true;
}

String quoted(StringView s) {
    String out = u"'";
    out.append(s);
    out += u'\'';
    return out;
}

// The double nearest to ascii (digits, a "." and an exponent, all of it); result_out_of_range when it lies
// beyond the double range or so close to zero that it reads as zero.
std::errc readDouble(const std::string& ascii, double& value) {
#if defined(__cpp_lib_to_chars)
    const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    return result.ec == std::errc() && result.ptr != ascii.data() + ascii.size() ? std::errc::invalid_argument
                                                                                 : result.ec;
#else
    // A standard library without the floating-point from_chars: the C library's reading, which takes the
    // decimal point of the C locale, and the application sets that one from the user's.
    std::string text;
    const std::string_view point = std::localeconv()->decimal_point;
    for (char c : ascii) {
        if (c == '.') {
            text += point;
        } else {
            text += c;
        }
    }
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) {
        return std::errc::invalid_argument;
    }
    // Out of range also flags a subnormal result, which is a value all the same.
    if (errno == ERANGE && (parsed == 0.0 || std::isinf(parsed))) {
        return std::errc::result_out_of_range;
    }
    value = parsed;
    return std::errc();
#endif
}

// The run-time library's float reading: blanks around, a sign, digits with the given decimal separator, an
// optional exponent. Returns false for anything else or a value beyond the double range.
bool parseFloat(StringView s, char16_t decimalSeparator, double& value) {
    size_t i = 0;
    size_t end = s.size();
    while (i < end && s[i] == u' ') {
        ++i;
    }
    while (end > i && s[end - 1] == u' ') {
        --end;
    }
    std::string ascii;
    ascii.reserve(end - i);
    bool negative = false;
    if (i < end && (s[i] == u'-' || s[i] == u'+')) {
        negative = s[i] == u'-';
        ++i;
    }
    int mantissaDigits = 0;
    int leadingExponent = 0; // decimal exponent of the first significant digit, without the written exponent
    bool seenNonZero = false;
    bool afterPoint = false;
    int integerDigitsBeforeNonZero = 0;
    int fractionZerosBeforeNonZero = 0;
    for (; i < end; ++i) {
        const char16_t c = s[i];
        if (c >= u'0' && c <= u'9') {
            ++mantissaDigits;
            if (c != u'0' && !seenNonZero) {
                seenNonZero = true;
            }
            if (!seenNonZero && afterPoint) {
                ++fractionZerosBeforeNonZero;
            }
            if (seenNonZero && !afterPoint) {
                ++integerDigitsBeforeNonZero;
            }
            ascii += static_cast<char>(c);
        } else if (c == decimalSeparator && !afterPoint) {
            afterPoint = true;
            ascii += '.';
        } else {
            break;
        }
    }
    if (mantissaDigits == 0) {
        return false;
    }
    leadingExponent =
        integerDigitsBeforeNonZero > 0 ? integerDigitsBeforeNonZero - 1 : -fractionZerosBeforeNonZero - 1;
    int64_t writtenExponent = 0;
    if (i < end && (s[i] == u'e' || s[i] == u'E')) {
        ascii += 'e';
        ++i;
        bool expNegative = false;
        if (i < end && (s[i] == u'-' || s[i] == u'+')) {
            expNegative = s[i] == u'-';
            ascii += static_cast<char>(s[i]);
            ++i;
        }
        const size_t firstDigit = i;
        for (; i < end && s[i] >= u'0' && s[i] <= u'9'; ++i) {
            ascii += static_cast<char>(s[i]);
            if (writtenExponent < 100000) {
                writtenExponent = writtenExponent * 10 + (s[i] - u'0');
            }
        }
        if (i == firstDigit) {
            return false;
        }
        if (expNegative) {
            writtenExponent = -writtenExponent;
        }
    }
    if (i != end) {
        return false;
    }
    double parsed = 0.0;
    const std::errc ec = readDouble(ascii, parsed);
    if (ec == std::errc::result_out_of_range) {
        // Too small a magnitude reads as zero; too large a one is no number of the type.
        if (!seenNonZero || leadingExponent + writtenExponent < 0) {
            parsed = 0.0;
        } else {
            return false;
        }
    } else if (ec != std::errc()) {
        return false;
    }
    value = negative ? -parsed : parsed;
    return true;
}

String asciiToString(std::string_view s) {
    return String(s.begin(), s.end());
}

constexpr int32_t kDateDelta = 693594; // days from 0001-01-01 (day 1) to 1899-12-30
constexpr std::array<int32_t, 12> kDaysInMonth = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool isLeapYear(int32_t year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int32_t daysInMonth(int32_t year, int32_t month) {
    return kDaysInMonth[static_cast<size_t>(month - 1)] + ((month == 2 && isLeapYear(year)) ? 1 : 0);
}

// Whole cycles of cycleDays taken from n, at most maxCycles: the leap day closing a longer cycle stays in
// its last shorter cycle.
int32_t takeCycles(int32_t& n, int32_t cycleDays, int32_t maxCycles) {
    const int32_t cycles = std::min(n / cycleDays, maxCycles);
    n -= cycles * cycleDays;
    return cycles;
}

String padded(int32_t v, size_t width) {
    String digits = IntToStr(v);
    if (digits.size() < width) {
        digits.insert(0, width - digits.size(), u'0');
    }
    return digits;
}

} // namespace

int32_t StrToInt(StringView s) {
    int32_t value = 0;
    if (!TryStrToInt(s, value)) {
        throw EConvertError(quoted(s) + u" is not a valid integer value");
    }
    return value;
}

int32_t StrToIntDef(StringView s, int32_t def) {
    int32_t value = 0;
    return TryStrToInt(s, value) ? value : def;
}

bool TryStrToInt(StringView s, int32_t& value) {
    int64_t wide = 0;
    if (!parseInteger(s, static_cast<uint64_t>(std::numeric_limits<int32_t>::max()), wide)) {
        return false;
    }
    value = static_cast<int32_t>(wide);
    return true;
}

bool TryStrToInt64(StringView s, int64_t& value) {
    return parseInteger(s, static_cast<uint64_t>(std::numeric_limits<int64_t>::max()), value);
}

double StrToFloat(StringView s) {
    double value = 0.0;
    if (!TryStrToFloat(s, value)) {
        throw EConvertError(quoted(s) + u" is not a valid floating point value");
    }
    return value;
}

bool TryStrToFloat(StringView s, double& value) {
    const char16_t separator = FormatSettings().DecimalSeparator;
    return TryPlainDecimal(s, separator, separator, value) || parseFloat(s, separator, value);
}

bool TryPlainDecimal(StringView s, char16_t separator, char16_t otherSeparator, double& value) {
    constexpr size_t kMostDigits = 15; // below 2^53, and 10^15 is exact: one division rounds correctly
    [[maybe_unused]] static constexpr std::array<double, kMostDigits + 1> kPowers = {
        1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const size_t n = s.size();
    const bool negative = n > 0 && s[0] == u'-';
    const size_t first = negative ? 1 : 0;
    if (n - first > kMostDigits + 1) {
        return false;
    }
    uint64_t mantissa = 0;
    size_t point = StringView::npos;
    for (size_t i = first; i < n; ++i) {
        const auto digit = static_cast<uint32_t>(s[i]) - u'0';
        if (digit < 10) {
            mantissa = mantissa * 10 + digit;
        } else if (point == StringView::npos && i > first && (s[i] == separator || s[i] == otherSeparator)) {
            point = i;
        } else {
            return false;
        }
    }
    // Digits on both sides of the separator, and at least one digit in all.
    const size_t fractionDigits = point == StringView::npos ? 0 : n - point - 1;
    const size_t digits = n - first - (point == StringView::npos ? 0 : 1);
    if ((point != StringView::npos && fractionDigits == 0) || digits == 0 || digits > kMostDigits) {
        return false;
    }
#if FLT_EVAL_METHOD == 0
    const double magnitude = static_cast<double>(mantissa) / kPowers[fractionDigits];
#else
    // Where the division is worked out in a wider format and rounded twice (the x87 FPU), it can miss the
    // nearest double, which the exact reading gives.
    double magnitude = static_cast<double>(mantissa);
    if (fractionDigits != 0 && readDouble(std::to_string(mantissa) + "e-" + std::to_string(fractionDigits),
                                          magnitude) != std::errc()) {
        return false;
    }
#endif
    value = negative ? -magnitude : magnitude;
    return true;
}

String IntToStr(int64_t v) {
    std::array<char, 24> buf{};
    const auto result = std::to_chars(buf.data(), buf.data() + buf.size(), v);
    return asciiToString(std::string_view(buf.data(), static_cast<size_t>(result.ptr - buf.data())));
}

String FloatToStr(double v) {
    if (std::isnan(v)) {
        return u"NAN";
    }
    if (std::isinf(v)) {
        return v < 0 ? u"-INF" : u"INF";
    }
    if (v == 0.0) {
        return u"0";
    }
    // A whole number of up to 15 digits is its integer text in the general format.
    if (std::fabs(v) < 1e15 && v == std::trunc(v)) {
        return IntToStr(static_cast<int64_t>(v));
    }
    // Fifteen significant digits, then the general format: fixed notation while the decimal exponent lies
    // in -3..15 (the position of the first digit), scientific notation beyond, trailing zeros dropped.
    std::array<char, 40> buf{};
    const auto result =
        std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(v), std::chars_format::scientific, 14);
    const std::string_view text(buf.data(), static_cast<size_t>(result.ptr - buf.data()));
    const size_t ePos = text.find('e');
    std::string digits;
    for (char c : text.substr(0, ePos)) {
        if (c != '.') {
            digits += c;
        }
    }
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    int exponent = 0;
    std::from_chars(text.data() + ePos + 1 + (text[ePos + 1] == '+' ? 1 : 0), text.data() + text.size(),
                    exponent);
    const int decimalExponent = exponent + 1;
    const char16_t separator = FormatSettings().DecimalSeparator;
    String out = v < 0 ? u"-" : u"";
    if (decimalExponent > 15 || decimalExponent < -3) {
        out += static_cast<char16_t>(digits[0]);
        if (digits.size() > 1) {
            out += separator;
            out += asciiToString(std::string_view(digits).substr(1));
        }
        out += u'E';
        out += IntToStr(exponent);
        return out;
    }
    if (decimalExponent <= 0) {
        out += u'0';
        out += separator;
        out.append(static_cast<size_t>(-decimalExponent), u'0');
        out += asciiToString(digits);
        return out;
    }
    const auto integerDigits = static_cast<size_t>(decimalExponent);
    if (digits.size() <= integerDigits) {
        out += asciiToString(digits);
        out.append(integerDigits - digits.size(), u'0');
        return out;
    }
    out += asciiToString(std::string_view(digits).substr(0, integerDigits));
    out += separator;
    out += asciiToString(std::string_view(digits).substr(integerDigits));
    return out;
}

bool TryEncodeDate(int32_t year, int32_t month, int32_t day, TDateTime& out) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) {
        return false;
    }
    int32_t dayOfYear = day;
    for (int32_t m = 1; m < month; ++m) {
        dayOfYear += daysInMonth(year, m);
    }
    const int32_t y = year - 1;
    out = static_cast<TDateTime>(y * 365 + y / 4 - y / 100 + y / 400 + dayOfYear - kDateDelta);
    return true;
}

TDateTime EncodeDate(int32_t year, int32_t month, int32_t day) {
    TDateTime out = 0;
    if (!TryEncodeDate(year, month, day, out)) {
        throw EConvertError(u"Invalid argument to date encode");
    }
    return out;
}

TDateTime EncodeTime(int32_t hour, int32_t minute, int32_t second, int32_t msec) {
    if (hour < 0 || hour >= 24 || minute < 0 || minute >= 60 || second < 0 || second >= 60 || msec < 0 ||
        msec >= 1000) {
        throw EConvertError(u"Invalid argument to time encode");
    }
    const int32_t ms = ((hour * 60 + minute) * 60 + second) * 1000 + msec;
    return static_cast<TDateTime>(ms) / 86400000.0;
}

void DecodeDate(TDateTime dt, int32_t& year, int32_t& month, int32_t& day) {
    year = month = day = 0;
    // Outside 0001-01-01 .. 9999-12-31 there is no calendar date.
    if (!(dt > -693594.0 && dt < 2958466.0)) {
        return;
    }
    int32_t n = static_cast<int32_t>(std::trunc(dt)) + kDateDelta - 1;
    int32_t y = 1;
    y += 400 * takeCycles(n, 146097, 400);
    y += 100 * takeCycles(n, 36524, 3);
    y += 4 * takeCycles(n, 1461, 24);
    y += takeCycles(n, 365, 3);
    int32_t m = 1;
    while (n >= daysInMonth(y, m)) {
        n -= daysInMonth(y, m);
        ++m;
    }
    year = y;
    month = m;
    day = n + 1;
}

String DateToStr(TDateTime dt) {
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    DecodeDate(dt, year, month, day);
    const TFormatSettings& fs = FormatSettings();
    const StringView format = fs.ShortDateFormat;
    String out;
    size_t i = 0;
    while (i < format.size()) {
        const char16_t c = format[i];
        const char16_t lower = (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
        size_t run = 1;
        while (i + run < format.size() && (format[i + run] == c)) {
            ++run;
        }
        if (lower == u'y') {
            out += run >= 3 ? padded(year, 4) : padded(year % 100, 2);
        } else if (lower == u'm') {
            out += run >= 2 ? padded(month, 2) : IntToStr(month);
        } else if (lower == u'd') {
            out += run >= 2 ? padded(day, 2) : IntToStr(day);
        } else if (c == u'/') {
            out.append(run, fs.DateSeparator);
        } else {
            out.append(run, c);
        }
        i += run;
    }
    return out;
}

bool TryRoundHalfEven(long double v, int64_t& out) {
    constexpr long double kLimit = 9223372036854775808.0L; // 2^63
    // What rounds into the 64-bit range; the comparisons are false for NaN too.
    if (!(v >= -kLimit && v < kLimit - 0.5L)) {
        return false;
    }
    // The FPU's own conversion in its default mode, to nearest with halves to even: one store, where a
    // truncating conversion switches the rounding mode there and back.
    out = std::llrint(v);
    return true;
}

int64_t RoundHalfEven(long double v) {
    int64_t out = 0;
    if (TryRoundHalfEven(v, out) || std::isnan(v)) {
        return out;
    }
    return v > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

namespace {

// A non-negative value sig * 2^exp with a 64-bit significand: normalized (top bit set) or zero.
struct Extended {
    uint64_t sig = 0;
    int exp = 0;
};

constexpr uint64_t kLow32 = 0xFFFFFFFFu;

// hi:lo * 2^exp, plus a nonzero amount below lo's last bit when sticky, rounded to 64 bits.
Extended roundToExtended(uint64_t hi, uint64_t lo, int exp, bool sticky) {
    if (hi == 0) {
        // Exact: only a product can fit in 64 bits, and it leaves nothing below.
        if (lo == 0) {
            return {};
        }
        const int z = std::countl_zero(lo);
        return {lo << z, exp - z};
    }
    const int drop = 64 - std::countl_zero(hi); // 1 to 64 bits of lo go
    uint64_t q = drop == 64 ? hi : (hi << (64 - drop)) | (lo >> drop);
    const uint64_t dropped = drop == 64 ? lo : lo & ((uint64_t{1} << drop) - 1);
    const uint64_t half = uint64_t{1} << (drop - 1);
    exp += drop;
    if (dropped > half || (dropped == half && (sticky || (q & 1u) != 0))) {
        if (++q == 0) {
            q = uint64_t{1} << 63;
            ++exp;
        }
    }
    return {q, exp};
}

// The 128-bit product of two 64-bit values.
void multiply(uint64_t a, uint64_t b, uint64_t& hi, uint64_t& lo) {
    const uint64_t a0 = a & kLow32;
    const uint64_t a1 = a >> 32;
    const uint64_t b0 = b & kLow32;
    const uint64_t b1 = b >> 32;
    const uint64_t p00 = a0 * b0;
    const uint64_t p01 = a0 * b1;
    const uint64_t p10 = a1 * b0;
    const uint64_t middle = (p00 >> 32) + (p01 & kLow32) + (p10 & kLow32);
    lo = (middle << 32) | (p00 & kLow32);
    hi = a1 * b1 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
}

// The magnitude rounded to the nearest integer, halves to even; false beyond 2^63.
bool roundToInteger(Extended v, uint64_t& out) {
    if (v.sig == 0) {
        out = 0;
        return true;
    }
    if (v.exp >= 0) {
        out = v.sig;
        return v.exp == 0 && v.sig == uint64_t{1} << 63;
    }
    const int n = -v.exp;
    if (n > 64) {
        out = 0;
        return true;
    }
    const uint64_t q = n == 64 ? 0 : v.sig >> n;
    const uint64_t rest = n == 64 ? v.sig : v.sig & ((uint64_t{1} << n) - 1);
    const uint64_t half = uint64_t{1} << (n - 1);
    out = q + ((rest > half || (rest == half && (q & 1u) != 0)) ? 1u : 0u);
    return true;
}

double toDouble(Extended v, bool negative) {
    if (v.sig == 0) {
        return negative ? -0.0 : 0.0;
    }
    uint64_t q = v.sig >> 11;
    const uint64_t rest = v.sig & 0x7FFu;
    int exp = v.exp + 11;
    if (rest > 0x400u || (rest == 0x400u && (q & 1u) != 0)) {
        if (++q == uint64_t{1} << 53) {
            q >>= 1;
            ++exp;
        }
    }
    const double magnitude = std::ldexp(static_cast<double>(q), exp);
    return negative ? -magnitude : magnitude;
}

uint64_t magnitudeOf(int64_t n) {
    return n < 0 ? uint64_t{0} - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
}

} // namespace

bool TryRoundHalfEvenTimes(double d, uint32_t factor, int64_t& out) {
    if (!std::isfinite(d)) {
        return false;
    }
    // The double's own fields: its significand times a power of two, exactly.
    const auto bits = std::bit_cast<uint64_t>(d);
    const auto field = static_cast<int>((bits >> 52) & 0x7FFu);
    constexpr uint64_t kFraction = (uint64_t{1} << 52) - 1;
    const uint64_t significand = field == 0 ? bits & kFraction : (bits & kFraction) | (uint64_t{1} << 52);
    const int exp = (field == 0 ? 1 : field) - 1075;
    uint64_t hi = 0;
    uint64_t lo = 0;
    multiply(significand, factor, hi, lo);
    uint64_t magnitude = 0;
    if (!roundToInteger(roundToExtended(hi, lo, exp, false), magnitude)) {
        return false;
    }
    const bool negative = std::signbit(d);
    if (magnitude >
        (negative ? uint64_t{1} << 63 : static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))) {
        return false;
    }
    out = negative ? static_cast<int64_t>(uint64_t{0} - magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

double ExtendedQuotient(int64_t n, uint32_t divisor) {
    const uint64_t a = magnitudeOf(n);
    if (a == 0) {
        return 0.0;
    }
    // The dividend shifted to the top of 64 bits, then 64 zero bits below: at least 96 bits of quotient,
    // and the remainder tells whether anything is left below them.
    const int z = std::countl_zero(a);
    const uint64_t top = a << z;
    const std::array<uint64_t, 4> limbs = {top >> 32, top & kLow32, 0, 0};
    std::array<uint64_t, 4> quotient{};
    uint64_t remainder = 0;
    for (size_t k = 0; k < limbs.size(); ++k) {
        const uint64_t current = (remainder << 32) | limbs[k];
        quotient[k] = current / divisor;
        remainder = current % divisor;
    }
    const uint64_t hi = (quotient[0] << 32) | quotient[1];
    const uint64_t lo = (quotient[2] << 32) | quotient[3];
    return toDouble(roundToExtended(hi, lo, -64 - z, remainder != 0), n < 0);
}

double ExtendedHundredths(int64_t n) {
    // 0.01 as an extended constant: 2^70 / 100 rounded to 64 bits, times 2^-70.
    constexpr uint64_t kHundredth = 0xA3D70A3D70A3D70Au;
    uint64_t hi = 0;
    uint64_t lo = 0;
    multiply(magnitudeOf(n), kHundredth, hi, lo);
    return toDouble(roundToExtended(hi, lo, -70, false), n < 0);
}

} // namespace rtl
