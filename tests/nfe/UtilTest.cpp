/*
 * Checks the nfe text helpers: 1-based substring search and counting, digit filtering, number
 * parsing that does not depend on the active decimal separator, reversal of XML-escaped text, and
 * hex-pair decoding. The float tests install each settings object through a scoped guard and run
 * every case under it. That shows a result does not depend on which separator the settings hold.
 * Table cases pass their text or name to SCOPED_TRACE, so a failure reports the input that broke.
 */
#include "ExpectThrowMsg.h"
#include "nfe/NFeUtil.h"
#include "rtl/FormatSettings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using nfe::String;

// RetornarPosEx counts from 1 and starts at the given offset. In "abxab", offset 2 skips the match
// at 1 and finds the one at 4. Offset 5 leaves only "b", so it returns 0. CountStr counts
// overlapping matches: "aa" starts at positions 1, 2 and 3 of "aaaa". An empty pattern or an empty
// text gives 0.
TEST(NFeUtil, SearchesAndCounts) {
    EXPECT_EQ(nfe::RetornarPosEx(u"ab", u"abxab", 1), 1);
    EXPECT_EQ(nfe::RetornarPosEx(u"ab", u"abxab", 2), 4);
    EXPECT_EQ(nfe::RetornarPosEx(u"ab", u"abxab", 5), 0);
    EXPECT_EQ(nfe::CountStr(u"aaaa", u"aa"), 3); // overlapping occurrences count
    EXPECT_EQ(nfe::CountStr(u"abc", u""), 0);
    EXPECT_EQ(nfe::CountStr(u"", u"a"), 0);
    // Only ASCII digits survive, which matches CharIsNum rejecting the Arabic-Indic digit below.
    // The sign, the point, the letter and that digit are all dropped.
    EXPECT_EQ(nfe::OnlyNumber(u"-1.2a3٣"), u"123");
    EXPECT_TRUE(nfe::CharIsNum(u'0'));
    EXPECT_FALSE(nfe::CharIsNum(u'٣'));
    // Only the empty string counts as empty; a single blank is content.
    EXPECT_TRUE(nfe::EstaVazio(u""));
    EXPECT_FALSE(nfe::EstaVazio(u" "));
}

// The last point or comma in the text is taken as the decimal mark, and earlier ones are thousands
// marks. "1.234,56" ends on a comma, so the point is grouping and the value is 1234.56.
// "1.234.567" ends on a point, so it gives 1234.567. Surrounding blanks are trimmed.
TEST(NFeUtil, StringToFloatTakesTheLastSeparatorAsDecimal) {
    struct Case {
        const char16_t* text;
        double expected;
    };
    const Case cases[] = {
        {u"1.234,56", 1234.56}, {u"1,234.56", 1234.56},   {u"1,5", 1.5},     {u"1.5", 1.5},
        {u" 10.00 ", 10.0},     {u"1.234.567", 1234.567}, {u"-0,01", -0.01}, {u"7", 7.0},
    };
    // The guard restores the previous settings at the end of each outer iteration, so the
    // Brazilian settings do not stay active after the loop.
    for (const auto& settings : {rtl::TFormatSettings{}, rtl::BrazilianFormatSettings()}) {
        rtl::ScopedFormatSettings scope(settings);
        for (const Case& c : cases) {
            SCOPED_TRACE(rtl::ToUtf8(c.text) + " under " + static_cast<char>(settings.DecimalSeparator));
            EXPECT_DOUBLE_EQ(nfe::StringToFloat(c.text), c.expected);
            // A default of 99 that never shows up proves that none of these texts falls back to
            // the default.
            EXPECT_DOUBLE_EQ(nfe::StringToFloatDef(c.text, 99), c.expected);
        }
    }
}

// Plain decimals skip the separator passes; a leading blank makes any text take them, and the two must agree.
TEST(NFeUtil, StringToFloatDefReadsPlainDecimalsAsThePasses) {
    // Cases cover signed zero, exponents, texts too long for a double's precision, overflow, stray
    // characters and a non-ASCII digit. Prefixing a blank forces the slower separator passes. Both
    // readings must agree exactly on every case, including the default returned on failure.
    const char16_t* cases[] = {
        u"0",
        u"-0",
        u"123.45",
        u"123,45",
        u"-0,01",
        u"00012.50",
        u"0.1",
        u"7",
        u"1.234,56",
        u"1,234.56",
        u"1.234.567",
        u"12,",
        u",5",
        u"1e5",
        u"1.5E-3",
        u"+3",
        u"- 3",
        u"999999999999999",
        u"1.00000000000000001",
        u"99999999999999999999",
        u"123456789.123456",
        u"1e999",
        u"abc",
        u"1,2x",
        u"4503599627370497.5",
        u"١",
    };
    // A '-' decimal separator collides with the minus sign. This checks that the quick reading
    // steps aside for such settings.
    rtl::TFormatSettings odd;
    odd.DecimalSeparator = u'-';
    for (const auto& settings : {rtl::TFormatSettings{}, rtl::BrazilianFormatSettings(), odd}) {
        rtl::ScopedFormatSettings scope(settings);
        for (const char16_t* text : cases) {
            SCOPED_TRACE(rtl::ToUtf8(text) + " under " + static_cast<char>(settings.DecimalSeparator));
            const double viaPasses = nfe::StringToFloatDef(String(u" ") + text, -3.5);
            const double value = nfe::StringToFloatDef(text, -3.5);
            // Exact equality is used rather than DOUBLE_EQ. Because -0 == 0 compares true, signbit
            // is checked separately to catch a lost sign of zero.
            EXPECT_EQ(value, viaPasses);
            EXPECT_EQ(std::signbit(value), std::signbit(viaPasses));
        }
    }
    // A "-" locale separator makes the passes move the sign, so such a locale never takes the quick reading.
    rtl::ScopedFormatSettings scope(odd);
    EXPECT_EQ(nfe::StringToFloatDef(u"-5.3", 0), 5.3);
}

// The exception message quotes the text after trimming, so " " is reported as ''. The
// default-returning form yields -3.5 for each of these texts, a lone point included.
TEST(NFeUtil, StringToFloatFailsOnTextsWithoutANumber) {
    EXPECT_THROW_MSG(nfe::StringToFloat(u"abc"), rtl::EConvertError,
                     u"'abc' is not a valid floating point value");
    EXPECT_THROW_MSG(nfe::StringToFloat(u" "), rtl::EConvertError, u"'' is not a valid floating point value");
    for (const char16_t* bad : {u"", u" ", u"abc", u"1,2x", u"."}) {
        SCOPED_TRACE(rtl::ToUtf8(bad));
        EXPECT_DOUBLE_EQ(nfe::StringToFloatDef(bad, -3.5), -3.5);
    }
}

// The cases pin down the expected behaviour. "&amp;lt;" is decoded twice, down to '<'. Only the
// first CDATA pair is stripped. A hex reference is read as bytes of the ANSI code page, so four
// digits give two characters and a leading NUL is later trimmed away. Decimal references stay as
// they are. Trimming removes control characters but keeps DEL and the no-break space.
TEST(NFeUtil, ReverterFiltroTextoXML) {
    struct Case {
        const char* name;
        String text;
        String expected;
    };
    const Case cases[] = {
        {"five entities", u"a &amp; b &lt;c&gt; &quot;d&quot; &#39;e&#39;", u"a & b <c> \"d\" 'e'"},
        {"escaped entity decoded twice", u"&amp;lt;", u"<"},
        {"entities are case-sensitive", u"&AMP;", u"&AMP;"},
        {"cdata keeps entities", u" <![CDATA[a &amp; b]]> ", u"a &amp; b"},
        {"only the first cdata pair goes", u"<![CDATA[x]]><![CDATA[y]]>", u"x<![CDATA[y]]>"},
        {"hex entity", u"&#x41;BC", u"ABC"},
        {"hex entity in the code page", u"caf&#xE9;", u"café"},
        {"byte 0x80 is the euro sign", u"&#x80;", u"€"},
        {"two bytes", u"a&#x00E9;", String(u"a\0é", 3)},
        {"a leading NUL goes with the trim", u"&#x00E9;", u"é"},
        {"every occurrence replaced", u"&#x41;-&#x41;", u"A-A"},
        {"missing semicolon runs to the end", u"x&#x4142", u"xAB"},
        {"non-hex digits kept without the prefix", u"a&#xZZ;b", u"aZZb"},
        {"no digits removes the entity", u"a&#x;b", u"ab"},
        {"lone last digit ignored", u"&#x414;", u"A"},
        {"decimal references stay", u"&#233;", u"&#233;"},
        {"trimmed", u"  x \r\n", u"x"},
        {"control characters are blanks", u"\x01x\x1f", u"x"},
        {"DEL and the no-break space are not", u"\x7fx\xa0", u"\x7fx\xa0"},
        {"a < without cdata", u" a<b ", u"a<b"},
        {"entity in the second block of eight", u"abcdefghij&amp;", u"abcdefghij&"},
        {"entity in the last characters", u"abcdefgh&lt;", u"abcdefgh<"},
        {"cdata after the first block", u"0123456789<![CDATA[x]]>", u"0123456789x"},
        {"long plain text", u"  Produto de teste numero 1234567 ", u"Produto de teste numero 1234567"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(nfe::ReverterFiltroTextoXML(c.text), c.expected);
    }
}

// Hex digits are read in pairs after trimming, and an odd last digit is dropped, so "4" gives "".
// A bad pair raises the integer conversion error on the pair with a '$' in front. TryHexToAscii
// reports false and clears the output instead of leaving the old "stale" value.
TEST(NFeUtil, HexToAscii) {
    EXPECT_EQ(nfe::HexToAscii(u" 4142 "), "AB");
    EXPECT_EQ(nfe::HexToAscii(u"e9"), "\xe9");
    EXPECT_EQ(nfe::HexToAscii(u"4"), "");
    EXPECT_EQ(nfe::HexToAscii(u""), "");
    EXPECT_THROW_MSG(nfe::HexToAscii(u"41ZZ"), rtl::EConvertError, u"'$ZZ' is not a valid integer value");
    rtl::AnsiString value = "stale";
    EXPECT_FALSE(nfe::TryHexToAscii(u"4G", value));
    EXPECT_EQ(value, "");
    EXPECT_TRUE(nfe::TryHexToAscii(u"7e", value));
    EXPECT_EQ(value, "~");
}

} // namespace
