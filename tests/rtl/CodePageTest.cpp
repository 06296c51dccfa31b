/*
 * Tests the rtl conversions between UTF-16 rtl::String, UTF-8 bytes and Windows-1252 bytes.
 * Widening and narrowing are checked for exact round trips, for '?' on characters the code page
 * lacks and for best-fit letters. UTF-8 decoding is checked for the U+FFFD replacements each
 * malformed case expects. Two tests move characters across the edges of the ASCII blocks the
 * conversions work in. A seeded random test checks that the direct byte-to-byte paths,
 * Utf8ToAnsiInPlace and AppendAnsiAsUtf8Text, give what chaining the separate steps gives.
 */
#include "rtl/CodePage.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using rtl::String;

TEST(CodePage, EveryWindows1252ByteRoundTrips) {
    // Holds all 256 byte values in order, so text[b] is the character for byte b; narrowing it
    // must give the same bytes back.
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all += static_cast<char>(b);
    }
    const String text = rtl::AnsiToNative(all);
    ASSERT_EQ(text.size(), 256u);
    EXPECT_EQ(text[0x80], u'\u20ac');
    EXPECT_EQ(text[0x81], u'\u0081'); // undefined in the code page: kept as the C1 control
    EXPECT_EQ(text[0x9f], u'\u0178');
    EXPECT_EQ(text[0xe9], u'é');
    EXPECT_EQ(rtl::NativeToAnsi(text), all);
}

TEST(CodePage, NarrowingReplacesMissingCharactersByQuestionMark) {
    EXPECT_EQ(rtl::NativeToAnsi(u"a\u03b1b"), "a?b");     // Greek alpha
    EXPECT_EQ(rtl::NativeToAnsi(u"\u0080"), "?");         // a C1 control the code page lacks
    EXPECT_EQ(rtl::NativeToAnsi(u"x\U0001F600y"), "x?y"); // one character, one "?"
    EXPECT_EQ(rtl::NativeToAnsi(u"\u20ac\u2014"), "\x80\x97");
    EXPECT_EQ(rtl::NativeToAnsi(String(1, u'\xd800')), "?"); // lone surrogate
}

TEST(CodePage, NarrowingGivesTheBestFitCharacterWhereTheCodePageHasOne) {
    struct Case {
        const char* name;
        String text;
        std::string expected;
    };
    const Case cases[] = {
        {"a with macron", u"\u0100\u0101", "Aa"},
        {"c with acute", u"\u0106\u0107", "Cc"},
        {"e with ogonek", u"\u0118\u0119", "Ee"},
        {"l with stroke", u"\u0141\u0142", "Ll"},
        {"o with double acute", u"\u0150\u0151", "Oo"},
        {"z with dot above", u"\u017b\u017c", "Zz"},
        {"capital i with dot above", u"\u0130", "I"},
        {"fullwidth forms", u"\uff01\uff10\uff21\uff41\uff5e", "!0Aa~"},
        {"letters the code page holds stay exact", u"\u0160\u0161\u0178\u017d", "\x8a\x9a\x9f\x8e"},
        {"no best fit", u"\u4e00\u0416", "??"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rtl::NativeToAnsi(c.text), c.expected);
        // The load road narrows UTF-8 bytes in place; it gives the same.
        std::string bytes = rtl::NativeToUtf8(c.text);
        // Reads bytes from 0 to size and writes the narrowed result from offset 0 (the last
        // argument), then returns the new length. Narrowing yields one byte per character, so the
        // resize only shortens.
        bytes.resize(rtl::Utf8ToAnsiInPlace(bytes, 0, bytes.size(), 0));
        EXPECT_EQ(bytes, c.expected);
    }
    // Ł and ź take best-fit letters and ó, which the code page holds, stays exact. The literal is
    // split so that "dz" is not read as more digits of the \xf3 escape.
    EXPECT_EQ(rtl::NativeToAnsi(u"\u0141\u00f3d\u017a"), "L\xf3"
                                                         "dz");
}

TEST(CodePage, FitsAnsiExactlyWhenNarrowingAndReadingBackKeepTheCharacter) {
    // Walks every 16-bit value, surrogates included. FitsAnsi must be true exactly when narrowing
    // and widening restore the character, as for é, and false where it becomes '?', as for α.
    // ASSERT stops at the first mismatch and prints it in hex.
    for (uint32_t c = 0; c <= 0xFFFF; ++c) {
        const String one(1, static_cast<char16_t>(c));
        ASSERT_EQ(rtl::FitsAnsi(one[0]), rtl::AnsiToNative(rtl::NativeToAnsi(one)) == one) << std::hex << c;
    }
}

TEST(CodePage, Utf8DecodingReplacesEachMalformedSequence) {
    struct Case {
        const char* name;
        std::string bytes;
        String expected;
    };
    // Overlong forms, encoded surrogates and code points past U+10FFFF give one U+FFFD per byte,
    // while a cut sequence gives one U+FFFD for the whole cut. Both Utf8ToNative and FromUtf8 must
    // agree on every case.
    const Case cases[] = {
        {"ascii and accents", "S\xc3\xa3o Jos\xc3\xa9", u"São José"},
        {"four-byte character", "\xf0\x9f\x98\x80", u"\U0001F600"},
        {"windows-1252 byte between letters", "a\xe9z", u"a\ufffdz"},
        {"lone continuation", "\x80", u"\ufffd"},
        {"truncated three-byte at end", "a\xe2\x82", u"a\ufffd"},
        {"truncated sequence before ascii", "\xe2\x82z", u"\ufffdz"},
        {"overlong two-byte", "\xc0\xaf", u"\ufffd\ufffd"},
        {"overlong three-byte", "\xe0\x80\xaf", u"\ufffd\ufffd\ufffd"},
        {"surrogate encoded", "\xed\xa0\x80", u"\ufffd\ufffd\ufffd"},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", u"\ufffd\ufffd\ufffd\ufffd"},
        {"invalid lead bytes", "\xfe\xff", u"\ufffd\ufffd"},
        {"empty", "", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rtl::Utf8ToNative(c.bytes), c.expected);
        EXPECT_EQ(rtl::FromUtf8(c.bytes), c.expected);
    }
}

TEST(CodePage, Utf8EncodingIsExact) {
    // One character of each UTF-8 length, from 1 to 4 bytes; the text must also decode back
    // unchanged, and ToUtf8 must equal NativeToUtf8.
    const String text = u"a\u00e9\u20ac\U0001F600";
    EXPECT_EQ(rtl::NativeToUtf8(text), "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80");
    EXPECT_EQ(rtl::Utf8ToNative(rtl::NativeToUtf8(text)), text);
    EXPECT_EQ(rtl::ToUtf8(text), rtl::NativeToUtf8(text));
}

// The conversions take runs of ASCII in blocks: every other character must come out the same wherever it
// falls against a block's edge.
TEST(CodePage, ConversionsAgreeAcrossAsciiBlockEdges) {
    // utf8Cases pairs with utf8Expected by index, and nativeCases with ansiExpected and utf8Of.
    // The last native case is a lone low surrogate, which narrows to '?'.
    const std::string utf8Cases[] = {"\xc3\xa3", "\xf0\x9f\x98\x80", "\xe9",
                                     "\xe2\x82", "\xed\xa0\x80",     "\x80"};
    const String utf8Expected[] = {u"\u00e3", u"\U0001F600",         u"\ufffd",
                                   u"\ufffd", u"\ufffd\ufffd\ufffd", u"\ufffd"};
    const String nativeCases[] = {u"\u00e9", u"\u20ac", u"\u03b1", u"\U0001F600", String(1, u'\xdc00')};
    const std::string ansiExpected[] = {"\xe9", "\x80", "?", "?", "?"};
    const std::string utf8Of[] = {"\xc3\xa9", "\xe2\x82\xac", "\xce\xb1", "\xf0\x9f\x98\x80", "\xef\xbf\xbd"};
    // Puts 0 to 9 'a's before the tested character and 0, 3, 6 or 9 'z's after it, shifting the
    // character across the start and end of a block.
    for (size_t before = 0; before <= 9; ++before) {
        for (size_t after = 0; after <= 9; after += 3) {
            SCOPED_TRACE(testing::Message() << before << " before, " << after << " after");
            const std::string pre(before, 'a');
            const std::string post(after, 'z');
            const String npre(before, u'a');
            const String npost(after, u'z');
            for (size_t c = 0; c < std::size(utf8Cases); ++c) {
                EXPECT_EQ(rtl::Utf8ToNative(pre + utf8Cases[c] + post), npre + utf8Expected[c] + npost);
            }
            for (size_t c = 0; c < std::size(nativeCases); ++c) {
                EXPECT_EQ(rtl::NativeToAnsi(npre + nativeCases[c] + npost), pre + ansiExpected[c] + post);
                EXPECT_EQ(rtl::NativeToUtf8(npre + nativeCases[c] + npost), pre + utf8Of[c] + post);
            }
        }
    }
}

// The load road converts between bytes without the text in between; on texts cut anywhere across the blocks
// of sixteen bytes, each conversion must give what its steps give.
TEST(CodePage, ConversionsWithoutTheTextInBetweenGiveWhatTheStepsGive) {
    const std::string pieces[] = {"a",
                                  "<NFe>",
                                  "0123456789abcdef",
                                  "\xc3\xa3",
                                  "\xe2\x82\xac",
                                  "\xf0\x9f\x98\x80",
                                  "\xef\xbb\xbf",
                                  "\xce\xb1",
                                  "\xe9",
                                  "\xe2\x82",
                                  "\xed\xa0\x80",
                                  "\x80",
                                  "\x81",
                                  "\x9f",
                                  "\xa0",
                                  "\xff",
                                  "\xc2\x81",
                                  "\xc2\x9f"};
    // The fixed seed makes the 2000 inputs the same on every run, so a failure reproduces. Each
    // input joins 0 to 15 pieces: ASCII runs, whole and cut UTF-8 sequences and single high bytes.
    std::mt19937 rng(11);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes;
        for (size_t n = rng() % 16; n > 0; --n) {
            bytes += pieces[rng() % std::size(pieces)];
        }
        SCOPED_TRACE(bytes);
        // The reference result: decode the bytes as UTF-8, then narrow the text to Windows-1252.
        const std::string narrowed = rtl::NativeToAnsi(rtl::Utf8ToNative(bytes));
        // The in-place call reads from offset 2, behind "xy", and writes from offset `at`, 1 or 2,
        // so output overlaps its own input; the prefix before `at` must stay.
        for (size_t at : {size_t{1}, size_t{2}}) {
            std::string buffer = "xy" + bytes;
            buffer.resize(rtl::Utf8ToAnsiInPlace(buffer, 2, buffer.size(), at));
            ASSERT_EQ(buffer, std::string("xy").substr(0, at) + narrowed) << at;
        }
        String text = u"x";
        // Appends after the existing "x". The result must equal reading the bytes as Windows-1252,
        // writing that text as UTF-8, then reading those bytes back as Windows-1252.
        rtl::AppendAnsiAsUtf8Text(text, bytes);
        ASSERT_EQ(text, u"x" + rtl::AnsiToNative(rtl::NativeToUtf8(rtl::AnsiToNative(bytes))));
        const String wide = rtl::AnsiToNative(bytes);
        // Converting the whole input must give, at each index, what converting that byte alone
        // gives.
        for (size_t i = 0; i < bytes.size(); ++i) {
            ASSERT_EQ(wide[i], rtl::AnsiToNative(bytes.substr(i, 1))[0]) << i;
        }
    }
    // Every byte at every offset of the blocks of sixteen.
    std::string every;
    // Seventeen runs of the values 0 to 255, 4352 bytes in all.
    for (int b = 0; b < 256 * 17; ++b) {
        every += static_cast<char>(b % 256);
    }
    // Output starts one slot into wide, and wide[0] must still be 'x': the pointer form writes
    // from the given position and nothing before it.
    String wide(every.size() + 1, u'x');
    rtl::AnsiToNative(every, wide.data() + 1);
    EXPECT_EQ(wide[0], u'x');
    for (size_t i = 0; i < every.size(); ++i) {
        ASSERT_EQ(wide[i + 1], rtl::AnsiToNative(every.substr(i, 1))[0]) << i;
    }
}

} // namespace
