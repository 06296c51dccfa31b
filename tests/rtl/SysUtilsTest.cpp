#include "rtl/SysUtils.h"
#include "ExpectThrowMsg.h"
#include "rtl/FormatSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using rtl::String;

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

TEST(SysUtils, TryStrToInt64CoversTheWideRange) {
    int64_t v = 0;
    EXPECT_TRUE(rtl::TryStrToInt64(u"-9223372036854775808", v));
    EXPECT_EQ(v, std::numeric_limits<int64_t>::min());
    EXPECT_TRUE(rtl::TryStrToInt64(u"9223372036854775807", v));
    EXPECT_EQ(v, std::numeric_limits<int64_t>::max());
    EXPECT_FALSE(rtl::TryStrToInt64(u"9223372036854775808", v));
}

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
        {123456789012345678.0, u"1.23456789012346E17", u"1,23456789012346E17"},
        {1e100, u"1E100", u"1E100"},
        {45678.5, u"45678.5", u"45678,5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(rtl::FloatToStr(c.value), String(c.point));
        rtl::ScopedFormatSettings br(rtl::BrazilianFormatSettings());
        EXPECT_EQ(rtl::FloatToStr(c.value), String(c.comma));
    }
    EXPECT_EQ(rtl::FloatToStr(std::numeric_limits<double>::quiet_NaN()), u"NAN");
    EXPECT_EQ(rtl::FloatToStr(-std::numeric_limits<double>::infinity()), u"-INF");
}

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
        rtl::DecodeDate(date + (date < 0 ? -0.75 : 0.75), y, m, day);
        EXPECT_EQ(y, d[0]);
        EXPECT_EQ(m, d[1]);
        EXPECT_EQ(day, d[2]);
    }
    rtl::ScopedFormatSettings br(rtl::BrazilianFormatSettings());
    EXPECT_EQ(rtl::DateToStr(rtl::EncodeDate(2024, 3, 5) + 0.5), u"05/03/2024");
    rtl::TFormatSettings other = rtl::BrazilianFormatSettings();
    other.ShortDateFormat = u"d/m/yy";
    other.DateSeparator = u'-';
    rtl::ScopedFormatSettings custom(other);
    EXPECT_EQ(rtl::DateToStr(rtl::EncodeDate(2024, 3, 5)), u"5-3-24");
}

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
    EXPECT_TRUE(rtl::TryRoundHalfEven(9223372036854775807.0L, out));
    EXPECT_EQ(out, std::numeric_limits<int64_t>::max());
    EXPECT_FALSE(rtl::TryRoundHalfEven(9223372036854775807.5L, out)); // rounds to 2^63
    EXPECT_TRUE(rtl::TryRoundHalfEven(-9223372036854775807.5L, out));
    EXPECT_EQ(out, std::numeric_limits<int64_t>::min());
    EXPECT_FALSE(rtl::TryRoundHalfEven(std::numeric_limits<long double>::quiet_NaN(), out));
}

TEST(FormatSettings, ScopedSettingsAreRestored) {
    const char16_t before = rtl::FormatSettings().DecimalSeparator;
    {
        rtl::ScopedFormatSettings br(rtl::BrazilianFormatSettings());
        EXPECT_EQ(rtl::FormatSettings().DecimalSeparator, u',');
        EXPECT_EQ(rtl::FormatSettings().ThousandSeparator, u'.');
    }
    EXPECT_EQ(rtl::FormatSettings().DecimalSeparator, before);
}

} // namespace
