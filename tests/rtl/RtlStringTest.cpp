/*
 * Checks the rtl string helpers against fixed tables and one randomized comparison: one-based Pos
 * and PosEx, zero-based FindText on UTF-16 and byte strings, Copy's clipping, trimming, ASCII-only
 * versus wider case mapping, and StringReplace's flags. Table-driven tests wrap each row in
 * SCOPED_TRACE so a failing row prints its inputs. The randomized test seeds its generator with a
 * constant, so a failure repeats on the next run.
 */
#include "rtl/RtlString.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace {

using rtl::String;
using rtl::StringView;

// PosEx returns a one-based position, or 0 for no match. An offset below 1, past the end or at the
// int32 maximum gives 0 rather than being clipped into range. An empty needle gives 0. Trace: "b"
// in "abcb" from 3 skips the hit at 2 and finds 4.
TEST(RtlString, PosExFindsFromOneBasedOffset) {
    struct Case {
        const char16_t* sub;
        const char16_t* s;
        int32_t offset;
        int32_t expected;
    };
    const Case cases[] = {
        {u"b", u"abcb", 1, 2},
        {u"b", u"abcb", 3, 4},
        {u"b", u"abcb", 5, 0}, // past the end
        {u"b", u"abcb", 0, 0}, // below 1
        {u"b", u"abcb", -7, 0},
        {u"", u"abc", 1, 0},
        {u"a", u"", 1, 0},
        {u"cb", u"abcb", 1, 3},
        {u"B", u"abcb", 1, 0}, // case-sensitive
        {u"b", u"abcb", std::numeric_limits<int32_t>::max(), 0},
    };
    for (const Case& c : cases) {
        // ToUtf8 yields a narrow string, so the trace can be joined with std::string pieces.
        SCOPED_TRACE(rtl::ToUtf8(c.sub) + " in " + rtl::ToUtf8(c.s) + " from " + std::to_string(c.offset));
        EXPECT_EQ(rtl::PosEx(c.sub, c.s, c.offset), c.expected);
    }
    // Pos takes no offset and searches the whole text; "c" is the third character, so 3.
    EXPECT_EQ(rtl::Pos(u"c", u"abc"), 3);
}

TEST(RtlString, FindTextMatchesWholeCharactersOnly) {
    // The bytes of "<a" appear straddling the first three characters, which is no match.
    const String straddling = u"\u3C41\u6100\u4100<a";
    // FindText is zero-based and compares whole char16_t units, so the only hit is index 3, which
    // Pos reports one-based as 4.
    EXPECT_EQ(rtl::FindText(straddling, u"<a"), 3u);
    EXPECT_EQ(rtl::Pos(u"<a", straddling), 4);
    EXPECT_EQ(rtl::FindText(u"\u3C41\u6100\u4100", u"<a"), StringView::npos);
    // The 9-unit tag sits after 100 x's at index 100 and ends before 109; 100 more x's put the
    // second copy at 209.
    const String longText = String(100, u'x') + u"</infNFe>" + String(100, u'x') + u"</infNFe>";
    EXPECT_EQ(rtl::FindText(longText, u"</infNFe>"), 100u);
    // A start of 101 is inside the first tag, so the next hit is 209; from 210 nothing remains. A
    // start far past the end gives npos rather than failing, and so does an empty needle.
    EXPECT_EQ(rtl::FindText(longText, u"</infNFe>", 101), 209u);
    EXPECT_EQ(rtl::FindText(longText, u"</infNFe>", 210), StringView::npos);
    EXPECT_EQ(rtl::FindText(longText, u"</infNFe>", 10000), StringView::npos);
    EXPECT_EQ(rtl::FindText(longText, u""), StringView::npos);
}

// Compares FindText with the standard find on 20000 random UTF-16 pairs and 20000 random byte
// pairs. The only intended difference is the empty needle: FindText gives npos where find returns
// the start offset inside the string.
TEST(RtlString, FindTextAgreesWithThePlainSearch) {
    std::mt19937 rng(7);
    // A seven-letter alphabet makes random needles match often; it includes the two wide
    // characters from the straddling case above.
    const char16_t letras[] = {u'a', u'b', u'<', u'/', u'>', u'\u3C41', u'\u6100'};
    const auto aleatorio = [&](size_t maximo) {
        // The length is drawn from 0 to maximo inclusive, and the filler is then overwritten
        // letter by letter.
        String s(rng() % (maximo + 1), u'a');
        for (char16_t& c : s) {
            c = letras[rng() % std::size(letras)];
        }
        return s;
    };
    for (int i = 0; i < 20000; ++i) {
        const String s = aleatorio(i % 2 == 0 ? 80 : 300);
        const String sub = aleatorio(6);
        // Starts run from 0 to one past the end, so both the end itself and a start beyond it are
        // tried.
        const size_t from = rng() % (s.size() + 2);
        ASSERT_EQ(rtl::FindText(s, sub, from), sub.empty() ? StringView::npos : StringView(s).find(sub, from))
            << rtl::ToUtf8(s) << " / " << rtl::ToUtf8(sub) << " from " << from;
    }
    // Bytes with the high bit set are included so the byte search is checked on them too.
    const char bytes[] = {'a', 'b', '<', '/', '>', '\x80', '\xFF'};
    for (int i = 0; i < 20000; ++i) {
        std::string s(rng() % (i % 2 == 0 ? 81 : 301), 'a');
        std::string sub(rng() % 7, 'a');
        for (std::string* t : {&s, &sub}) {
            for (char& c : *t) {
                c = bytes[rng() % std::size(bytes)];
            }
        }
        const size_t from = rng() % (s.size() + 2);
        ASSERT_EQ(rtl::FindText(s, sub, from), sub.empty() ? std::string::npos : s.find(sub, from))
            << s << " / " << sub << " from " << from;
    }
}

// Copy takes a one-based index. A start below 1 counts as 1, the count is clipped to what remains,
// and a count of zero or less gives an empty result. Extreme arguments must not overflow the sum
// of index and count. Trace: index 4 with the int32 maximum count takes from 'd' to the end,
// giving "d".
TEST(RtlString, CopyClipsStartAndLength) {
    struct Case {
        int32_t index;
        int32_t count;
        const char16_t* expected;
    };
    const Case cases[] = {
        {1, 2, u"ab"},
        {2, 100, u"bcd"},
        {0, 2, u"ab"},                                  // a start below 1 counts as 1
        {std::numeric_limits<int32_t>::min(), 1, u"a"}, // no overflow
        {5, 1, u""},
        {2, 0, u""},
        {2, -3, u""},
        {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(), u""},
        {4, std::numeric_limits<int32_t>::max(), u"d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + "," + std::to_string(c.count));
        EXPECT_EQ(rtl::Copy(u"abcd", c.index, c.count), String(c.expected));
    }
}

// Trim drops characters with codes up to 32 from both ends, control characters included, and keeps
// interior blanks.
TEST(RtlString, TrimRemovesControlCharactersAndBlanks) {
    EXPECT_EQ(rtl::Trim(u"\t\r\n a b \x01\x1f "), u"a b");
    EXPECT_EQ(rtl::TrimRight(u"  a  "), u"  a");
    EXPECT_EQ(rtl::TrimLeft(u"  a  "), u"a  ");
    EXPECT_EQ(rtl::Trim(u" \u00a0x\u00a0 "), u"\u00a0x\u00a0"); // a no-break space is above code 32
    // A text made only of blanks trims to empty.
    EXPECT_EQ(rtl::Trim(u"   "), u"");
}

// UpperCase and LowerCase map only a to z, leaving accented letters as they are. The Ansi versions
// also map accented Latin, Latin Extended and Cyrillic letters. AnsiSameText ignores case,
// including on ç, but texts of different length differ.
TEST(RtlString, UpperCaseTouchesOnlyAsciiLetters) {
    EXPECT_EQ(rtl::UpperCase(u"nFe-ção.z"), u"NFE-çãO.Z");
    EXPECT_EQ(rtl::LowerCase(u"NFE-ÇÃO"), u"nfe-ÇÃo");
    EXPECT_EQ(rtl::AnsiUpperCase(u"ção ÿ ő ж"), u"ÇÃO Ÿ Ő Ж");
    EXPECT_EQ(rtl::AnsiLowerCase(u"ÇÃO Ÿ Ő Ж"), u"ção ÿ ő ж");
    EXPECT_TRUE(rtl::AnsiSameText(u"sn", u"SN"));
    EXPECT_TRUE(rtl::AnsiSameText(u"ç", u"Ç"));
    EXPECT_FALSE(rtl::AnsiSameText(u"a", u"ab"));
}

// Without ReplaceAll only the first match is replaced. With it the scan resumes after each
// replaced span, so overlapping matches are not re-used: "aaa" with "aa" gives "ba".
TEST(RtlString, StringReplaceFirstOrAllWithoutOverlap) {
    using rtl::ReplaceFlag;
    EXPECT_EQ(rtl::StringReplace(u"aXbXc", u"X", u"--", ReplaceFlag::None), u"a--bXc");
    EXPECT_EQ(rtl::StringReplace(u"aXbXc", u"X", u"", ReplaceFlag::ReplaceAll), u"abc");
    EXPECT_EQ(rtl::StringReplace(u"aaa", u"aa", u"b", ReplaceFlag::ReplaceAll), u"ba");
    // The replacement text is never searched again.
    EXPECT_EQ(rtl::StringReplace(u"&amp;amp;", u"&amp;", u"&", ReplaceFlag::ReplaceAll), u"&amp;");
    // An empty pattern leaves the text unchanged, and an empty source stays empty.
    EXPECT_EQ(rtl::StringReplace(u"abc", u"", u"x", ReplaceFlag::ReplaceAll), u"abc");
    EXPECT_EQ(rtl::StringReplace(u"", u"a", u"x", ReplaceFlag::ReplaceAll), u"");
    // Matching is case-sensitive unless IgnoreCase is set; IgnoreCase also folds ç and Ç.
    EXPECT_EQ(rtl::StringReplace(u"aXbx", u"x", u"-", ReplaceFlag::ReplaceAll), u"aXb-");
    EXPECT_EQ(rtl::StringReplace(u"aXbx", u"x", u"-", ReplaceFlag::ReplaceAll | ReplaceFlag::IgnoreCase),
              u"a-b-");
    EXPECT_EQ(rtl::StringReplace(u"Ação", u"ç", u"c", ReplaceFlag::IgnoreCase), u"Acão");
    EXPECT_EQ(rtl::StringReplace(u"AÇÃO", u"ç", u"c", ReplaceFlag::IgnoreCase), u"AcÃO");
}

} // namespace
