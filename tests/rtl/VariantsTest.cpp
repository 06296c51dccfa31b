/*
 * Tests Currency, a count of ten-thousandths, and Variant's conversions between kinds:
 * half-to-even rounding from double, overflow and type-cast errors with their exact messages, and
 * parsing of locale-formatted text. Cases that depend on the locale install
 * BrazilianFormatSettings through ScopedFormatSettings for the rest of their test.
 */
#include "rtl/Variants.h"
#include "ExpectThrowMsg.h"
#include "rtl/Currency.h"
#include "rtl/FormatSettings.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using rtl::Currency;
using rtl::String;
using rtl::Variant;

// FromDouble rounds d times 10000 half to even. Trace: 1.23456 gives 12345.6, then 12346; 1/32
// gives exactly 312.5, and 312 is even.
TEST(Currency, FromDoubleRoundsToFourDecimalsHalvesToEven) {
    EXPECT_EQ(Currency::FromDouble(1.23456).value, 12346);
    EXPECT_EQ(Currency::FromDouble(-1.23456).value, -12346);
    EXPECT_EQ(Currency::FromDouble(1.0 / 32).value, 312); // 312.5 ten-thousandths exactly: to even
    EXPECT_EQ(Currency::FromDouble(3.0 / 32).value, 938); // 937.5
    EXPECT_EQ(Currency::FromDouble(19.9).value, 199000);
    EXPECT_DOUBLE_EQ(Currency::FromRaw(199000).ToDouble(), 19.9);
    EXPECT_EQ(Currency::FromDouble(922337203685477.0).value, 9223372036854770000);
    // Negative zero and a tiny positive value both give 0.
    EXPECT_EQ(Currency::FromDouble(-0.0).value, 0);
    EXPECT_EQ(Currency::FromDouble(1e-300).value, 0);
    EXPECT_EQ(Currency::FromDouble(-1.0 / 32).value, -312);
    EXPECT_EQ(Currency::FromDouble(-3.0 / 32).value, -938);
    EXPECT_EQ(Currency::FromDouble(-0.00005).value, -1); // the double lies just beyond the half
    EXPECT_EQ(Currency::FromDouble(123.45).value, 1234500);
}

// Plus or minus 1e15 times 10000 is beyond int64, and non-finite input raises
// EVariantOverflowError instead of returning.
TEST(Currency, FromDoubleOverflowRaises) {
    for (double d :
         {1e15, -1e15, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(d);
        EXPECT_THROW_MSG(Currency::FromDouble(d), rtl::EVariantOverflowError, u"Variant overflow");
    }
}

// AsInteger on text reads integer forms, including $ hex and surrounding blanks. A failure raises
// EVariantTypeCastError naming both kinds. Under comma settings "1.234" drops the thousands
// separator, giving 1234, and "2,5" gives 2.
TEST(Variant, TextToIntegerReadsLocaleNumbersOrFails) {
    EXPECT_EQ(Variant::Text(u"3550308").AsInteger(), 3550308);
    EXPECT_EQ(Variant::Text(u" -12 ").AsInteger(), -12);
    EXPECT_EQ(Variant::Text(u"$1F").AsInteger(), 31); // the plain integer reading
    for (const char16_t* bad : {u"", u"abc", u"12a", u"   "}) {
        SCOPED_TRACE(rtl::ToUtf8(bad));
        EXPECT_THROW_MSG(Variant::Text(bad).AsInteger(), rtl::EVariantTypeCastError,
                         u"Could not convert variant of type (UnicodeString) into type (Integer)");
    }
    rtl::ScopedFormatSettings br(rtl::BrazilianFormatSettings());
    EXPECT_EQ(Variant::Text(u"1.234").AsInteger(), 1234);
    EXPECT_EQ(Variant::Text(u"2,5").AsInteger(), 2);
}

// A thousands separator counts only between digits of the integer part; anywhere else the text is no number.
TEST(Variant, TextToNumberDropsThousandsSeparatorsOnlyBetweenIntegerDigits) {
    rtl::ScopedFormatSettings br(rtl::BrazilianFormatSettings());
    const struct {
        const char16_t* text;
        double value;
    } numbers[] = {{u"1.234,5", 1234.5}, {u"12.345.678", 12345678.0}, {u"-1.000,25", -1000.25}};
    // Under comma settings a point groups the integer digits, and the comma starts the fraction.
    for (const auto& [text, value] : numbers) {
        SCOPED_TRACE(rtl::ToUtf8(text));
        EXPECT_DOUBLE_EQ(Variant::Text(text).AsDouble(), value);
    }
    // A leading point, a point after the comma, a trailing point and two points in a row are each
    // rejected.
    for (const char16_t* bad : {u".5", u"1,5.3", u"1.", u"1..000"}) {
        SCOPED_TRACE(rtl::ToUtf8(bad));
        EXPECT_THROW_MSG(Variant::Text(bad).AsDouble(), rtl::EVariantTypeCastError,
                         u"Could not convert variant of type (UnicodeString) into type (Double)");
    }
}

// Currency holds at most the int64 maximum divided by 10000 whole units (922337203685477). One
// unit more, or less on the negative side, raises; so does the int64 minimum.
TEST(Variant, Int64ToCurrencyRaisesBeyondEitherEndOfItsRange) {
    constexpr int64_t kMaxUnits = std::numeric_limits<int64_t>::max() / 10000;
    EXPECT_EQ(Variant::Int64(kMaxUnits).AsCurrency().value, kMaxUnits * 10000);
    EXPECT_EQ(Variant::Int64(-kMaxUnits).AsCurrency().value, -kMaxUnits * 10000);
    for (int64_t v : {kMaxUnits + 1, -kMaxUnits - 1, std::numeric_limits<int64_t>::min()}) {
        SCOPED_TRACE(v);
        EXPECT_THROW_MSG(Variant::Int64(v).AsCurrency(), rtl::EVariantOverflowError, u"Variant overflow");
    }
}

// An empty Variant reads as 0. Currency conversions scale by 10000. Floating to Integer rounds
// half to even, so -2147483648.4 reaches the int32 minimum while 2147483647.5 rounds past the
// maximum and raises. AsString follows the current decimal separator.
TEST(Variant, ConversionsByKind) {
    EXPECT_EQ(Variant().AsString(), u"0");
    EXPECT_DOUBLE_EQ(Variant().AsDouble(), 0.0);
    EXPECT_EQ(Variant::Integer(7).AsCurrency().value, 70000);
    EXPECT_EQ(Variant::Floating(1.5).AsCurrency().value, 15000);
    EXPECT_EQ(Variant::Floating(1.5).AsString(), u"1.5");
    EXPECT_EQ(Variant::Int64(-9000000000).AsString(), u"-9000000000");
    EXPECT_EQ(Variant::Text(u"x").AsString(), u"x");
    EXPECT_DOUBLE_EQ(Variant::Date(45000.25).AsDateTime(), 45000.25);
    EXPECT_THROW_MSG(Variant::Floating(1e300).AsCurrency(), rtl::EVariantOverflowError, u"Variant overflow");
    EXPECT_EQ(Variant::Floating(2.5).AsInteger(), 2);
    EXPECT_EQ(Variant::Floating(-2147483648.4).AsInteger(), std::numeric_limits<int32_t>::min());
    EXPECT_THROW_MSG(Variant::Floating(2147483647.5).AsInteger(), rtl::EVariantOverflowError,
                     u"Variant overflow");
    EXPECT_EQ(Variant::Floating(3e9).AsInt64(), 3000000000);
    rtl::ScopedFormatSettings br(rtl::BrazilianFormatSettings());
    EXPECT_EQ(Variant::Floating(1.5).AsString(), u"1,5");
}

} // namespace
