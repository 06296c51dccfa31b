#include "nfe/NFeUtil.h"

#include "rtl/CodePage.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace nfe {

namespace {

// Both "." and "," become the locale's decimal separator, and every separator but the last one is dropped as
// a thousands separator.
String settleSeparators(StringView s) {
    String text = rtl::Trim(s);
    const char16_t d = rtl::FormatSettings().DecimalSeparator;
    const size_t count = text.size();
    size_t last = String::npos;
    for (size_t i = 0; i < count; ++i) {
        if (text[i] == u'.' || text[i] == u',' || text[i] == d) {
            text[i] = d;
            last = i;
        }
    }
    if (last == String::npos) {
        return text;
    }
    String kept;
    kept.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        if (text[i] != d || i == last) {
            kept += text[i];
        }
    }
    return kept;
}

struct Marcas {
    bool menor = false;
    bool eComercial = false;
};

// Whether s holds a "<" and whether it holds a "&", eight characters at a time where SSE2 is there.
Marcas procurarMarcas(StringView s) {
    Marcas marcas;
    size_t i = 0;
#ifdef __SSE2__
    const __m128i menor = _mm_set1_epi16(u'<');
    const __m128i eComercial = _mm_set1_epi16(u'&');
    for (; i + 8 <= s.size(); i += 8) {
        const __m128i bloco = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i));
        marcas.menor = marcas.menor || _mm_movemask_epi8(_mm_cmpeq_epi16(bloco, menor)) != 0;
        marcas.eComercial = marcas.eComercial || _mm_movemask_epi8(_mm_cmpeq_epi16(bloco, eComercial)) != 0;
    }
#endif
    for (; i < s.size(); ++i) {
        marcas.menor = marcas.menor || s[i] == u'<';
        marcas.eComercial = marcas.eComercial || s[i] == u'&';
    }
    return marcas;
}

// The text of a value holding "<![CDATA[": the first "<![CDATA[" and the first "]]>" go, then the trim.
// Kept apart, as semEntidades, so that the common plain value is read without their frame.
[[gnu::noinline]] String semCDATA(StringView s) {
    using rtl::ReplaceFlag;
    String text = rtl::StringReplace(s, u"<![CDATA[", u"", ReplaceFlag::None);
    return rtl::Trim(rtl::StringReplace(text, u"]]>", u"", ReplaceFlag::None));
}

// The five XML entities, then the hexadecimal references, then the trim.
[[gnu::noinline]] String semEntidades(StringView s) {
    using rtl::ReplaceFlag;
    String text(s);
    text = rtl::StringReplace(text, u"&amp;", u"&", ReplaceFlag::ReplaceAll);
    text = rtl::StringReplace(text, u"&lt;", u"<", ReplaceFlag::ReplaceAll);
    text = rtl::StringReplace(text, u"&gt;", u">", ReplaceFlag::ReplaceAll);
    text = rtl::StringReplace(text, u"&quot;", u"\"", ReplaceFlag::ReplaceAll);
    text = rtl::StringReplace(text, u"&#39;", u"'", ReplaceFlag::ReplaceAll);
    // Each round replaces the entity by something shorter, so the loop ends.
    for (int32_t p = rtl::Pos(u"&#x", text); p > 0; p = rtl::Pos(u"&#x", text)) {
        int32_t q = rtl::PosEx(u";", text, p);
        if (q == 0) {
            q = static_cast<int32_t>(text.size());
        }
        const String entity = rtl::Copy(text, p, q - p + 1);
        String hex = rtl::StringReplace(entity, u"&#x", u"", ReplaceFlag::ReplaceAll);
        hex = rtl::StringReplace(hex, u";", u"", ReplaceFlag::ReplaceAll);
        AnsiString bytes;
        const String replacement = TryHexToAscii(hex, bytes) ? rtl::AnsiToNative(bytes) : hex;
        text = rtl::StringReplace(text, entity, replacement, ReplaceFlag::ReplaceAll);
    }
    return rtl::Trim(text);
}

// StringToFloatDef of a text that is not empty; kept apart so that the empty value, the common one, costs
// no more than the test.
[[gnu::noinline]] double numeroOuPadrao(StringView s, double def) {
    double value = 0.0;
    // A plain "123.45" or "0,5" reads the same without the passes; a locale separator that is a digit or
    // "-" would be moved by them, so it always takes the passes.
    const char16_t d = rtl::FormatSettings().DecimalSeparator;
    if (!CharIsNum(d) && d != u'-' && rtl::TryPlainDecimal(s, u'.', u',', value)) {
        return value;
    }
    if (!rtl::TryStrToFloat(settleSeparators(s), value)) {
        return def;
    }
    return value;
}

// Every pair of characters read as "$" + the pair by the platform's integer reading.
bool tryHexToBytes(StringView s, AnsiString& out) {
    const String text = rtl::Trim(s);
    AnsiString bytes;
    bytes.reserve(text.size() / 2);
    String piece = u"$..";
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        piece[1] = text[i];
        piece[2] = text[i + 1];
        int32_t value = 0;
        if (!rtl::TryStrToInt(piece, value)) {
            return false;
        }
        bytes += static_cast<char>(static_cast<uint8_t>(value));
    }
    out = std::move(bytes);
    return true;
}

} // namespace

int32_t RetornarPosEx(StringView SubStr, StringView S, int32_t start) {
    return rtl::PosEx(SubStr, S, start);
}

int32_t CountStr(StringView AText, StringView ASubText) {
    if (ASubText.empty()) {
        return 0;
    }
    int32_t count = 0;
    for (size_t hit = rtl::FindText(AText, ASubText); hit != StringView::npos;
         hit = rtl::FindText(AText, ASubText, hit + 1)) {
        ++count;
    }
    return count;
}

bool CharIsNum(char16_t c) {
    return c >= u'0' && c <= u'9';
}

String OnlyNumber(StringView s) {
    String out;
    for (char16_t c : s) {
        if (CharIsNum(c)) {
            out += c;
        }
    }
    return out;
}

bool EstaVazio(StringView s) {
    return s.empty();
}

double StringToFloatDef(StringView s, double def) {
    return EstaVazio(s) ? def : numeroOuPadrao(s, def);
}

double StringToFloat(StringView s) {
    return rtl::StrToFloat(settleSeparators(s));
}

String ReverterFiltroTextoXML(StringView s) {
    // Most tags read are absent: their empty value needs none of the passes below.
    if (s.empty()) {
        return {};
    }
    // A CDATA section starts with "<" and every entity with "&": without either only the trim is left to do.
    const Marcas marcas = procurarMarcas(s);
    if (marcas.menor && rtl::Pos(u"<![CDATA[", s) > 0) {
        return semCDATA(s);
    }
    if (!marcas.eComercial) {
        return String(Aparado(s));
    }
    return semEntidades(s);
}

AnsiString HexToAscii(StringView s) {
    AnsiString bytes;
    if (!tryHexToBytes(s, bytes)) {
        // Raise the platform's error for the first pair it cannot read.
        const String text = rtl::Trim(s);
        for (size_t i = 0; i + 1 < text.size(); i += 2) {
            String par = u"$";
            rtl::StrToInt(par.append(text, i, 2));
        }
    }
    return bytes;
}

bool TryHexToAscii(StringView s, AnsiString& value) {
    value.clear();
    AnsiString bytes;
    if (!tryHexToBytes(s, bytes)) {
        return false;
    }
    value = std::move(bytes);
    return true;
}

} // namespace nfe
