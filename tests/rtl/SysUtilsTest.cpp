/*
 * Pins down rtl SysUtils conversions: integer and float parsing and their error messages, the
 * quick plain-decimal reader against the full one, general-format float output, date and time
 * encoding, and half-to-even rounding with the extended-precision multiply, divide and hundredths
 * helpers. Tests that depend on the locale install settings through ScopedFormatSettings; the last
 * test checks that the earlier settings come back when the scope ends. Random tests use constant
 * seeds, so failures repeat.
 */
#include "rtl/SysUtils.h"
#include "ExpectThrowMsg.h"
#include "rtl/FormatSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

using rtl::String;

// StrToInt accepts leading spaces, one sign, decimal digits, or hex after a $, x, X, 0x or 0X
// prefix. The sign comes before the prefix, so "-$10" is -16. Both int32 ends are reachable in
// decimal.
TEST(SysUtils, StrToIntAcceptsThePlatformForms) {
    struct Case {
        const char16_t* text;
        int32_t expected;
    };
    const Case cases[] = {
        {u"0", 0},
        {u"  42", 42},
        {u"-17", -17},
        {u"+8", 8},
        {u"007", 7},
        {u"$ff", 255},
        {u"x1F", 31},
        {u"X10", 16},
        {u"0x10", 16},
        {u"0X7fffffff", 2147483647},
        {u"-$10", -16},
        {u"2147483647", 2147483647},
        {u"-2147483648", std::numeric_limits<int32_t>::min()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rtl::ToUtf8(c.text));
        EXPECT_EQ(rtl::StrToInt(c.text), c.expected);
    }
}

// Anything else raises EConvertError quoting the text, and StrToIntDef returns its default for the
// same text. These include a trailing blank, a tab, a full-width digit, and "$80000000", which is
// refused as too large instead of wrapping to a negative value.
TEST(SysUtils, StrToIntRefusesEverythingElse) {
    const char16_t* cases[] = {
        u"",    u" ",   u"-",          u"$",           u"0x",        u"12 ",
        u"1.5", u"1,5", u"2147483648", u"-2147483649", u"$80000000", u"99999999999999999999999",
        u"\t5", u"ab",  u"$G1",        u"--1",         u"1e3",       u"１"};
    for (const char16_t* text : cases) {
        SCOPED_TRACE(rtl::ToUtf8(text));
        EXPECT_THROW_MSG(rtl::StrToInt(text), rtl::EConvertError,
                         u"'" + String(text) + u"' is not a valid integer value");
        EXPECT_EQ(rtl::StrToIntDef(text, -5), -5);
    }
}

// TryStrToInt64 reaches both int64 ends and refuses one past the maximum.
TEST(SysUtils, TryStrToInt64CoversTheWideRange) {
    int64_t v = 0;
    EXPECT_TRUE(rtl::TryStrToInt64(u"-9223372036854775808", v));
    EXPECT_EQ(v, std::numeric_limits<int64_t>::min());
    EXPECT_TRUE(rtl::TryStrToInt64(u"9223372036854775807", v));
    EXPECT_EQ(v, std::numeric_limits<int64_t>::max());
    EXPECT_FALSE(rtl::TryStrToInt64(u"9223372036854775808", v));
}

// StrToFloat uses the current DecimalSeparator: a point by default and a comma under
// BrazilianFormatSettings, where the other character then fails. Surrounding blanks and exponents
// are read. Underflow gives 0, but overflow ("1e999"), nan and inf text fail.
TEST(SysUtils, StrToFloatReadsTheLocaleDecimalSeparator) {
    EXPECT_DOUBLE_EQ(rtl::StrToFloat(u"1.5"), 1.5);
    EXPECT_DOUBLE_EQ(rtl::StrToFloat(u" -2.25e2 "), -225.0);
    EXPECT_DOUBLE_EQ(rtl::StrToFloat(u".5"), 0.5);
    EXPECT_DOUBLE_EQ(rtl::StrToFloat(u"1e-400"), 0.0); // underflow reads as zero
    EXPECT_THROW_MSG(rtl::StrToFloat(u"1,5"), rtl::EConvertError,
                     u"'1,5' is not a valid floating point value");
    for (const char16_t* bad : {u"", u"abc", u".", u"1e", u"1e999", u"1.2.3", u"nan", u"inf", u"1 000"}) {
        SCOPED_TRACE(rtl::ToUtf8(bad));
        double v = 0;
        EXPECT_FALSE(rtl::TryStrToFloat(bad, v));
    }
    rtl::ScopedFormatSettings br(rtl::BrazilianFormatSettings());
    EXPECT_DOUBLE_EQ(rtl::StrToFloat(u"1,5"), 1.5);
    EXPECT_THROW_MSG(rtl::StrToFloat(u"1.5"), rtl::EConvertError,
                     u"'1.5' is not a valid floating point value");
}

// The quick reading of plain decimals must agree with the full one, which a leading blank forces.
TEST(SysUtils, PlainDecimalsReadAsTheFullReading) {
    // The cases mix texts the quick reader can take with ones it has to refuse: exponents, stray
    // or doubled signs and separators, non-ASCII digits and trailing blanks.
    const char16_t* cases[] = {
        u"0",
        u"-0",
        u"7",
        u"123.45",
        u"123,45",
        u"-0.01",
        u"00012.50",
        u"0.1",
        u"0.3",
        u"999999999999999",
        u"9999999999999999",
        u"99999999999999999999",
        u"0.00000000000001",
        u"0.000000000000001",
        u"12345678.9012345",
        u"1234567890.12345678",
        u"4503599627370497.5",
        u"9007199254740993",
        u"17976931348623157",
        u"8.965198", // one division rounded twice misses these by one unit in the last place
        u"911.5964290796",
        u"550.1432903388",
        u"+1.5",
        u"--1",
        u"-",
        u"1.",
        u".5",
        u"-.5",
        u"1.5e3",
        u"1E-2",
        u"1.2.3",
        u"1,2.3",
        u"1 5",
        u"12a",
        u"1\t",
        u"١",
        u"1.5 ",
        u"1-2",
        u"-1.",
        u"1..2",
        u"12.5.",
        u"-1-",
        u".",
        u"",
    };
    // Each case runs under both separators, so "123,45" is valid under one and invalid under the
    // other.
    for (const auto& settings : {rtl::TFormatSettings{}, rtl::BrazilianFormatSettings()}) {
        rtl::ScopedFormatSettings scope(settings);
        const char16_t d = settings.DecimalSeparator;
        for (const char16_t* text : cases) {
            SCOPED_TRACE(rtl::ToUtf8(text) + " under " + static_cast<char>(d));
            double full = -1;
            // full is the reference value, and fullOk decides whether any reading may succeed.
            const bool fullOk = rtl::TryStrToFloat(String(u" ") + text, full);
            double quick = -1;
            // TryPlainDecimal may decline any text. When it accepts, the full reading has to
            // accept as well and give the identical value with the same sign bit, so -0 stays
            // negative.
            if (rtl::TryPlainDecimal(text, d, d, quick)) {
                ASSERT_TRUE(fullOk);
                EXPECT_EQ(quick, full);
                EXPECT_EQ(std::signbit(quick), std::signbit(full));
            }
            double value = -1;
            // TryStrToFloat on the bare text has to match the blank-prefixed reading both in
            // success and in value.
            EXPECT_EQ(rtl::TryStrToFloat(text, value), fullOk);
            if (fullOk) {
                EXPECT_EQ(value, full);
                EXPECT_EQ(std::signbit(value), std::signbit(full));
            }
        }
    }
    double v = 0;
    // The two separator arguments are both accepted as the decimal point, so with '.' and ',' the
    // comma reads as -123.45.
    EXPECT_TRUE(rtl::TryPlainDecimal(u"-123,45", u'.', u',', v));
    EXPECT_EQ(v, -123.45);
    // Fifteen digits stay on the quick path; an exponent is declined.
    EXPECT_TRUE(rtl::TryPlainDecimal(u"999999999999999", u'.', u'.', v));
    EXPECT_FALSE(rtl::TryPlainDecimal(u"1.5e3", u'.', u'.', v));
    EXPECT_FALSE(rtl::TryPlainDecimal(u"9999999999999999", u'.', u'.', v)); // 16 digits: the full reading
    EXPECT_TRUE(rtl::TryPlainDecimal(u"-1-5", u'-', u'-', v)); // the sign comes before a "-" separator
    EXPECT_EQ(v, -1.5);
}

// FloatToStr prints at most 15 significant digits with trailing zeros dropped. It switches to
// exponent form below 1E-4 and from 1E15 up, with no plus sign or padding in the exponent, and
// prints negative zero as "0". Trace: 4503599627370496 rounds to 450359962737050 at 15 digits,
// giving "4.5035996273705E15".
TEST(SysUtils, FloatToStrUsesTheGeneralFormat) {
    struct Case {
        double value;
        const char16_t* point;
        const char16_t* comma;
    };
    const Case cases[] = {
        {0.0, u"0", u"0"},
        {1.0, u"1", u"1"},
        {-1.5, u"-1.5", u"-1,5"},
        {1234.56, u"1234.56", u"1234,56"},
        {0.1 + 0.2, u"0.3", u"0,3"}, // 15 significant digits
        {1.0 / 3.0, u"0.333333333333333", u"0,333333333333333"},
        {0.0001, u"0.0001", u"0,0001"},
        {0.00001, u"1E-5", u"1E-5"},
        {0.000123, u"0.000123", u"0,000123"},
        {1.5e-7, u"1.5E-7", u"1,5E-7"},
        {999999999999999.0, u"999999999999999", u"999999999999999"},
        {1e15, u"1E15", u"1E15"},
        {-999999999999999.0, u"-999999999999999", u"-999999999999999"},
        {1e14, u"100000000000000", u"100000000000000"},
        {-7.0, u"-7", u"-7"},
        {-0.0, u"0", u"0"},
        {4503599627370496.0, u"4.5035996273705E15", u"4,5035996273705E15"},
        {123456789012345678.0, u"1.23456789012346E17", u"1,23456789012346E17"},
        {1e100, u"1E100", u"1E100"},
        {45678.5, u"45678.5", u"45678,5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(rtl::FloatToStr(c.value), String(c.point));
        // The scope ends with each iteration, so the next row's first check is back under the
        // default point.
        rtl::ScopedFormatSettings br(rtl::BrazilianFormatSettings());
        EXPECT_EQ(rtl::FloatToStr(c.value), String(c.comma));
    }
    // NaN and infinity print as upper-case words with a sign for the negative one.
    EXPECT_EQ(rtl::FloatToStr(std::numeric_limits<double>::quiet_NaN()), u"NAN");
    EXPECT_EQ(rtl::FloatToStr(-std::numeric_limits<double>::infinity()), u"-INF");
}

// EncodeDate returns a whole day count as a double, covering years 1 to 9999 with Gregorian leap
// rules. Out-of-range fields raise one fixed message. A century year not divisible by 400 has no
// February 29.
TEST(SysUtils, EncodeDateCountsDaysFrom1899_12_30) {
    EXPECT_DOUBLE_EQ(rtl::EncodeDate(1899, 12, 30), 0.0);
    EXPECT_DOUBLE_EQ(rtl::EncodeDate(1900, 1, 1), 2.0);
    EXPECT_DOUBLE_EQ(rtl::EncodeDate(2024, 2, 29), 45351.0);
    EXPECT_DOUBLE_EQ(rtl::EncodeDate(1, 1, 1), -693593.0);
    EXPECT_DOUBLE_EQ(rtl::EncodeDate(9999, 12, 31), 2958465.0);
    const int32_t bad[][3] = {{0, 1, 1},     {10000, 1, 1}, {2023, 2, 29}, {2024, 13, 1}, {2024, 0, 1},
                              {2024, 4, 31}, {2024, 1, 0},  {-1, 1, 1},    {1900, 2, 29}};
    for (const auto& d : bad) {
        SCOPED_TRACE(std::to_string(d[0]) + "-" + std::to_string(d[1]) + "-" + std::to_string(d[2]));
        EXPECT_THROW_MSG(rtl::EncodeDate(d[0], d[1], d[2]), rtl::EConvertError,
                         u"Invalid argument to date encode");
    }
}

// EncodeTime returns the elapsed milliseconds over 86400000. Hour must be 0 to 23, minute and
// second 0 to 59, and milliseconds 0 to 999.
TEST(SysUtils, EncodeTimeIsTheFractionOfADay) {
    EXPECT_DOUBLE_EQ(rtl::EncodeTime(12, 0, 0, 0), 0.5);
    EXPECT_DOUBLE_EQ(rtl::EncodeTime(23, 59, 59, 999), 86399999.0 / 86400000.0);
    const int32_t bad[][4] = {{24, 0, 0, 0},   {0, 60, 0, 0}, {0, 0, 60, 0},
                              {0, 0, 0, 1000}, {-1, 0, 0, 0}, {0, -1, 0, 0}};
    for (const auto& t : bad) {
        SCOPED_TRACE(std::to_string(t[0]) + ":" + std::to_string(t[1]) + ":" + std::to_string(t[2]));
        EXPECT_THROW_MSG(rtl::EncodeTime(t[0], t[1], t[2], t[3]), rtl::EConvertError,
                         u"Invalid argument to time encode");
    }
}

TEST(SysUtils, DecodeDateAndDateToStrInvertEncodeDate) {
    for (const auto& d : {std::array{1, 1, 1}, std::array{1899, 12, 30}, std::array{1900, 2, 28},
                          std::array{2000, 2, 29}, std::array{2024, 12, 31}, std::array{9999, 12, 31}}) {
        int32_t y = 0, m = 0, day = 0;
        // Before 1899-12-30 the time of day is a fraction below the (negative) day number.
        const double date = rtl::EncodeDate(d[0], d[1], d[2]);
        // A time part of three quarters of a day checks that decoding drops the fraction; rounding
        // it would land on the next day.
        rtl::DecodeDate(date + (date < 0 ? -0.75 : 0.75), y, m, day);
        EXPECT_EQ(y, d[0]);
        EXPECT_EQ(m, d[1]);
        EXPECT_EQ(day, d[2]);
    }
    rtl::ScopedFormatSettings br(rtl::BrazilianFormatSettings());
    // DateToStr follows ShortDateFormat, with a day and month padded to two digits here.
    EXPECT_EQ(rtl::DateToStr(rtl::EncodeDate(2024, 3, 5) + 0.5), u"05/03/2024");
    rtl::TFormatSettings other = rtl::BrazilianFormatSettings();
    // With "d/m/yy" the day and month lose their padding, the year keeps two digits, and the slash
    // is printed as the DateSeparator.
    other.ShortDateFormat = u"d/m/yy";
    other.DateSeparator = u'-';
    rtl::ScopedFormatSettings custom(other);
    EXPECT_EQ(rtl::DateToStr(rtl::EncodeDate(2024, 3, 5)), u"5-3-24");
}

// Ties go to the even integer for both signs, and results beyond int64 saturate at its ends.
TEST(SysUtils, RoundHalfEvenSaturates) {
    EXPECT_EQ(rtl::RoundHalfEven(2.5L), 2);
    EXPECT_EQ(rtl::RoundHalfEven(3.5L), 4);
    EXPECT_EQ(rtl::RoundHalfEven(-2.5L), -2);
    EXPECT_EQ(rtl::RoundHalfEven(2.51L), 3);
    EXPECT_EQ(rtl::RoundHalfEven(1e30L), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(rtl::RoundHalfEven(-1e30L), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(rtl::RoundHalfEven(-3.5L), -4);
    EXPECT_EQ(rtl::RoundHalfEven(-3.49L), -3);
    int64_t out = 0;
    // Only a significand of at least 63 digits holds 2^63 - 1 exactly.
    if constexpr (std::numeric_limits<long double>::digits >= 63) { // 2^63 - 1 is a long double
        EXPECT_TRUE(rtl::TryRoundHalfEven(9223372036854775807.0L, out));
        EXPECT_EQ(out, std::numeric_limits<int64_t>::max());
    }
    EXPECT_FALSE(rtl::TryRoundHalfEven(9223372036854775807.5L, out)); // rounds to 2^63
    // The negative tie rounds to the even int64 minimum, which fits.
    EXPECT_TRUE(rtl::TryRoundHalfEven(-9223372036854775807.5L, out));
    EXPECT_EQ(out, std::numeric_limits<int64_t>::min());
    // NaN fails instead of saturating.
    EXPECT_FALSE(rtl::TryRoundHalfEven(std::numeric_limits<long double>::quiet_NaN(), out));
}

// Halves to even by truncation and the exact remainder, whatever the FPU's rounding mode.
int64_t roundedByRemainder(long double v) {
    // Truncation toward zero leaves a signed remainder. Trace: 2.5 gives 2 and 0.5, and 2 is even,
    // so 2 stays; -3.5 gives -3 and -0.5, and -3 is odd, so -4.
    const auto whole = static_cast<int64_t>(v);
    const long double fraction = v - static_cast<long double>(whole);
    if (fraction > 0.5L || (fraction == 0.5L && whole % 2 != 0)) {
        return whole + 1;
    }
    if (fraction < -0.5L || (fraction == -0.5L && whole % 2 != 0)) {
        return whole - 1;
    }
    return whole;
}

// On halves, values just beside them, both sides of 2^52 (where a double holds no fraction any more but
// long double still does), and near the ends of the range.
TEST(SysUtils, RoundHalfEvenAgreesWithTheRemainderRule) {
    // 2^63 - 1, or the nearest long double below 2^63 where it holds fewer digits.
    const long double belowTop =
        0x1p63L - std::ldexp(1.0L, std::max(0, 63 - std::numeric_limits<long double>::digits));
    std::vector<long double> values = {
        0.0L,           -0.0L,          0.49999999999999999L, -0.5000000000000001L, 1e-30L,
        0x1p52L + 0.5L, 0x1p52L + 1.5L, -0x1p52L - 0.5L,      0x1p62L + 0.5L,       -0x1p62L - 1.5L,
        belowTop,       -0x1p63L,       12345678901234.5L};
    // Steps of a quarter from -10 to 10 include exact halves (i = 10 gives 2.5), and the 1e-12
    // nudges test values just either side of them.
    for (int i = -40; i <= 40; ++i) {
        const long double k = i;
        values.push_back(k / 4);
        values.push_back(k / 4 + 1e-12L);
        values.push_back(k / 4 - 1e-12L);
        values.push_back(1234567.25L * k + 0.5L);
        // 1.005 * i is rounded in double before widening, so these carry the double's error into
        // the scaled value.
        values.push_back(static_cast<long double>(1.005 * i) * 10000.0L);
    }
    for (long double v : values) {
        SCOPED_TRACE(static_cast<double>(v));
        int64_t out = 0;
        // Every value lies within int64, so success is required before the results are compared.
        ASSERT_TRUE(rtl::TryRoundHalfEven(v, out));
        EXPECT_EQ(out, roundedByRemainder(v));
    }
}

// Values whose rounding is decided by the digits that an extended significand keeps and a double loses.
TEST(SysUtils, ExtendedArithmeticGivesTheSameResultsOnEveryProcessor) {
    const struct {
        double d;
        uint32_t factor;
        int64_t expected;
    } times[] = {
        {0.00005, 10000, 1}, // the double lies just beyond the half, which a double product loses
        {-0.00005, 10000, -1},
        {0.00025, 10000, 3},
        {0.00035, 10000, 3},
        {1.00085, 10000, 10009},
        {1.00115, 10000, 10011},
        {1.0 / 32, 10000, 312}, // an exact half: to even
        {3.0 / 32, 10000, 938},
        {922337203685477.0, 10000, 9223372036854770000}, // past 2^53 ten-thousandths
        {-922337203685477.5, 10000, -9223372036854775000},
        {1.115, 100, 111},
        {0.285, 100, 28},
        {5e-324, 10000, 0},
        // A product of more than 64 bits lying exactly between two extended values: to the even one.
        {-0x1.5f2b97fe85dc2p+49, 9573, -7392573393667047665},
        {0x1.c153616cb98d2p+46, 33996, 4198836081377159230},
        // The ends of the range are in it.
        {-0x1p63, 1, std::numeric_limits<int64_t>::min()},
        {142123242012031.0, 64897, std::numeric_limits<int64_t>::max()},
    };
    // Each row rounds d times factor half to even into an int64; the row comments name what
    // decides the case.
    for (const auto& c : times) {
        SCOPED_TRACE(c.d);
        int64_t out = 0;
        ASSERT_TRUE(rtl::TryRoundHalfEvenTimes(c.d, c.factor, out));
        EXPECT_EQ(out, c.expected);
    }
    int64_t out = 0;
    // 922337203685477.6 times 10000 exceeds the int64 maximum, and huge, infinite and NaN inputs
    // fail as well.
    for (double d : {922337203685477.6, -922337203685477.6, 1e300, std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(d);
        EXPECT_FALSE(rtl::TryRoundHalfEvenTimes(d, 10000, out));
    }

    // ExtendedQuotient divides an int64 by a uint32 and returns a double. The divisor defaults to
    // 10000, and only the last row sets its own.
    const struct {
        int64_t n;
        double expected;
        uint32_t divisor = 10000;
    } quotients[] = {
        {199000, 19.9},
        {9007199254740995, 900719925474.09949}, // twice rounded, through the extended quotient
        {9007199254740997, 900719925474.09973},
        {-9007199254741001, -900719925474.1001},
        {std::numeric_limits<int64_t>::min(), -922337203685477.5808},
        {0, 0.0},
        {21990232555519999, 0x1p41}, // rounds up to the next power of two
        // The extended quotient ends in exactly a half of its last bit, with a remainder below it.
        {4611686019765900799, 0x1.ffffe00680401p+30, 2147485695},
    };
    for (const auto& c : quotients) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(rtl::ExtendedQuotient(c.n, c.divisor), c.expected);
    }

    // ExtendedHundredths is checked against n times 0.01 in the long double check below.
    const struct {
        int64_t n;
        double expected;
    } hundredths[] = {{35, 0.35},
                      {57, 0.57},
                      {70, 0.7},
                      {-57, -0.57},
                      {1375, 13.75},
                      {0, 0.0},
                      {50, 0.5},                                    // the product rounds up to a power of two
                      {28147497671065599, 0x1p48},                  // the double rounds up to a power of two
                      {419239277518799025, 0x1.dc9eb043f7c2cp+51}}; // decided by the constant's last bit
    for (const auto& c : hundredths) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(rtl::ExtendedHundredths(c.n), c.expected);
    }
}

// Where long double is the extended format, the integer arithmetic gives what it gives.
TEST(SysUtils, ExtendedArithmeticAgreesWithTheExtendedFormat) {
    // The checks only mean something where long double has a 64-bit significand; elsewhere the
    // test is skipped.
    if (std::numeric_limits<long double>::digits != 64) {
        GTEST_SKIP() << "long double is not the extended format here";
    }
    std::mt19937_64 rng(20261213);
    for (int i = 0; i < 200000; ++i) {
        const uint64_t bits = rng();
        double d = 0;
        // Three sources: raw bit patterns, which include NaN, infinity and subnormals; 53-bit
        // significands scaled by 2^-120 up to 2^19; and doubles one step beside a half
        // ten-thousandth.
        switch (i % 3) {
        case 0:
            std::memcpy(&d, &bits, sizeof d);
            break;
        case 1:
            d = std::ldexp(static_cast<double>(bits >> 11), static_cast<int>(rng() % 140) - 120);
            break;
        default:
            // Beside a half ten-thousandth.
            d = std::nextafter((static_cast<double>(bits % 20000000) + 0.5) / 10000.0,
                               (rng() & 1) != 0 ? 1.0 : -1.0);
            break;
        }
        // The factors are 10000, 100 and a random 32-bit value.
        for (uint32_t factor : {uint32_t{10000}, uint32_t{100}, static_cast<uint32_t>(rng())}) {
            int64_t got = 0;
            int64_t expected = 0;
            // The reference multiplies in native long double and rounds. The helper has to agree
            // on whether the result fits and, when it does, on the value.
            const bool fits = rtl::TryRoundHalfEven(static_cast<long double>(d) * factor, expected);
            ASSERT_EQ(rtl::TryRoundHalfEvenTimes(d, factor, got), fits) << d << " * " << factor;
            if (fits) {
                ASSERT_EQ(got, expected) << d << " * " << factor;
            }
        }
        // An arithmetic shift of 0 to 63 bits spreads n over every magnitude and both signs; the
        // divisor is forced odd, so it is never zero.
        const auto n = static_cast<int64_t>(rng()) >> (rng() % 64);
        const auto divisor = static_cast<uint32_t>(rng() | 1u);
        ASSERT_EQ(rtl::ExtendedQuotient(n, 10000),
                  static_cast<double>(static_cast<long double>(n) / 10000.0L))
            << n;
        ASSERT_EQ(rtl::ExtendedQuotient(n, divisor),
                  static_cast<double>(static_cast<long double>(n) / divisor))
            << n << " / " << divisor;
        ASSERT_EQ(rtl::ExtendedHundredths(n), static_cast<double>(static_cast<long double>(n) * 0.01L)) << n;
    }
}

TEST(FormatSettings, ScopedSettingsAreRestored) {
    // Records the decimal separator before the scope, so the check after the block can tell
    // whether it was restored.
    const char16_t before = rtl::FormatSettings().DecimalSeparator;
    {
        rtl::ScopedFormatSettings br(rtl::BrazilianFormatSettings());
        EXPECT_EQ(rtl::FormatSettings().DecimalSeparator, u',');
        EXPECT_EQ(rtl::FormatSettings().ThousandSeparator, u'.');
    }
    EXPECT_EQ(rtl::FormatSettings().DecimalSeparator, before);
}

} // namespace
