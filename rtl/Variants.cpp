/*
 * Converts a Variant's payload, selected by kind_, into text, 32- or 64-bit integers, Currency or
 * double; Floating and Date both hold a double. Text is read through parseLocaleNumber, which
 * drops thousands separators and uses the float reading. Integer targets round that number halves
 * to even and check the range, and fall back to the plain integer reading for text the float
 * reading refuses, such as "$FF". Text that cannot be read raises EVariantTypeCastError naming
 * both types, while a number outside the target range raises EVariantOverflowError.
 */
#include "rtl/Variants.h"

#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"

#include <limits>
#include <utility>

namespace rtl {

namespace {

const char16_t* typeName(Variant::Kind kind) {
    switch (kind) {
    case Variant::Kind::Text:
        return u"UnicodeString";
    case Variant::Kind::Integer:
        return u"Integer";
    case Variant::Kind::Int64:
        return u"Int64";
    case Variant::Kind::Floating:
        return u"Double";
    case Variant::Kind::Date:
        return u"Date";
    }
    // Reached only for a kind value outside the listed enumerators.
    return u"Unknown";
}

// For Text to Integer the message reads "Could not convert variant of type (UnicodeString) into
// type (Integer)".
[[noreturn]] void throwTypeCast(Variant::Kind from, const char16_t* to) {
    throw EVariantTypeCastError(String(u"Could not convert variant of type (") + typeName(from) +
                                u") into type (" + to + u")");
}

// A number in the user locale's format: the float reading once the thousands separators that stand between
// digits of the integer part are dropped. Empty or anything else gives false.
bool parseLocaleNumber(StringView s, double& value) {
    const TFormatSettings& fs = FormatSettings();
    // Without any thousands separator the text is read unchanged.
    if (s.find(fs.ThousandSeparator) == StringView::npos) {
        return TryStrToFloat(s, value);
    }
    String plain;
    plain.reserve(s.size());
    bool digitSeen = false;
    bool afterPoint = false;
    for (size_t k = 0; k < s.size(); ++k) {
        const char16_t c = s[k];
        const bool digitFollows = k + 1 < s.size() && s[k + 1] >= u'0' && s[k + 1] <= u'9';
        // A separator is dropped only before the decimal separator, after some digit, and with a
        // digit right after it. With "," and ".", "1,234.5" becomes "1234.5", while ",5" and
        // "1,,2" keep theirs and then fail the float reading.
        if (c == fs.ThousandSeparator && !afterPoint && digitSeen && digitFollows) {
            continue;
        }
        digitSeen = digitSeen || (c >= u'0' && c <= u'9');
        afterPoint = afterPoint || c == fs.DecimalSeparator;
        plain += c;
    }
    return TryStrToFloat(plain, value);
}

// Rounded halves to even; EVariantOverflowError outside minimum..maximum or for NaN.
int64_t roundedInRange(double v, int64_t minimum, int64_t maximum) {
    int64_t rounded = 0;
    // The comparisons come after rounding, so 2147483647.4 rounds to 2147483647 and passes. Halves
    // go to even: 2.5 gives 2 and 3.5 gives 4.
    if (!TryRoundHalfEven(v, rounded) || rounded < minimum || rounded > maximum) {
        throw EVariantOverflowError(kVariantOverflow);
    }
    return rounded;
}

bool textToInt64(StringView s, int64_t minimum, int64_t maximum, int64_t& out) {
    double number = 0.0;
    // The float reading comes first, so "12.6" gives 13. Text it accepts but which lies out of
    // range, such as "1e20", throws overflow here instead of returning false.
    if (parseLocaleNumber(s, number)) {
        out = roundedInRange(number, minimum, maximum);
        return true;
    }
    int64_t plain = 0;
    // Only text the float reading refused gets here, for example hexadecimal. Out-of-range
    // hexadecimal returns false, so the caller reports a type cast error, not an overflow.
    if (TryStrToInt64(s, plain) && plain >= minimum && plain <= maximum) {
        out = plain;
        return true;
    }
    return false;
}

} // namespace

String Variant::AsString() const& {
    switch (kind_) {
    case Kind::Text:
        return std::get<String>(payload_);
    case Kind::Integer:
        return IntToStr(std::get<int32_t>(payload_));
    case Kind::Int64:
        return IntToStr(std::get<int64_t>(payload_));
    case Kind::Floating:
    case Kind::Date:
        // A Date shows as its day count with fraction, for example "45000.5", not in a date
        // format.
        return FloatToStr(std::get<double>(payload_));
    }
    return {};
}

int32_t Variant::AsInteger() const {
    switch (kind_) {
    case Kind::Text: {
        int64_t value = 0;
        if (!textToInt64(std::get<String>(payload_), std::numeric_limits<int32_t>::min(),
                         std::numeric_limits<int32_t>::max(), value)) {
            throwTypeCast(kind_, u"Integer");
        }
        // The cast is exact because textToInt64 already held the value within the 32-bit range.
        return static_cast<int32_t>(value);
    }
    case Kind::Integer:
        return std::get<int32_t>(payload_);
    case Kind::Int64: {
        const int64_t v = std::get<int64_t>(payload_);
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
            throw EVariantOverflowError(kVariantOverflow);
        }
        return static_cast<int32_t>(v);
    }
    case Kind::Floating:
    case Kind::Date:
        return static_cast<int32_t>(roundedInRange(std::get<double>(payload_),
                                                   std::numeric_limits<int32_t>::min(),
                                                   std::numeric_limits<int32_t>::max()));
    }
    return 0;
}

int64_t Variant::AsInt64() const {
    switch (kind_) {
    case Kind::Text: {
        int64_t value = 0;
        if (!textToInt64(std::get<String>(payload_), std::numeric_limits<int64_t>::min(),
                         std::numeric_limits<int64_t>::max(), value)) {
            throwTypeCast(kind_, u"Int64");
        }
        return value;
    }
    case Kind::Integer:
        return std::get<int32_t>(payload_);
    case Kind::Int64:
        return std::get<int64_t>(payload_);
    case Kind::Floating:
    case Kind::Date:
        return roundedInRange(std::get<double>(payload_), std::numeric_limits<int64_t>::min(),
                              std::numeric_limits<int64_t>::max());
    }
    return 0;
}

Currency Variant::AsCurrency() const {
    switch (kind_) {
    case Kind::Text: {
        double number = 0.0;
        if (!parseLocaleNumber(std::get<String>(payload_), number)) {
            throwTypeCast(kind_, u"Currency");
        }
        return Currency::FromDouble(number);
    }
    case Kind::Integer:
        return Currency::FromInt(std::get<int32_t>(payload_));
    case Kind::Int64: {
        const int64_t v = std::get<int64_t>(payload_);
        // This is 922337203685477, the int64 maximum divided by 10000. The same bound applies to
        // both signs, so -922337203685478 is refused.
        constexpr int64_t kMaxUnits = std::numeric_limits<int64_t>::max() / 10000;
        if (v > kMaxUnits || v < -kMaxUnits) {
            throw EVariantOverflowError(kVariantOverflow);
        }
        return Currency::FromInt(v);
    }
    case Kind::Floating:
    case Kind::Date:
        return Currency::FromDouble(std::get<double>(payload_));
    }
    return {};
}

double Variant::AsDouble() const {
    switch (kind_) {
    case Kind::Text: {
        double number = 0.0;
        if (!parseLocaleNumber(std::get<String>(payload_), number)) {
            throwTypeCast(kind_, u"Double");
        }
        return number;
    }
    case Kind::Integer:
        return std::get<int32_t>(payload_);
    case Kind::Int64:
        // Beyond 2^53 the value rounds to the nearest double: 9007199254740993 gives
        // 9007199254740992.
        return static_cast<double>(std::get<int64_t>(payload_));
    case Kind::Floating:
    case Kind::Date:
        return std::get<double>(payload_);
    }
    return 0.0;
}

} // namespace rtl
