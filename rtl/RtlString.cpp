#include "rtl/RtlString.h"

#include <algorithm>
#include <cstring>
#include <limits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define RTL_FIND_AVX2 1
#endif

namespace rtl {

namespace {

constexpr bool isBlank(char16_t c) {
    return c <= 32;
}

int32_t toPosition(size_t index) {
    // Texts beyond 2^31 code units cannot be addressed by 1-based 32-bit positions.
    return index >= static_cast<size_t>(std::numeric_limits<int32_t>::max())
               ? 0
               : static_cast<int32_t>(index) + 1;
}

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
    if (c < 0x80) {
        return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
    }
    if (c == 0xB5) {
        return 0x039C;
    }
    if (c == 0xFF) {
        return 0x0178;
    }
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) {
        return static_cast<char16_t>(c - 32);
    }
    if (c >= 0x0100 && c <= 0x017F) {
        if (c == 0x0131) {
            return u'I';
        }
        if (c == 0x017F) {
            return u'S';
        }
        const bool oddPairs = (c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E);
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
    if (c >= 0x03B1 && c <= 0x03CB && c != 0x03C2) {
        return static_cast<char16_t>(c - 32);
    }
    if (c == 0x03C2) {
        return 0x03A3;
    }
    if (c >= 0x0430 && c <= 0x044F) {
        return static_cast<char16_t>(c - 32);
    }
    if (c >= 0x0450 && c <= 0x045F) {
        return static_cast<char16_t>(c - 80);
    }
    return c;
}

char16_t localeLower(char16_t c) {
    if (c < 0x80) {
        return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
    }
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) {
        return static_cast<char16_t>(c + 32);
    }
    if (c == 0x0178) {
        return 0xFF;
    }
    if (c >= 0x0100 && c <= 0x017F) {
        if (c == 0x0130) {
            return u'i';
        }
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
    if (c >= 0x0391 && c <= 0x03AB && c != 0x03A2) {
        return static_cast<char16_t>(c + 32);
    }
    if (c >= 0x0410 && c <= 0x042F) {
        return static_cast<char16_t>(c + 32);
    }
    if (c >= 0x0400 && c <= 0x040F) {
        return static_cast<char16_t>(c + 80);
    }
    return c;
}

#ifdef RTL_FIND_AVX2
struct CandidateScan {
    const char16_t* d;
    StringView sub;
    size_t k1;
    size_t k2;
};

// The positions from p of the sixteen that hold both chosen characters, as a mask of their code units.
__attribute__((target("avx2"), always_inline)) inline __m256i
candidatesAvx2(const CandidateScan& scan, size_t p, __m256i first, __m256i second) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(scan.d + p + scan.k1));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(scan.d + p + scan.k2));
    return _mm256_and_si256(_mm256_cmpeq_epi16(a, first), _mm256_cmpeq_epi16(b, second));
}

__attribute__((target("avx2"), always_inline)) inline size_t matchAvx2(const CandidateScan& scan, size_t p,
                                                                       __m256i block) {
    // Two mask bits per character.
    auto mask = static_cast<uint32_t>(_mm256_movemask_epi8(block));
    while (mask != 0) {
        const auto bit = static_cast<unsigned>(__builtin_ctz(mask));
        if (std::memcmp(scan.d + p + bit / 2, scan.sub.data(), scan.sub.size() * sizeof(char16_t)) == 0) {
            return p + bit / 2;
        }
        mask &= ~(3u << bit);
    }
    return StringView::npos;
}

// The candidate scan of FindText on processors that have AVX2, 32 positions at a time with one test for the
// lot; returns the match or npos, and in i the first position it did not look at. The last positions are
// taken as one block ending at lastStart, overlapping positions already ruled out, so that no scalar loop
// follows.
__attribute__((target("avx2"))) size_t findCandidatesAvx2(const char16_t* d, StringView sub, size_t k1,
                                                          size_t k2, size_t& i, size_t lastStart) {
    if (i > lastStart || lastStart - i < 15) {
        return StringView::npos;
    }
    const CandidateScan scan{d, sub, k1, k2};
    const __m256i first = _mm256_set1_epi16(static_cast<short>(sub[k1]));
    const __m256i second = _mm256_set1_epi16(static_cast<short>(sub[k2]));
    for (; i + 31 <= lastStart; i += 32) {
        const __m256i low = candidatesAvx2(scan, i, first, second);
        const __m256i high = candidatesAvx2(scan, i + 16, first, second);
        const __m256i any = _mm256_or_si256(low, high);
        if (_mm256_testz_si256(any, any) != 0) {
            continue;
        }
        size_t found = matchAvx2(scan, i, low);
        if (found == StringView::npos) {
            found = matchAvx2(scan, i + 16, high);
        }
        if (found != StringView::npos) {
            return found;
        }
    }
    while (i <= lastStart) {
        const size_t p = std::min(i, lastStart - 15);
        i = std::min(i + 16, lastStart + 1);
        const size_t found = matchAvx2(scan, p, candidatesAvx2(scan, p, first, second));
        if (found != StringView::npos) {
            return found;
        }
    }
    return StringView::npos;
}

const bool kTemAvx2 = __builtin_cpu_supports("avx2");
#endif

} // namespace

size_t FindText(StringView s, StringView sub, size_t from) {
    const size_t m = sub.size();
    if (m == 0 || from > s.size() || s.size() - from < m) {
        return StringView::npos;
    }
    // Candidates are the positions holding two chosen characters of sub: for a tag ("</name>") the "/" or
    // the name's first letter and its last letter, much rarer in XML text than "<" and ">".
    const size_t k1 = m >= 4 ? 1 : 0;
    const size_t k2 = m >= 4 ? m - 2 : m - 1;
    const char16_t* d = s.data();
    const size_t lastStart = s.size() - m;
    const auto matchesAt = [&](size_t p) {
        return std::memcmp(d + p, sub.data(), m * sizeof(char16_t)) == 0;
    };
    size_t i = from;
#ifdef RTL_FIND_AVX2
    if (kTemAvx2) {
        const size_t found = findCandidatesAvx2(d, sub, k1, k2, i, lastStart);
        if (found != StringView::npos) {
            return found;
        }
    }
#endif
#ifdef __SSE2__
    const __m128i first = _mm_set1_epi16(static_cast<short>(sub[k1]));
    const __m128i second = _mm_set1_epi16(static_cast<short>(sub[k2]));
    for (; i <= lastStart && lastStart - i >= 7; i += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i + k1));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i + k2));
        auto mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(a, first), _mm_cmpeq_epi16(b, second))));
        // Two mask bits per character.
        while (mask != 0) {
            const auto bit = static_cast<unsigned>(__builtin_ctz(mask));
            if (matchesAt(i + bit / 2)) {
                return i + bit / 2;
            }
            mask &= ~(3u << bit);
        }
    }
#endif
    for (; i <= lastStart; ++i) {
        if (d[i + k1] == sub[k1] && d[i + k2] == sub[k2] && matchesAt(i)) {
            return i;
        }
    }
    return StringView::npos;
}

size_t FindText(std::string_view s, std::string_view sub, size_t from) {
    const size_t m = sub.size();
    if (m == 0 || from > s.size() || s.size() - from < m) {
        return std::string_view::npos;
    }
    const size_t k1 = m >= 4 ? 1 : 0;
    const size_t k2 = m >= 4 ? m - 2 : m - 1;
    const char* d = s.data();
    const size_t lastStart = s.size() - m;
    size_t i = from;
#ifdef __SSE2__
    const __m128i first = _mm_set1_epi8(sub[k1]);
    const __m128i second = _mm_set1_epi8(sub[k2]);
    for (; i <= lastStart && lastStart - i >= 15; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i + k1));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i + k2));
        auto mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, second))));
        while (mask != 0) {
            const auto bit = static_cast<unsigned>(__builtin_ctz(mask));
            if (std::memcmp(d + i + bit, sub.data(), m) == 0) {
                return i + bit;
            }
            mask &= mask - 1;
        }
    }
#endif
    for (; i <= lastStart; ++i) {
        if (d[i + k1] == sub[k1] && d[i + k2] == sub[k2] && std::memcmp(d + i, sub.data(), m) == 0) {
            return i;
        }
    }
    return std::string_view::npos;
}

int32_t PosEx(StringView sub, StringView s, int32_t offset) {
    if (sub.empty() || s.empty() || offset < 1 || static_cast<size_t>(offset) > s.size()) {
        return 0;
    }
    const size_t found = FindText(s, sub, static_cast<size_t>(offset) - 1);
    return found == StringView::npos ? 0 : toPosition(found);
}

String Copy(StringView s, int32_t index, int32_t count) {
    const int64_t start = std::max<int64_t>(index, 1) - 1;
    if (count <= 0 || start >= static_cast<int64_t>(s.size())) {
        return {};
    }
    return String(s.substr(static_cast<size_t>(start), static_cast<size_t>(count)));
}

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
    return mapChars(s,
                    [](char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; });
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
    if (HasFlag(flags, ReplaceFlag::IgnoreCase)) {
        upperText = AnsiUpperCase(s);
        upperPattern = AnsiUpperCase(oldPattern);
        text = upperText;
        pattern = upperPattern;
    }
    String out;
    size_t from = 0;
    size_t hit = FindText(text, pattern);
    while (hit != StringView::npos) {
        if (out.empty()) {
            out.reserve(s.size());
        }
        out.append(s.substr(from, hit - from));
        out.append(newPattern);
        from = hit + pattern.size();
        if (!HasFlag(flags, ReplaceFlag::ReplaceAll)) {
            break;
        }
        hit = FindText(text, pattern, from);
    }
    if (from == 0) {
        return String(s);
    }
    out.append(s.substr(from));
    return out;
}

} // namespace rtl
