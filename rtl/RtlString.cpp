/*
 * Implements the native-text helpers: a substring search that filters candidate positions with
 * vector compares, 1-based position wrappers over it, trimming, two casings and replacement.
 * FindText tries an AVX2 scan when the processor reports AVX2, then 16-byte SSE2 blocks, then
 * single positions. Each later stage starts where the earlier one stopped. The case maps change
 * one code unit into one code unit, so a mapped copy has the same length as its source. That is
 * why StringReplace can search an upper-cased copy and cut pieces from the original at the same
 * indexes.
 */
#include "rtl/RtlString.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// Defined only for x86-64 GNU-style compilers; the AVX2 functions carry their own target
// attribute, so only they use AVX2 instructions, and findText calls them only when kTemAvx2 is
// set.
#define RTL_FIND_AVX2 1
#endif

namespace rtl {

namespace {

// Every control code and the space count as blank; for example tab (9) and NUL (0) are trimmed.
constexpr bool isBlank(char16_t c) {
    return c <= 32;
}

// Example: index 0 gives position 1; index 2147483647 gives 0, which callers read the same as "not
// found".
int32_t toPosition(size_t index) {
    // Texts beyond 2^31 code units cannot be addressed by 1-based 32-bit positions.
    return index >= static_cast<size_t>(std::numeric_limits<int32_t>::max())
               ? 0
               : static_cast<int32_t>(index) + 1;
}

// Maps a copy one code unit at a time, so the result always has the length of s.
template <class Map> String mapChars(StringView s, Map map) {
    String out(s);
    for (char16_t& c : out) {
        c = map(c);
    }
    return out;
}

// A simple (one-to-one) Unicode case mapping for the Latin, Greek and Cyrillic letters of the BMP,
// enough for what the user's locale upper-cases in code tables and replacements.
char16_t localeUpper(char16_t c) {
    // ASCII letters are handled here, before any range check.
    if (c < 0x80) {
        return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
    }
    // Two Latin-1 characters have their upper-case form beyond 0xFF, so they get explicit answers
    // before the range rule below.
    if (c == 0xB5) {
        return 0x039C;
    }
    if (c == 0xFF) {
        return 0x0178;
    }
    // Small letters in 0xE0..0xFE sit 32 above their capitals; 0xF7 is excluded and comes back
    // unchanged.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) {
        return static_cast<char16_t>(c - 32);
    }
    // In this block capital and small letters alternate with the small one at the odd code, so an
    // odd code steps down by one: 0x0101 gives 0x0100, and 0x0100 stays.
    if (c >= 0x0100 && c <= 0x017F) {
        // Tested before the parity rule, which would otherwise give neighbours: 0x0131 would
        // become 0x0130 and 0x017F would become 0x017E.
        if (c == 0x0131) {
            return u'I';
        }
        if (c == 0x017F) {
            return u'S';
        }
        // In these two ranges the pairing is shifted and the small letter has the even code, so
        // 0x013A gives 0x0139.
        const bool oddPairs = (c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E);
        // These codes must return before the parity rules; without this check 0x0149 would step
        // down to 0x0148.
        if (c == 0x0130 || c == 0x0138 || c == 0x0149) {
            return c;
        }
        if (oddPairs) {
            return (c % 2 == 0) ? static_cast<char16_t>(c - 1) : c;
        }
        return (c % 2 == 1) ? static_cast<char16_t>(c - 1) : c;
    }
    if (c == 0x0192) {
        return 0x0191;
    }
    // Greek small letters sit 32 above their capitals. 0x03C2 is excluded because 0x03C2 - 32 is
    // 0x03A2, and it is mapped to 0x03A3 instead.
    if (c >= 0x03B1 && c <= 0x03CB && c != 0x03C2) {
        return static_cast<char16_t>(c - 32);
    }
    if (c == 0x03C2) {
        return 0x03A3;
    }
    // 0x0430..0x044F map to 0x0410..0x042F, and 0x0450..0x045F map 80 lower to 0x0400..0x040F; for
    // example, 0x0451 gives 0x0401.
    if (c >= 0x0430 && c <= 0x044F) {
        return static_cast<char16_t>(c - 32);
    }
    if (c >= 0x0450 && c <= 0x045F) {
        return static_cast<char16_t>(c - 80);
    }
    return c;
}

// Mirrors localeUpper, but the pair is not a round trip. 0x0130 lowers to 'i', which uppers to
// 'I'. 0x039C does not lower to 0xB5, and 0x03A3 lowers to 0x03C3.
char16_t localeLower(char16_t c) {
    if (c < 0x80) {
        return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
    }
    // Capitals 0xC0..0xDE, except 0xD7, move up by 32.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) {
        return static_cast<char16_t>(c + 32);
    }
    if (c == 0x0178) {
        return 0xFF;
    }
    // Here the parity is mirrored: in general an even code steps up by one, and in the shifted
    // ranges an odd one does.
    if (c >= 0x0100 && c <= 0x017F) {
        if (c == 0x0130) {
            return u'i';
        }
        // Tested before parity; without it 0x0138, which is even, would become 0x0139.
        if (c == 0x0131 || c == 0x0138 || c == 0x0149 || c == 0x017F) {
            return c;
        }
        const bool oddPairs = (c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E);
        if (oddPairs) {
            return (c % 2 == 1) ? static_cast<char16_t>(c + 1) : c;
        }
        return (c % 2 == 0) ? static_cast<char16_t>(c + 1) : c;
    }
    if (c == 0x0191) {
        return 0x0192;
    }
    // 0x03A2 is skipped, so no capital maps to 0x03C2.
    if (c >= 0x0391 && c <= 0x03AB && c != 0x03A2) {
        return static_cast<char16_t>(c + 32);
    }
    if (c >= 0x0410 && c <= 0x042F) {
        return static_cast<char16_t>(c + 32);
    }
    // 0x0400..0x040F map 80 higher, onto 0x0450..0x045F.
    if (c >= 0x0400 && c <= 0x040F) {
        return static_cast<char16_t>(c + 80);
    }
    return c;
}

// The vector operations of the substring search for each width of character; a comparison mask has
// kBits bits per character.
template <class Ch> struct Lanes;

// A byte compare mask sets one bit per byte, so an equal 16-bit character sets two adjacent bits.
template <> struct Lanes<char16_t> {
    static constexpr unsigned kBits = 2;
#ifdef RTL_FIND_AVX2
    // Marked always_inline with the avx2 target, so these inline into findCandidatesAvx2 and no
    // call leaves the scan.
    __attribute__((target("avx2"), always_inline)) static __m256i splat256(char16_t c) {
        return _mm256_set1_epi16(static_cast<short>(c));
    }
    __attribute__((target("avx2"), always_inline)) static __m256i equal256(__m256i a, __m256i b) {
        return _mm256_cmpeq_epi16(a, b);
    }
#endif
#ifdef __SSE2__
    // clang-format off: its versions disagree on joining a short function inside #if into one line.
    static __m128i splat128(char16_t c) {
        return _mm_set1_epi16(static_cast<short>(c));
    }
    static __m128i equal128(__m128i a, __m128i b) {
        return _mm_cmpeq_epi16(a, b);
    }
    // clang-format on
#endif
};

// Each character is one byte, so it contributes one mask bit.
template <> struct Lanes<char> {
    static constexpr unsigned kBits = 1;
#ifdef RTL_FIND_AVX2
    __attribute__((target("avx2"), always_inline)) static __m256i splat256(char c) {
        return _mm256_set1_epi8(c);
    }
    __attribute__((target("avx2"), always_inline)) static __m256i equal256(__m256i a, __m256i b) {
        return _mm256_cmpeq_epi8(a, b);
    }
#endif
#ifdef __SSE2__
    // clang-format off: its versions disagree on joining a short function inside #if into one line.
    static __m128i splat128(char c) {
        return _mm_set1_epi8(c);
    }
    static __m128i equal128(__m128i a, __m128i b) {
        return _mm_cmpeq_epi8(a, b);
    }
    // clang-format on
#endif
};

// Candidates are the positions holding two chosen characters of sub: for a tag ("</name>") the "/" or the
// name's first letter and its last letter, much rarer in XML text than "<" and ">".
template <class Ch> struct Search {
    // For a pattern of four or more units, the chosen characters are at index 1 and size - 2; for
    // a shorter one they are the first and last units. For "</a>", k1 = 1 ('/') and k2 = 2 ('a').
    // For one unit, both are 0. lastStart is the last index where a match can begin; findText
    // builds a Search only when sub fits, so lastStart does not wrap.
    Search(std::basic_string_view<Ch> text, std::basic_string_view<Ch> pattern)
        : d(text.data()), sub(pattern), k1(pattern.size() >= 4 ? 1 : 0),
          k2(pattern.size() >= 4 ? pattern.size() - 2 : pattern.size() - 1),
          lastStart(text.size() - pattern.size()) {}

    // Compares the whole pattern, the chosen characters included; callers pass only p <=
    // lastStart.
    bool matchesAt(size_t p) const { return std::memcmp(d + p, sub.data(), sub.size() * sizeof(Ch)) == 0; }

    // The first match among the positions from p whose candidate bits are in mask, or npos.
    size_t matchIn(size_t p, uint32_t mask) const {
        // Candidates are tried from the lowest bit up, so the earliest match in the block is the
        // one returned.
        while (mask != 0) {
            // For char16_t with mask 0b1100, the lowest bit is 2, which is offset 2 / 2 = 1.
            const auto bit = static_cast<unsigned>(std::countr_zero(mask));
            if (matchesAt(p + bit / Lanes<Ch>::kBits)) {
                return p + bit / Lanes<Ch>::kBits;
            }
            // Clears all kBits bits of the tried character; with 16-bit lanes both bits of a pair
            // are set together, so the lowest bit is always the pair's first.
            mask &= ~(((1u << Lanes<Ch>::kBits) - 1) << bit);
        }
        return StringView::npos;
    }

    const Ch* d;
    std::basic_string_view<Ch> sub;
    size_t k1;
    size_t k2;
    size_t lastStart;
};

#ifdef RTL_FIND_AVX2
// The candidate bits of the positions from p, where at1 and at2 point at the chosen characters of the first.
template <class Ch>
__attribute__((target("avx2"), always_inline)) inline __m256i
candidates256(const Ch* at1, const Ch* at2, size_t p, __m256i first, __m256i second) {
    // Loads the characters at offset k1 (and k2) of the block positions p..p+block-1. Since p +
    // block - 1 <= lastStart and lastStart + k2 < text size, both loads stay inside the text.
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at1 + p));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at2 + p));
    return _mm256_and_si256(Lanes<Ch>::equal256(a, first), Lanes<Ch>::equal256(b, second));
}

template <class Ch>
__attribute__((target("avx2"), always_inline)) inline size_t matchIn256(const Search<Ch>& search, size_t p,
                                                                        __m256i bits) {
    // The byte mask of 32 lanes fills all 32 bits of the result.
    return search.matchIn(p, static_cast<uint32_t>(_mm256_movemask_epi8(bits)));
}

// The candidate scan on processors that have AVX2, two blocks of 32 bytes at a time with one test for both;
// returns the match or npos, and in i the first position it did not look at. The last positions are taken
// as one block ending at lastStart, overlapping positions already ruled out, so that no scalar loop follows.
template <class Ch>
__attribute__((target("avx2"))) size_t findCandidatesAvx2(const Search<Ch>& search, size_t& i) {
    // 32 bytes hold 32 byte characters or 16 UTF-16 units.
    constexpr size_t block = 32 / sizeof(Ch);
    const size_t lastStart = search.lastStart;
    // When fewer than one block of positions remains, i is left unchanged, so the SSE2 and scalar
    // loops cover those positions.
    if (i > lastStart || lastStart - i < block - 1) {
        return StringView::npos;
    }
    const Ch* at1 = search.d + search.k1;
    const Ch* at2 = search.d + search.k2;
    const __m256i first = Lanes<Ch>::splat256(search.sub[search.k1]);
    const __m256i second = Lanes<Ch>::splat256(search.sub[search.k2]);
    // The scan itself makes no call, so that the compared characters stay in registers.
    size_t pos = i;
    // Runs only while two whole blocks of starting positions fit at or before lastStart.
    while (pos + 2 * block - 1 <= lastStart) {
        __m256i low = candidates256(at1, at2, pos, first, second);
        __m256i high = candidates256(at1, at2, pos + block, first, second);
        __m256i any = _mm256_or_si256(low, high);
        // testz is nonzero when both blocks have no candidate, so blocks without candidates are
        // skipped here without calling matchIn.
        while (_mm256_testz_si256(any, any) != 0) {
            pos += 2 * block;
            if (pos + 2 * block - 1 > lastStart) {
                break;
            }
            low = candidates256(at1, at2, pos, first, second);
            high = candidates256(at1, at2, pos + block, first, second);
            any = _mm256_or_si256(low, high);
        }
        // The inner loop can stop because room ran out rather than on a candidate; the remaining
        // positions go to the tail below.
        if (pos + 2 * block - 1 > lastStart) {
            break;
        }
        // The low block holds the earlier positions, so it is tried first.
        size_t found = matchIn256(search, pos, low);
        if (found == StringView::npos) {
            found = matchIn256(search, pos + block, high);
        }
        if (found != StringView::npos) {
            return found;
        }
        pos += 2 * block;
    }
    // Tail example for char16_t (block 16): with lastStart 40 and i 32, p = min(32, 25) = 25 scans
    // 25..40. Then i = min(48, 41) = 41 ends the loop. Positions 25..31 are checked again but hold
    // no match.
    i = pos;
    while (i <= lastStart) {
        // Because i ends at lastStart + 1, the SSE2 and scalar loops in findText do nothing after
        // a full AVX2 pass.
        const size_t p = std::min(i, lastStart - (block - 1));
        i = std::min(i + block, lastStart + 1);
        const size_t found = matchIn256(search, p, candidates256(at1, at2, p, first, second));
        if (found != StringView::npos) {
            return found;
        }
    }
    return StringView::npos;
}

// Queried once, during static initialization.
const bool kTemAvx2 = __builtin_cpu_supports("avx2");
#endif

template <class Ch>
size_t findText(std::basic_string_view<Ch> s, std::basic_string_view<Ch> sub, size_t from) {
    // These checks also guarantee s.size() >= sub.size(), which the Search constructor relies on
    // for lastStart.
    if (sub.empty() || from > s.size() || s.size() - from < sub.size()) {
        return StringView::npos;
    }
    const Search<Ch> search(s, sub);
    const size_t lastStart = search.lastStart;
    size_t i = from;
#ifdef RTL_FIND_AVX2
    // When the AVX2 scan returns npos, i has either stayed at from or moved past lastStart.
    if (kTemAvx2) {
        const size_t found = findCandidatesAvx2(search, i);
        if (found != StringView::npos) {
            return found;
        }
    }
#endif
#ifdef __SSE2__
    // One 16-byte block per step: 16 byte characters or 8 UTF-16 units.
    constexpr size_t block = 16 / sizeof(Ch);
    const __m128i first = Lanes<Ch>::splat128(sub[search.k1]);
    const __m128i second = Lanes<Ch>::splat128(sub[search.k2]);
    // Stops once fewer than block starting positions remain, so the loads never run past the text.
    for (; i <= lastStart && lastStart - i >= block - 1; i += block) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(search.d + i + search.k1));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(search.d + i + search.k2));
        const size_t found =
            search.matchIn(i, static_cast<uint32_t>(_mm_movemask_epi8(_mm_and_si128(
                                  Lanes<Ch>::equal128(a, first), Lanes<Ch>::equal128(b, second)))));
        if (found != StringView::npos) {
            return found;
        }
    }
#endif
    // The two chosen characters are compared before the full memcmp.
    for (; i <= lastStart; ++i) {
        if (search.d[i + search.k1] == sub[search.k1] && search.d[i + search.k2] == sub[search.k2] &&
            search.matchesAt(i)) {
            return i;
        }
    }
    return StringView::npos;
}

} // namespace

size_t FindText(StringView s, StringView sub, size_t from) {
    return findText(s, sub, from);
}

size_t FindText(std::string_view s, std::string_view sub, size_t from) {
    return findText(s, sub, from);
}

// An offset past the end gives 0. Example: PosEx(u"b", u"abc", 2) searches from index 1, finds 1
// and returns 2.
int32_t PosEx(StringView sub, StringView s, int32_t offset) {
    if (sub.empty() || s.empty() || offset < 1 || static_cast<size_t>(offset) > s.size()) {
        return 0;
    }
    const size_t found = FindText(s, sub, static_cast<size_t>(offset) - 1);
    return found == StringView::npos ? 0 : toPosition(found);
}

// Copy(u"abcdef", 0, 3) starts at index 0 and gives "abc".
String Copy(StringView s, int32_t index, int32_t count) {
    const int64_t start = std::max<int64_t>(index, 1) - 1;
    if (count <= 0 || start >= static_cast<int64_t>(s.size())) {
        return {};
    }
    // substr clips count at the end, so Copy(u"abc", 3, 10) gives "c".
    return String(s.substr(static_cast<size_t>(start), static_cast<size_t>(count)));
}

// Both sides are trimmed; a text made only of blanks gives an empty string.
String Trim(StringView s) {
    return TrimLeft(TrimRight(s));
}

String TrimLeft(StringView s) {
    size_t first = 0;
    while (first < s.size() && isBlank(s[first])) {
        ++first;
    }
    return String(s.substr(first));
}

String TrimRight(StringView s) {
    size_t last = s.size();
    while (last > 0 && isBlank(s[last - 1])) {
        --last;
    }
    return String(s.substr(0, last));
}

String UpperCase(StringView s) {
    return mapChars(s, UpperAscii);
}

String LowerCase(StringView s) {
    return mapChars(s,
                    [](char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; });
}

String AnsiUpperCase(StringView s) {
    return mapChars(s, localeUpper);
}

String AnsiLowerCase(StringView s) {
    return mapChars(s, localeLower);
}

// The per-unit comparison is enough because localeUpper maps one unit to one unit.
bool AnsiSameText(StringView a, StringView b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
               return localeUpper(x) == localeUpper(y);
           });
}

String StringReplace(StringView s, StringView oldPattern, StringView newPattern, ReplaceFlag flags) {
    if (oldPattern.empty() || s.empty()) {
        return String(s);
    }
    String upperText;
    String upperPattern;
    StringView text = s;
    StringView pattern = oldPattern;
    // Indexes found in the upper-cased copies are used to cut pieces from s. This works only
    // because AnsiUpperCase keeps the length.
    if (HasFlag(flags, ReplaceFlag::IgnoreCase)) {
        upperText = AnsiUpperCase(s);
        upperPattern = AnsiUpperCase(oldPattern);
        text = upperText;
        pattern = upperPattern;
    }
    String out;
    size_t from = 0;
    // The search runs in text, never in out, so an inserted newPattern is never matched again.
    size_t hit = FindText(text, pattern);
    while (hit != StringView::npos) {
        // Space is reserved only once a first hit shows a new string is needed.
        if (out.empty()) {
            out.reserve(s.size());
        }
        out.append(s.substr(from, hit - from));
        out.append(newPattern);
        // The next search starts after the whole match, so matches never overlap.
        from = hit + pattern.size();
        if (!HasFlag(flags, ReplaceFlag::ReplaceAll)) {
            break;
        }
        hit = FindText(text, pattern, from);
    }
    // Since oldPattern is not empty, any hit moves from past 0; from == 0 therefore means there
    // was no hit.
    if (from == 0) {
        return String(s);
    }
    out.append(s.substr(from));
    return out;
}

} // namespace rtl
