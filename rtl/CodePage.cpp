#include "rtl/CodePage.h"

#include <array>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace rtl {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Bytes 0x80-0x9F of Windows-1252; the five bytes the code page leaves undefined map to the C1 control of
// the same number, so that every byte survives the trip to text and back.
constexpr std::array<char16_t, 32> kHigh1252 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

int narrow1252(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return c;
    }
    for (size_t i = 0; i < kHigh1252.size(); ++i) {
        if (kHigh1252[i] == c) {
            return static_cast<int>(0x80 + i);
        }
    }
    return -1;
}

// The system's best fit for a character the code page lacks: the Latin letters with a diacritic of
// U+0100-U+017F become their base letter, the fullwidth forms of ASCII become ASCII; "?" for the rest.
char narrowBestFit1252(char16_t c) {
    static constexpr std::string_view kLatinExtendedA = "AaAaAaCcCcCcCcDd??EeEeEeEeEeGgGgGgGgHh??IiIiIiIi"
                                                        "I???JjKk?LlLlLl??LlNnNnNn???OoOoOo??RrRrRrSsSsSs"
                                                        "SsTtTt??UuUuUuUuUuUuWwYyYZzZzZz?";
    if (c >= 0x100 && c < 0x180) {
        return kLatinExtendedA[c - 0x100u];
    }
    if (c >= 0xFF01 && c <= 0xFF5E) {
        return static_cast<char>(c - 0xFF01 + 0x21);
    }
    return '?';
}

} // namespace

bool FitsAnsiHigh(char16_t c) {
    return narrow1252(c) >= 0;
}

namespace {

bool isHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Length of the sequence a lead byte announces and the allowed range of its second byte; 0 for a byte
// that cannot start a sequence.
struct Lead {
    int length;
    uint8_t low;
    uint8_t high;
};

Lead leadOf(uint8_t b) {
    if (b >= 0xC2 && b <= 0xDF) {
        return {2, 0x80, 0xBF};
    }
    if (b == 0xE0) {
        return {3, 0xA0, 0xBF};
    }
    if (b == 0xED) {
        return {3, 0x80, 0x9F};
    }
    if (b >= 0xE1 && b <= 0xEF) {
        return {3, 0x80, 0xBF};
    }
    if (b == 0xF0) {
        return {4, 0x90, 0xBF};
    }
    if (b >= 0xF1 && b <= 0xF3) {
        return {4, 0x80, 0xBF};
    }
    if (b == 0xF4) {
        return {4, 0x80, 0x8F};
    }
    return {0, 0, 0};
}

constexpr uint64_t kHighBits8 = 0x8080808080808080u;
constexpr uint64_t kHighBits16 = 0xFF80FF80FF80FF80u;

// Length of the run of ASCII bytes from i, checked sixteen or eight bytes at a time.
size_t asciiRun(std::string_view bytes, size_t i) {
    const size_t start = i;
#ifdef __SSE2__
    for (; i + 16 <= bytes.size(); i += 16) {
        const auto mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + i))));
        if (mask != 0) {
            return i + static_cast<unsigned>(__builtin_ctz(mask)) - start;
        }
    }
#endif
    for (uint64_t block = 0; i + 8 <= bytes.size(); i += 8) {
        std::memcpy(&block, bytes.data() + i, 8);
        if ((block & kHighBits8) != 0) {
            break;
        }
    }
    while (i < bytes.size() && static_cast<uint8_t>(bytes[i]) < 0x80) {
        ++i;
    }
    return i - start;
}

// Length of the run of code units below 0x80 from i, checked four at a time.
size_t asciiRun(StringView s, size_t i) {
    const size_t start = i;
    for (uint64_t block = 0; i + 4 <= s.size(); i += 4) {
        std::memcpy(&block, s.data() + i, 8);
        if ((block & kHighBits16) != 0) {
            break;
        }
    }
    while (i < s.size() && s[i] < 0x80) {
        ++i;
    }
    return i - start;
}

// Copies the ASCII run from s[i] to out[o...]; returns where the run ends.
size_t narrowAsciiRun(StringView s, size_t i, std::string& out, size_t& o) {
    const size_t run = asciiRun(s, i);
    for (size_t k = 0; k < run; ++k) {
        out[o++] = static_cast<char>(s[i + k]);
    }
    return i + run;
}

size_t utf8Length(StringView s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (c < 0x80) {
            n += 1;
        } else if (c < 0x800) {
            n += 2;
        } else if (isHighSurrogate(c) && i + 1 < s.size() && isLowSurrogate(s[i + 1])) {
            n += 4;
            ++i;
        } else {
            n += 3;
        }
    }
    return n;
}

// The code point of the sequence at bytes[i], U+FFFD for a malformed one, which is its longest valid prefix
// so that the offending byte is read anew; returns where the next sequence starts.
size_t decodeAt(std::string_view bytes, size_t i, uint32_t& cp) {
    const auto b = static_cast<uint8_t>(bytes[i]);
    const Lead lead = leadOf(b);
    if (lead.length == 0) {
        cp = kReplacement;
        return i + 1;
    }
    cp = b & (0xFFu >> (lead.length + 1));
    size_t next = i + 1;
    for (int k = 1; k < lead.length; ++k, ++next) {
        const uint8_t low = k == 1 ? lead.low : 0x80;
        const uint8_t high = k == 1 ? lead.high : 0xBF;
        if (next >= bytes.size() || static_cast<uint8_t>(bytes[next]) < low ||
            static_cast<uint8_t>(bytes[next]) > high) {
            cp = kReplacement;
            return next;
        }
        cp = (cp << 6) | (static_cast<uint8_t>(bytes[next]) & 0x3Fu);
    }
    return next;
}

// Writes the UTF-8 form of a code point that is not ASCII; returns its length.
size_t encodeAt(uint32_t c, char* out) {
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

char16_t ansiChar(uint8_t b) {
    return (b >= 0x80 && b <= 0x9F) ? kHigh1252[b - 0x80u] : static_cast<char16_t>(b);
}

} // namespace

void AnsiToNative(std::string_view bytes, char16_t* out) {
    size_t i = 0;
#ifdef __SSE2__
    // Only the bytes 0x80 to 0x9F are not their own character: a block without them is widened whole.
    const __m128i zero = _mm_setzero_si128();
    const __m128i top3 = _mm_set1_epi8(static_cast<char>(0xE0));
    const __m128i c1 = _mm_set1_epi8(static_cast<char>(0x80));
    for (; i + 16 <= bytes.size(); i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, top3), c1)) != 0) {
            for (size_t k = i; k < i + 16; ++k) {
                out[k] = ansiChar(static_cast<uint8_t>(bytes[k]));
            }
            continue;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(v, zero));
    }
#endif
    for (; i < bytes.size(); ++i) {
        out[i] = ansiChar(static_cast<uint8_t>(bytes[i]));
    }
}

String AnsiToNative(std::string_view bytes) {
    String out(bytes.size(), u'\0');
    AnsiToNative(bytes, out.data());
    return out;
}

AnsiString NativeToAnsi(StringView s) {
    // Never longer than the text: one byte per code unit, one "?" per surrogate pair.
    AnsiString out(s.size(), '\0');
    size_t o = 0;
    for (size_t i = 0; i < s.size();) {
        i = narrowAsciiRun(s, i, out, o);
        if (i >= s.size()) {
            break;
        }
        const int b = narrow1252(s[i]);
        if (b >= 0) {
            out[o++] = static_cast<char>(static_cast<uint8_t>(b));
            ++i;
            continue;
        }
        // A surrogate pair is one character, so it becomes one "?".
        if (isHighSurrogate(s[i]) && i + 1 < s.size() && isLowSurrogate(s[i + 1])) {
            ++i;
        }
        out[o++] = narrowBestFit1252(s[i]);
        ++i;
    }
    out.resize(o);
    return out;
}

String Utf8ToNative(std::string_view bytes) {
    // Every byte gives at most one code unit: a four-byte sequence gives two.
    String out(bytes.size(), u'\0');
    size_t o = 0;
    const auto put = [&out, &o](uint32_t cp) {
        if (cp < 0x10000) {
            out[o++] = static_cast<char16_t>(cp);
        } else {
            cp -= 0x10000;
            out[o++] = static_cast<char16_t>(0xD800 + (cp >> 10));
            out[o++] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        }
    };
    size_t i = 0;
    while (i < bytes.size()) {
        const size_t run = asciiRun(bytes, i);
        AnsiToNative(bytes.substr(i, run), out.data() + o);
        o += run;
        i += run;
        if (i >= bytes.size()) {
            break;
        }
        uint32_t cp = 0;
        i = decodeAt(bytes, i, cp);
        put(cp);
    }
    out.resize(o);
    return out;
}

std::string NativeToUtf8(StringView s) {
    std::string out(utf8Length(s), '\0');
    size_t o = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        i = narrowAsciiRun(s, i, out, o);
        if (i >= s.size()) {
            break;
        }
        uint32_t c = s[i];
        if (isHighSurrogate(s[i]) && i + 1 < s.size() && isLowSurrogate(s[i + 1])) {
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<uint32_t>(s[i + 1]) - 0xDC00);
            ++i;
        } else if (isHighSurrogate(s[i]) || isLowSurrogate(s[i])) {
            c = kReplacement; // a lone surrogate has no UTF-8 form
        }
        o += encodeAt(c, out.data() + o);
    }
    return out;
}

size_t Utf8ToAnsiInPlace(AnsiString& bytes, size_t from, size_t to, size_t at) {
    const std::string_view input(bytes.data(), to);
    for (size_t i = from; i < to;) {
        const size_t run = asciiRun(input, i);
        if (at != i) {
            std::memmove(bytes.data() + at, bytes.data() + i, run);
        }
        at += run;
        i += run;
        if (i >= to) {
            break;
        }
        uint32_t cp = 0;
        i = decodeAt(input, i, cp);
        // A character beyond the BMP is a surrogate pair, and narrowing makes one "?" of the pair.
        const int b = cp < 0x10000 ? narrow1252(static_cast<char16_t>(cp)) : -1;
        bytes[at++] = b >= 0 ? static_cast<char>(static_cast<uint8_t>(b))
                             : (cp < 0x10000 ? narrowBestFit1252(static_cast<char16_t>(cp)) : '?');
    }
    return at;
}

void AppendAnsiAsUtf8Text(String& out, std::string_view ansi) {
    out.reserve(out.size() + ansi.size() + ansi.size() / 8);
    for (size_t i = 0; i < ansi.size();) {
        const size_t run = asciiRun(ansi, i);
        const size_t o = out.size();
        out.resize(o + run);
        AnsiToNative(ansi.substr(i, run), out.data() + o);
        i += run;
        if (i >= ansi.size()) {
            break;
        }
        std::array<char, 4> utf8{};
        const size_t n = encodeAt(ansiChar(static_cast<uint8_t>(ansi[i])), utf8.data());
        for (size_t k = 0; k < n; ++k) {
            out += ansiChar(static_cast<uint8_t>(utf8[k]));
        }
        ++i;
    }
}

String FromUtf8(std::string_view utf8) {
    return Utf8ToNative(utf8);
}

std::string ToUtf8(StringView s) {
    return NativeToUtf8(s);
}

} // namespace rtl
