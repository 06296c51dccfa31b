// A slow rendering of the load road's text preparation, each step written out as plainly as it reads,
// against which the program's one-pass functions are run on generated and mutated texts.
#include "nfe/NFeNotasFiscais.h"
#include "nfe/NFeUtil.h"
#include "nfe/NFeUtilXml.h"
#include "rtl/CodePage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using nfe::String;
using Bytes = std::string;

// ---- literal platform steps ----

const char16_t kAlto[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Widens bytes one for one into code units. Bytes 0x80 to 0x9F go through kAlto; every other byte
// keeps its own value, so 0xE9 becomes U+00E9.
String lerAnsi(const Bytes& b) {
    String r;
    for (char ch : b) {
        const auto c = static_cast<unsigned char>(ch);
        r += (c >= 0x80 && c < 0xA0) ? kAlto[c - 0x80] : static_cast<char16_t>(c);
    }
    return r;
}

// Narrows text back to bytes, the inverse of lerAnsi for every unit lerAnsi can produce. Any other
// character falls to the platform's own conversion.
Bytes estreitar(const String& s) {
    Bytes r;
    for (size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        // Units below 0x80 and from 0xA0 to 0xFF map to the byte of the same value, matching the
        // direct case of lerAnsi.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            r += static_cast<char>(c);
            continue;
        }
        // The scan runs through all 32 entries. Each entry equal to c appends its byte 0x80 + k.
        bool achou = false;
        for (int k = 0; k < 32; ++k) {
            if (kAlto[k] == c) {
                r += static_cast<char>(0x80 + k);
                achou = true;
            }
        }
        if (achou) {
            continue;
        }
        // Best fit is the platform's: ask it for this one character (a pair as one).
        size_t n = 1;
        // A high surrogate followed by a low one is handed to the platform as one character, so
        // the pair gets a single best-fit result instead of two.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            n = 2;
        }
        r += rtl::NativeToAnsi(s.substr(i, n));
        // Skips the low surrogate when a pair was consumed; the loop's ++i supplies the remaining
        // step.
        i += n - 1;
    }
    return r;
}

// UTF-8 with each maximal invalid subpart one U+FFFD.
String lerUtf8(const Bytes& b) {
    // For bytes C3 A9, the lead gives n = 2 and cp = 0x03. The continuation adds its low six bits,
    // (0x03 << 6) | 0x29 = 0xE9.
    String r;
    size_t i = 0;
    while (i < b.size()) {
        const unsigned char c = static_cast<unsigned char>(b[i]);
        if (c < 0x80) {
            r += c;
            ++i;
            continue;
        }
        // n stays 0 for continuation bytes, C0, C1 and F5 to FF; each of these bytes alone becomes
        // one U+FFFD.
        int n = 0;
        unsigned lo = 0x80;
        unsigned hi = 0xBF;
        uint32_t cp = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            n = 2, cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 3, cp = c & 0x0F;
            // Narrowed bounds on the second byte reject overlong forms after E0 and F0, surrogates
            // after ED, and code points above U+10FFFF after F4. So ED A0 80 gives three U+FFFD.
            if (c == 0xE0)
                lo = 0xA0;
            if (c == 0xED)
                hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 4, cp = c & 0x07;
            if (c == 0xF0)
                lo = 0x90;
            if (c == 0xF4)
                hi = 0x8F;
        }
        if (n == 0) {
            r += char16_t(0xFFFD);
            ++i;
            continue;
        }
        size_t j = i + 1;
        bool ok = true;
        for (int k = 1; k < n; ++k, ++j) {
            // A missing byte reads as 0 only so that d has a value; the j >= b.size() test then
            // ends the sequence as invalid.
            const unsigned d = j < b.size() ? static_cast<unsigned char>(b[j]) : 0;
            const unsigned l = k == 1 ? lo : 0x80;
            const unsigned h = k == 1 ? hi : 0xBF;
            if (j >= b.size() || d < l || d > h) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (d & 0x3F);
        }
        // On failure j points at the offending byte, which is not consumed. The next round
        // examines it as a possible lead, so a truncated E2 82 before A gives one U+FFFD and then
        // A.
        i = j;
        if (!ok) {
            r += char16_t(0xFFFD);
        } else if (cp >= 0x10000) {
            cp -= 0x10000;
            r += char16_t(0xD800 + (cp >> 10));
            r += char16_t(0xDC00 + (cp & 0x3FF));
        } else {
            r += char16_t(cp);
        }
    }
    return r;
}

// Encodes text as UTF-8. A valid surrogate pair is joined into one code point first, so it encodes
// as four bytes, not as two three-byte halves.
Bytes paraUtf8(const String& s) {
    Bytes r;
    for (size_t i = 0; i < s.size(); ++i) {
        uint32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00u);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            r += char(c);
        } else if (c < 0x800) {
            // Two bytes for U+0080 to U+07FF: U+00E9 gives 0xC0 | 3 = C3, then 0x80 | 0x29 = A9.
            r += char(0xC0 | (c >> 6)), r += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            r += char(0xE0 | (c >> 12)), r += char(0x80 | ((c >> 6) & 0x3F)), r += char(0x80 | (c & 0x3F));
        } else {
            r += char(0xF0 | (c >> 18)), r += char(0x80 | ((c >> 12) & 0x3F));
            r += char(0x80 | ((c >> 6) & 0x3F)), r += char(0x80 | (c & 0x3F));
        }
    }
    return r;
}

// 1-based Pos from a start; 0 when absent, when either is empty or the start is below 1.
int pos(const String& sub, const String& s, int inicio = 1) {
    // Positions are 1-based. For example pos("b", "abc") is 2, and pos("b", "abcb", 3) is 4.
    if (sub.empty() || s.empty() || inicio < 1) {
        return 0;
    }
    // The last start tried leaves exactly sub.size() units to the end, so a match never runs past
    // s.
    for (int i = inicio; i + static_cast<int>(sub.size()) - 1 <= static_cast<int>(s.size()); ++i) {
        if (s.compare(static_cast<size_t>(i - 1), sub.size(), sub) == 0) {
            return i;
        }
    }
    return 0;
}

// 1-based substring. A start below 1 is moved to 1, and substr clamps n to the units left, so
// copy(s, 1, 50) on a 10-unit text returns all 10.
String copy(const String& s, int inicio, int n) {
    if (inicio < 1) {
        inicio = 1;
    }
    if (inicio > static_cast<int>(s.size()) || n <= 0) {
        return String();
    }
    return s.substr(static_cast<size_t>(inicio - 1), static_cast<size_t>(n));
}

// Strips every unit up to 32 from both ends, which covers space, tab, CR, LF, NUL and the other
// controls.
String trim(const String& s) {
    size_t a = 0;
    size_t b = s.size();
    while (a < b && s[a] <= 32)
        ++a;
    while (b > a && s[b - 1] <= 32)
        --b;
    return s.substr(a, b - a);
}

// Lowers only ASCII A to Z; every other letter is left as it is.
String minusculasAZ(String s) {
    for (auto& c : s) {
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c + 32);
    }
    return s;
}

// ---- literal preparation steps ----

const String kDecl = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Finds the first match, or all non-overlapping ones, and rebuilds the text around them. For
// example replaceRef("aaa", "aa", "x", true, false) matches at 1, resumes at 3, and returns "xa".
String replaceRef(const String& S, const String& velho, const String& novo, bool todas, bool ignora) {
    if (S.empty())
        return String();
    String padrao = velho;
    String texto = S;
    // With ignora set, the pattern is uppercased. The text is uppercased too, but only when the
    // pattern has cased letters; match positions found in it are then applied to the unchanged S.
    if (ignora) {
        padrao = rtl::AnsiUpperCase(velho);
        if (padrao != rtl::AnsiLowerCase(velho))
            texto = rtl::AnsiUpperCase(S);
    }
    std::vector<int> achados;
    int p = 1;
    while (!padrao.empty()) {
        const int q = pos(padrao, texto, p);
        if (q == 0)
            break;
        achados.push_back(q);
        // The next search starts past the whole match, which is what keeps matches from
        // overlapping.
        p = q + static_cast<int>(velho.size());
        if (!todas)
            break;
    }
    if (achados.empty())
        return S;
    String r;
    int anterior = 1;
    // Each piece between matches is copied from S, so text outside the matches keeps its original
    // case.
    for (int q : achados) {
        r += copy(S, anterior, q - anterior);
        r += novo;
        anterior = q + static_cast<int>(velho.size());
    }
    r += copy(S, anterior, static_cast<int>(S.size()));
    return r;
}

// Scans once to see whether velho occurs at all; when it does not, S comes back unchanged without
// a rebuild.
String internalReplace(const String& S, const String& velho, const String& novo) {
    if (pos(velho, S) == 0)
        return S;
    return replaceRef(S, velho, novo, true, false);
}

// Only the first 50 units are looked at, with ASCII letters lowered. A declaration pushed past
// that point by leading blanks therefore counts as not UTF-8.
bool ehUtf8(const String& xml) {
    const String cabeca = minusculasAZ(copy(xml, 1, 50));
    const int p = pos(u"encoding", cabeca);
    if (p == 0)
        return false;
    const int q = pos(u"utf-8", cabeca);
    // utf-8 must come after encoding. So "utf-8 encoding" gives false, while "ENCODING='UTF-8'"
    // gives true.
    return q != 0 && q > p;
}

// The first <? through the first ?> after it, both included. Because the search starts at p1 + 2,
// a bare "<?>" does not close itself and gives the empty text.
String obtemDecl(const String& xml) {
    const int p1 = pos(u"<?", xml);
    if (p1 == 0)
        return String();
    const int p2 = pos(u"?>", xml, p1 + 2);
    if (p2 == 0)
        return String();
    return copy(xml, p1, p2 - p1 + 2);
}

// Removes the first declaration's text wherever it occurs: only its first occurrence, or with
// todas every identical copy later in the text too.
String removerDecl(const String& xml, bool todas) {
    const String d = obtemDecl(xml);
    if (d.empty())
        return xml;
    return replaceRef(xml, d, u"", todas, false);
}

// Prepends decl only when it is framed by <? and ?> and xml has no declaration yet. So
// inserirDecl(kDecl, t) adds t in front of kDecl only when t itself is such a frame.
String inserirDecl(const String& xml, const String& decl) {
    if (decl.size() >= 2 && copy(decl, 1, 2) == u"<?" &&
        copy(decl, static_cast<int>(decl.size()) - 1, 2) == u"?>" && obtemDecl(xml).empty()) {
        return decl + xml;
    }
    return xml;
}

// Decodes as UTF-8 and falls back to lerAnsi when that gives the empty text.
String utf8ParaNativo(const Bytes& b) {
    const String r = lerUtf8(b);
    return r.empty() ? lerAnsi(b) : r;
}

// Text whose head names UTF-8 is narrowed back to its bytes and decoded as UTF-8, and its first
// declaration is dropped. Any other text passes through unchanged.
String converteParaNativo(const String& xml) {
    if (!ehUtf8(xml))
        return xml;
    return removerDecl(utf8ParaNativo(estreitar(xml)), false);
}

// Text whose head does not name UTF-8 is encoded to UTF-8 and then widened byte by byte, so é
// becomes the two units U+00C3 U+00A9, behind a fresh declaration.
String converteParaUtf8(const String& xml) {
    if (ehUtf8(xml))
        return xml;
    return kDecl + lerAnsi(paraUtf8(xml));
}

// Entities are decoded in this order, one table entry at a time over the whole text. Because &amp;
// comes first, "&amp;lt;" turns into "&lt;" and then into "<".
const std::vector<std::pair<String, String>> kLinhas = {
    {u"&amp;", u"&"},    {u"&lt;", u"<"},     {u"&gt;", u">"},     {u"&quot;", u"\""},  {u"&#39;", u"'"},
    {u"&#45;", u"-"},    {u"&aacute;", u"á"}, {u"&Aacute;", u"Á"}, {u"&acirc;", u"â"},  {u"&Acirc;", u"Â"},
    {u"&atilde;", u"ã"}, {u"&Atilde;", u"Ã"}, {u"&agrave;", u"à"}, {u"&Agrave;", u"À"}, {u"&eacute;", u"é"},
    {u"&Eacute;", u"É"}, {u"&ecirc;", u"ê"},  {u"&Ecirc;", u"Ê"},  {u"&iacute;", u"í"}, {u"&Iacute;", u"Í"},
    {u"&oacute;", u"ó"}, {u"&Oacute;", u"Ó"}, {u"&otilde;", u"õ"}, {u"&Otilde;", u"Õ"}, {u"&ocirc;", u"ô"},
    {u"&Ocirc;", u"Ô"},  {u"&uacute;", u"ú"}, {u"&Uacute;", u"Ú"}, {u"&uuml;", u"ü"},   {u"&Uuml;", u"Ü"},
    {u"&ccedil;", u"ç"}, {u"&Ccedil;", u"Ç"}, {u"&apos;", u"'"},
};

String parseText(const Bytes& texto, bool decode, bool isUtf8) {
    if (!decode) {
        String a = lerAnsi(texto);
        // & is escaped first; the later entities bring their own ampersands, which would otherwise
        // be escaped a second time.
        a = replaceRef(a, u"&", u"&amp;", true, false);
        a = replaceRef(a, u"<", u"&lt;", true, false);
        a = replaceRef(a, u">", u"&gt;", true, false);
        a = replaceRef(a, u"\"", u"&quot;", true, false);
        return replaceRef(a, u"'", u"&#39;", true, false);
    }
    // Decoding starts from the bytes, read as UTF-8 or one unit per byte according to isUtf8.
    String a = isUtf8 ? utf8ParaNativo(texto) : lerAnsi(texto);
    for (const auto& [e, c] : kLinhas)
        a = internalReplace(a, e, c);
    return a;
}

// Any occurrence of "<signature" in any ASCII case counts, including a bare "<SIGNATURE" with no
// closing tag.
bool assinado(const String& xml) {
    return pos(u"<signature", minusculasAZ(xml)) != 0;
}

// What a load leaves on a list item: the UTF-8 form of the text, that same form only when signed,
// and the text handed to the reader.
struct Peca {
    String original, assinado, arquivo;
};

// LerXML up to the reader, whose own work is the program's.
Peca lerPeca(const String& axml) {
    Peca p;
    p.original = converteParaUtf8(axml);
    // XMLAssinado stays empty unless the stored UTF-8 form holds a signature tag.
    p.assinado = assinado(p.original) ? p.original : String();
    const bool utf8 = ehUtf8(axml);
    // The text is narrowed back to bytes so that parseText can decode them the way the head
    // announces.
    String t = parseText(estreitar(axml), true, utf8);
    // Removes the namespace attribute text wherever it occurs, so the reader sees plain element
    // names.
    t = internalReplace(t, u" xmlns=\"http://www.portalfiscal.inf.br/nfe\"", u"");
    p.arquivo = t;
    return p;
}

// LoadFromString up to the reader; the pieces in order, stopping after the one whose reading raises.
std::vector<Peca> carregarTexto(const String& axml, bool& levantou) {
    // The whole input is converted once. The round trip through bytes then puts it in the
    // one-unit-per-byte form that the splitting below works on.
    const String X0 = converteParaNativo(axml);
    String X = lerAnsi(estreitar(X0));
    std::vector<Peca> pecas;
    levantou = false;
    nfe::TNFeComponent componente;
    // The loop runs while any </NFe> is left. A </nfeProc> or </procNFe> anywhere takes precedence
    // as the cut point.
    while (int N = pos(u"</NFe>", X)) {
        int P = pos(u"</nfeProc>", X);
        if (P == 0)
            P = pos(u"</procNFe>", X);
        String peca;
        if (P != 0) {
            // Both wrapper closings are 10 units long, so a piece from 1 to P + 9 ends exactly on
            // the tag's >.
            peca = copy(X, 1, P + 9);
            X = copy(X, P + 10, static_cast<int>(X.size()));
        } else {
            // </NFe> is 6 units long, so N + 5 ends on its >, and the rest starts at N + 6.
            peca = copy(X, 1, N + 5);
            X = copy(X, N + 6, static_cast<int>(X.size()));
        }
        // Blanks between documents are trimmed, so they never reach the next piece.
        X = trim(X);
        pecas.push_back(lerPeca(peca));
        nfe::NotaFiscal& item = componente.NotasFiscais.Add();
        item.NFeR.Leitor.Arquivo = pecas.back().arquivo;
        // The reader runs on each piece in turn. A raise ends the split, and the pieces read so
        // far, the failing one included, are what a load is expected to leave.
        try {
            item.NFeR.LerXml();
        } catch (const rtl::Exception&) {
            levantou = true;
            break;
        }
    }
    return pecas;
}

// Bytes are widened one per byte and given a declaration when they have none, just as
// LoadFromString receives them in compararCarga.
std::vector<Peca> carregarBytes(const Bytes& bytes, bool& levantou) {
    return carregarTexto(inserirDecl(lerAnsi(bytes), kDecl), levantou);
}

// ---- generation ----

struct Sorteio {
    // A fixed seed gives the same sequence on every run, so a reported input can be reproduced.
    explicit Sorteio(uint32_t semente) : g(semente) {}
    uint32_t operator()() { return static_cast<uint32_t>(g()); }
    std::mt19937 g;
};

// SEMENTE in the environment moves every generator to other texts, for a longer search by hand.
uint32_t semente(uint32_t base) {
    const char* s = std::getenv("SEMENTE");
    // atoi reads an unset or non-numeric SEMENTE as 0, which leaves each base seed unchanged.
    return base + static_cast<uint32_t>(s != nullptr ? std::atoi(s) : 0);
}

// Pieces that probe the preparation's edges: declarations in several spellings, document frames,
// entities valid, malformed or double-encoded, signature spellings, and valid, truncated and
// invalid UTF-8 sequences.
const std::vector<Bytes> kPedacos = {
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
    "<?xml version='1.0' encoding='utf-8'?>",
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>",
    "<?xml version=\"1.0\" encoding=\"UTF8\"?>",
    "<?xml version=\"1.0\"?>",
    "\xEF\xBB\xBF",
    "<?pi x?>",
    "<!-- comentario -->",
    "<?",
    "?>",
    "<",
    ">",
    "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">",
    "<NFe>",
    "</NFe>",
    "</nfe>",
    "<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">",
    "</nfeProc>",
    "</procNFe>",
    "</NFE>",
    "<infNFe Id=\"NFe35240112345678000199650010000001231000012340\" versao=\"4.00\">",
    "</infNFe>",
    "<ide><nNF>12</nNF><natOp>",
    "</natOp></ide>",
    "<emit><xNome>",
    "</xNome></emit>",
    "&amp;",
    "&lt;",
    "&gt;",
    "&quot;",
    "&#39;",
    "&#45;",
    "&apos;",
    "&eacute;",
    "&Ccedil;",
    "&uuml;",
    "&AMP;",
    "&amp;amp;",
    "&amp;lt;",
    "&amp",
    "&",
    "amp;",
    "lt;",
    "&#x41;",
    "&#233;",
    "&nbsp;",
    "&am",
    ";",
    "<![CDATA[",
    "]]>",
    "<![CDATA[a&amp;b<c>]]>",
    "<Signature>",
    "<signature",
    "<SIGNATURE",
    " xmlns=\"http://www.portalfiscal.inf.br/nfe\"",
    "xmlns='http://www.portalfiscal.inf.br/nfe'",
    "\xC3\xA9",
    "\xC3",
    "\xA9",
    "\xE9",
    "\xE2\x82\xAC",
    "\x80",
    "\x81",
    "\x9D",
    "\xF0\x9F\x98\x80",
    "\xED\xA0\x80",
    "\xC5\x9B",
    "\xCE\xA9",
    "\xEF\xBC\xA1",
    "\xEF\xBF\xBD",
    "\xC0\xAF",
    "\xF4\x90\x80\x80",
    " ",
    "\r\n",
    "\n",
    "\t",
    "\x01",
    std::string(1, '\0'),
    "   \r\n  ",
    "x",
    "abc",
    "encoding",
    "utf-8",
    "UTF-8",
};

Bytes gerar(Sorteio& rng) {
    Bytes r;
    // 0 to 23 parts, each drawn with 8 chances in 10 from kPedacos, 1 in 10 as any byte, and 1 in
    // 10 as a printable unit from 0x20 to 0x7F.
    const int n = static_cast<int>(rng() % 24);
    for (int i = 0; i < n; ++i) {
        const unsigned tipo = rng() % 10;
        if (tipo < 8) {
            r += kPedacos[rng() % kPedacos.size()];
        } else if (tipo == 8) {
            r += static_cast<char>(rng() % 256);
        } else {
            r += static_cast<char>(0x20 + rng() % 0x60);
        }
    }
    // Mutations: cut, flip, duplicate a stretch.
    switch (rng() % 5) {
    // Case 0 truncates, case 1 overwrites one byte, case 2 inserts a copy of up to 11 bytes. The
    // other two cases, 2 in 5, keep the text as generated.
    case 0:
        if (!r.empty())
            r.resize(rng() % r.size());
        break;
    case 1:
        if (!r.empty())
            r[rng() % r.size()] = static_cast<char>(rng() % 256);
        break;
    case 2:
        if (!r.empty()) {
            const size_t a = rng() % r.size();
            r.insert(rng() % r.size(), r.substr(a, rng() % 12));
        }
        break;
    default:
        break;
    }
    return r;
}

// Whole files: documents bare or wrapped, behind declarations, with texts of entities and foreign bytes.
Bytes gerarArquivo(Sorteio& rng, int maxDocs = 3) {
    // The first document always takes one of these prefixes; later ones take one 1 time in 3.
    static const std::vector<Bytes> kAntes = {"",
                                              "\xEF\xBB\xBF",
                                              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                                              "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>",
                                              "<?xml version='1.0' encoding='utf-8'?>\r\n",
                                              "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                                              "<!-- x -->",
                                              "\r\n  ",
                                              "<?pi?>"};
    const auto texto = [&rng]() {
        Bytes t;
        const int n = static_cast<int>(rng() % 5);
        for (int i = 0; i < n; ++i) {
            t += kPedacos[rng() % kPedacos.size()];
        }
        return t;
    };
    Bytes r;
    // 1 to maxDocs documents, each bare, inside nfeProc with a protocol element, or inside
    // procNFe, and signed 1 time in 4.
    const int docs = 1 + static_cast<int>(rng() % static_cast<unsigned>(maxDocs));
    for (int d = 0; d < docs; ++d) {
        if (d == 0 || rng() % 3 == 0)
            r += kAntes[rng() % kAntes.size()];
        Bytes nfe = "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe "
                    "Id=\"NFe35240112345678000199650010000001231000012340\" versao=\"4.00\"><ide><nNF>" +
                    std::to_string(rng() % 1000) + "</nNF><natOp>" + texto() + "</natOp></ide><emit><xNome>" +
                    texto() + "</xNome></emit></infNFe>" +
                    (rng() % 4 == 0 ? "<Signature>x</Signature>" : "") + "</NFe>";
        switch (rng() % 3) {
        case 0:
            r += nfe;
            break;
        case 1:
            r += "<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">" + nfe +
                 "<protNFe/></nfeProc>";
            break;
        default:
            r += "<procNFe>" + nfe + "</procNFe>";
        }
        if (rng() % 2)
            r += texto();
    }
    // The whole file is truncated 1 time in 4, and has up to three bytes overwritten another 1
    // time in 4.
    switch (rng() % 4) {
    case 0:
        if (!r.empty())
            r.resize(rng() % r.size());
        break;
    case 1:
        for (int k = 0; k < 3 && !r.empty(); ++k)
            r[rng() % r.size()] = static_cast<char>(rng() % 256);
        break;
    default:
        break;
    }
    return r;
}

// Readable bytes for a failure message.
std::string mostra(const Bytes& b) {
    std::string r;
    for (char ch : b) {
        const auto c = static_cast<unsigned char>(ch);
        // A backslash is escaped as well, so a literal \x in the input cannot be mistaken for an
        // escape.
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            r += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            r += buf;
        }
    }
    return r;
}

std::string mostra(const String& s) {
    std::string r;
    for (char16_t c : s) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            r += static_cast<char>(c);
        } else {
            char buf[12];
            std::snprintf(buf, sizeof buf, "\\u%04X", c);
            r += buf;
        }
    }
    return r;
}

// Each function of the preparation against its rendering; the first difference, or nothing.
std::string compararFuncoes(const Bytes& b) {
    // Every byte string is also a text through lerAnsi. t feeds the text overloads, and u, its
    // UTF-8 reading, feeds those that take decoded text.
    const String t = lerAnsi(b);
    if (rtl::AnsiToNative(b) != t)
        return "AnsiToNative";
    if (rtl::Utf8ToNative(b) != lerUtf8(b))
        return "Utf8ToNative";
    if (nfe::UTF8ToNativeString(b) != utf8ParaNativo(b))
        return "UTF8ToNativeString";
    const String u = lerUtf8(b);
    if (rtl::NativeToAnsi(u) != estreitar(u))
        return "NativeToAnsi";
    if (rtl::NativeToUtf8(u) != paraUtf8(u))
        return "NativeToUtf8";
    if (nfe::XmlEhUTF8(nfe::StringView(t)) != ehUtf8(t))
        return "XmlEhUTF8(text)";
    if (nfe::XmlEhUTF8(std::string_view(b)) != ehUtf8(t))
        return "XmlEhUTF8(bytes)";
    if (nfe::ObtemDeclaracaoXML(t) != obtemDecl(t))
        return "ObtemDeclaracaoXML";
    if (nfe::RemoverDeclaracaoXML(t, false) != removerDecl(t, false))
        return "RemoverDeclaracaoXML";
    if (nfe::RemoverDeclaracaoXML(t, true) != removerDecl(t, true))
        return "RemoverDeclaracaoXML(todas)";
    if (nfe::InserirDeclaracaoXMLSeNecessario(t, kDecl) != inserirDecl(t, kDecl))
        return "Inserir";
    if (nfe::InserirDeclaracaoXMLSeNecessario(kDecl, t) != inserirDecl(kDecl, t))
        return "Inserir(decl)";
    if (nfe::ConverteXMLtoNativeString(t) != converteParaNativo(t))
        return "ConverteXMLtoNativeString";
    if (nfe::ConverteXMLtoNativeString(u) != converteParaNativo(u))
        return "ConverteXMLtoNativeString(u)";
    if (nfe::ConverteXMLtoUTF8(nfe::StringView(t)) != converteParaUtf8(t))
        return "ConverteXMLtoUTF8(text)";
    if (nfe::ConverteXMLtoUTF8(nfe::StringView(u)) != converteParaUtf8(u))
        return "ConverteXMLtoUTF8(u)";
    if (nfe::ConverteXMLtoUTF8(std::string_view(b)) != converteParaUtf8(t))
        return "ConverteXMLtoUTF8(bytes)";
    // All four pairs of decode and UTF-8 flags are compared.
    for (bool d : {true, false}) {
        for (bool f : {true, false}) {
            if (nfe::ParseText(b, d, f) != parseText(b, d, f))
                return "ParseText";
        }
    }
    if (nfe::XmlEstaAssinado(nfe::StringView(t)) != assinado(t))
        return "XmlEstaAssinado";
    if (nfe::XmlEstaAssinado(std::string_view(b)) != assinado(t))
        return "XmlEstaAssinado(bytes)";
    {
        // A fresh component per call, so an item left by an earlier input cannot affect this one.
        // A raise is ignored, because only the three stored texts are compared.
        nfe::TNFeComponent c;
        auto& item = c.NotasFiscais.Add();
        try {
            item.LerXML(u);
        } catch (const rtl::Exception&) {
        }
        const Peca p = lerPeca(u);
        if (item.XMLOriginal != p.original || item.XMLAssinado != p.assinado ||
            item.NFeR.Leitor.Arquivo.view() != nfe::StringView(p.arquivo))
            return "LerXML(String)";
    }
    for (int k = 0; k < 4 && !t.empty(); ++k) {
        // The start of the pattern follows from the input's size and k, so a reduced input still
        // picks patterns from its own text.
        const size_t a = t.size() > 1 ? (b.size() * 7 + static_cast<size_t>(k)) % t.size() : 0;
        const String pat = t.substr(a, static_cast<size_t>(1 + k % 3));
        const String novo = k % 2 ? String(u"xy") : String();
        for (int f = 0; f < 4; ++f) {
            // Each of the values 0 to 3 is cast to ReplaceFlag, and its ReplaceAll and IgnoreCase
            // bits go to the rendering as todas and ignora.
            const auto flags = static_cast<rtl::ReplaceFlag>(f);
            for (const String& alvo : {t, u, rtl::AnsiLowerCase(t)}) {
                if (nfe::FastStringReplace(alvo, pat, novo, flags) !=
                    replaceRef(alvo, pat, novo, rtl::HasFlag(flags, rtl::ReplaceFlag::ReplaceAll),
                               rtl::HasFlag(flags, rtl::ReplaceFlag::IgnoreCase)))
                    return "FastStringReplace";
            }
        }
    }
    // The expected bytes follow the load road: widen, add a declaration when there is none,
    // convert to native text, and narrow.
    const String prep = inserirDecl(t, kDecl);
    if (nfe::PrepararBytesXML(b) != estreitar(converteParaNativo(prep)))
        return "PrepararBytesXML";
    return std::string();
}

std::string compararCarga(const Bytes& b, const std::string& caminho) {
    bool levantou = false;
    // The expected pieces come first, then the file both roads share is written. The inner scope
    // closes the stream so the file is complete before LoadFromFile reads it.
    const std::vector<Peca> esperado = carregarBytes(b, levantou);
    {
        std::ofstream f(caminho, std::ios::binary | std::ios::trunc);
        f << b;
    }
    for (int via = 0; via < 2; ++via) {
        nfe::TNFeComponent componente;
        bool levantouPrograma = false;
        try {
            if (via == 0) {
                componente.NotasFiscais.LoadFromFile(rtl::FromUtf8(caminho), false);
            } else {
                componente.NotasFiscais.LoadFromString(inserirDecl(lerAnsi(b), kDecl), false);
            }
        } catch (const rtl::Exception&) {
            levantouPrograma = true;
        }
        const std::string nome = via == 0 ? "LoadFromFile" : "LoadFromString";
        const auto& notas = componente.NotasFiscais;
        // The count is checked first, so the indexed reads below always stay within both lists.
        if (static_cast<size_t>(notas.Count()) != esperado.size()) {
            return nome + ": " + std::to_string(notas.Count()) + " items, expected " +
                   std::to_string(esperado.size());
        }
        if (levantouPrograma != levantou)
            return nome + ": raised " + std::to_string(levantouPrograma);
        for (size_t i = 0; i < esperado.size(); ++i) {
            const auto& item = notas.Items(static_cast<int32_t>(i));
            if (item.XMLOriginal != esperado[i].original) {
                return nome + ": XMLOriginal " + std::to_string(i) + " is " + mostra(item.XMLOriginal) +
                       " expected " + mostra(esperado[i].original);
            }
            if (item.XMLAssinado != esperado[i].assinado)
                return nome + ": XMLAssinado " + std::to_string(i);
            if (item.NFeR.Leitor.Arquivo.view() != nfe::StringView(esperado[i].arquivo)) {
                return nome + ": Arquivo " + std::to_string(i) + " is " +
                       mostra(String(item.NFeR.Leitor.Arquivo.view())) + " expected " +
                       mostra(esperado[i].arquivo);
            }
        }
    }
    return std::string();
}

// Shortest failing form: drop pieces of the input while it keeps failing the same way.
template <class F> Bytes reduzir(Bytes b, F falha) {
    // Steps halve from half the size down to 1; a size of 10 gives steps 5, 2 and 1. Empty and
    // one-byte inputs come back as they are.
    for (size_t passo = b.size() / 2; passo >= 1; passo = passo / 2) {
        bool mudou = true;
        // The scan repeats at the same step while any removal kept the check failing, and the
        // reduced text is carried forward within the pass.
        while (mudou) {
            mudou = false;
            for (size_t i = 0; i + passo <= b.size(); ++i) {
                Bytes c = b;
                c.erase(i, passo);
                if (!falha(c).empty()) {
                    b = c;
                    mudou = true;
                }
            }
        }
        if (passo == 1)
            break;
    }
    return b;
}

// 2000 generated inputs. The first difference is reduced and reported, and the test stops there.
TEST(PreparacaoReferencia, FunctionsMatchTheirStepByStepRendering) {
    Sorteio rng(semente(20261213));
    for (int k = 0; k < 2000; ++k) {
        const Bytes b = gerar(rng);
        const std::string d = compararFuncoes(b);
        if (!d.empty()) {
            const Bytes m = reduzir(b, compararFuncoes);
            ADD_FAILURE() << d << " on " << mostra(b) << "\n minimal: " << compararFuncoes(m) << " on "
                          << mostra(m);
            return;
        }
    }
}

TEST(PreparacaoReferencia, LoadRoadsMatchTheirStepByStepRendering) {
    // The process id keeps concurrent runs from writing the same temporary file.
    const std::string caminho =
        (std::filesystem::temp_directory_path() / ("prep_ref_" + std::to_string(::getpid()) + ".xml"))
            .string();
    Sorteio rng(semente(13122026));
    const auto falha = [&caminho](const Bytes& b) { return compararCarga(b, caminho); };
    for (int k = 0; k < 1200; ++k) {
        const Bytes b = k % 2 ? gerar(rng) : gerarArquivo(rng);
        const std::string d = falha(b);
        if (!d.empty()) {
            const Bytes m = reduzir(b, falha);
            ADD_FAILURE() << d << " on " << mostra(b) << "\n minimal: " << falha(m) << " on " << mostra(m);
            // break rather than return, so the temporary file is still removed below.
            break;
        }
    }
    std::filesystem::remove(caminho);
}

TEST(PreparacaoReferencia, FindTextAndUtf8HeadBoundaries) {
    Sorteio rng(semente(7));
    for (int k = 0; k < 40000; ++k) {
        // A six-character alphabet makes matches frequent. A third of the time the pattern is cut
        // from s itself, so it is certain to occur at least once.
        const size_t n = rng() % 400;
        const char alfa[] = "ab<>/N";
        Bytes s(n, 'a');
        for (auto& c : s)
            c = alfa[rng() % 6];
        Bytes sub(1 + rng() % 12, 'a');
        for (auto& c : sub)
            c = alfa[rng() % 6];
        if (rng() % 3 == 0 && n > 0) {
            const size_t a = rng() % n;
            sub = s.substr(a, 1 + rng() % 12);
        }
        // from reaches n + 1, past the end, where std::string::find gives npos.
        const size_t from = n ? rng() % (n + 2) : 0;
        const size_t esperado = s.find(sub, from);
        ASSERT_EQ(rtl::FindText(std::string_view(s), std::string_view(sub), from), esperado)
            << s << " / " << sub << " " << from;
        // The alphabet is ASCII, so the widened texts keep the same positions and the same
        // expected result.
        const String ws = lerAnsi(s);
        const String wsub = lerAnsi(sub);
        ASSERT_EQ(rtl::FindText(nfe::StringView(ws), nfe::StringView(wsub), from), esperado)
            << s << " / " << sub << " " << from;
    }
    // Padding from 0 to 59 blanks pushes the words across the 50-unit head in steps of one.
    for (int pad = 0; pad < 60; ++pad) {
        for (const char* d :
             {"<?xml encoding=\"utf-8\"?>", "encoding utf-8", "ENCODING='UTF-8'", "utf-8 encoding"}) {
            const Bytes b = Bytes(static_cast<size_t>(pad), ' ') + d;
            EXPECT_EQ(nfe::XmlEhUTF8(std::string_view(b)), ehUtf8(lerAnsi(b))) << pad << d;
            EXPECT_EQ(nfe::XmlEhUTF8(nfe::StringView(lerAnsi(b))), ehUtf8(lerAnsi(b))) << pad << d;
        }
    }
}

// Decodes pairs of hex digits after trimming. "41" gives A, an odd last digit is dropped, "4"
// gives the empty bytes with true, and "ZZ" gives false with out left empty.
bool hexRef(String h, Bytes& out) {
    out.clear();
    h = trim(h);
    Bytes r;
    const auto dig = [](char16_t c) -> int {
        if (c >= u'0' && c <= u'9')
            return c - u'0';
        if (c >= u'a' && c <= u'f')
            return c - u'a' + 10;
        if (c >= u'A' && c <= u'F')
            return c - u'A' + 10;
        return -1;
    };
    for (size_t i = 1; i < h.size(); i += 2) {
        const int a = dig(h[i - 1]);
        const int b = dig(h[i]);
        if (a < 0 || b < 0)
            return false;
        r += static_cast<char>(a * 16 + b);
    }
    out = r;
    return true;
}

// A value holding a CDATA section only loses its first delimiters: no entity, hexadecimal ones included, is
// decoded in it.
String reverterRef(String t) {
    // A value holding <![CDATA[ loses only the first opening and the first closing delimiter and
    // is trimmed; no entity inside is decoded.
    if (pos(u"<![CDATA[", t) != 0) {
        t = replaceRef(t, u"<![CDATA[", u"", false, false);
        t = replaceRef(t, u"]]>", u"", false, false);
        return trim(t);
    }
    // The five named and numeric entities come first, so "&amp;#x41;" becomes "&#x41;" and the
    // loop below then turns it into A.
    t = replaceRef(t, u"&amp;", u"&", true, false);
    t = replaceRef(t, u"&lt;", u"<", true, false);
    t = replaceRef(t, u"&gt;", u">", true, false);
    t = replaceRef(t, u"&quot;", u"\"", true, false);
    t = replaceRef(t, u"&#39;", u"'", true, false);
    while (int p = pos(u"&#x", t)) {
        int q = pos(u";", t, p);
        // Without a closing semicolon, the reference runs to the end of the text.
        if (q == 0)
            q = static_cast<int>(t.size());
        const String E = copy(t, p, q - p + 1);
        String H = replaceRef(E, u"&#x", u"", true, false);
        H = replaceRef(H, u";", u"", true, false);
        Bytes b;
        // The hex digits between &#x and ; are decoded as bytes widened one per byte. When they
        // are not hex, the digits themselves stay in place of the reference.
        const String rep = hexRef(H, b) ? lerAnsi(b) : H;
        // Every occurrence of the same reference text is replaced at once, and the loop looks
        // again from the start.
        t = replaceRef(t, E, rep, true, false);
    }
    return trim(t);
}

TEST(PreparacaoReferencia, TextValueReversalMatchesItsStepByStepRendering) {
    static const std::vector<Bytes> kP = {
        "&#x",       "41",  "e9",   "00E9", "ZZ",     ";", "&amp;", "&#x41;", "&amp;#x41;",
        "<![CDATA[", "]]>", " ",    "&lt;", "&",      "#", "x",     "G",      "-1",
        "+",         "$",   "\x01", "&#x;", "&#x&#x", "a", "\xE9",  "&#39;",  "&quot;"};
    Sorteio rng(semente(99));
    for (int k = 0; k < 40000; ++k) {
        Bytes b;
        const int n = static_cast<int>(rng() % 10);
        for (int i = 0; i < n; ++i)
            b += kP[rng() % kP.size()];
        const String t = lerAnsi(b);
        ASSERT_EQ(nfe::ReverterFiltroTextoXML(t), reverterRef(t)) << mostra(b);
        Bytes esperado;
        Bytes obtido;
        // TryHexToAscii must agree with hexRef on the whole text: the same success and the same
        // bytes, which are empty on failure.
        const bool ok = hexRef(t, esperado);
        ASSERT_EQ(nfe::TryHexToAscii(t, obtido), ok) << mostra(b);
        ASSERT_EQ(obtido, esperado) << mostra(b);
    }
}

TEST(PreparacaoReferencia, LongFilesOfManyDocuments) {
    const std::string caminho =
        (std::filesystem::temp_directory_path() / ("prep_ref_longo_" + std::to_string(::getpid()) + ".xml"))
            .string();
    Sorteio rng(semente(5));
    for (int k = 0; k < 24; ++k) {
        // Up to 60 documents per file, so the splitting loop and both load roads are run over long
        // chains.
        const Bytes b = gerarArquivo(rng, 60);
        const std::string d = compararCarga(b, caminho);
        ASSERT_TRUE(d.empty()) << d << " size " << b.size();
        ASSERT_TRUE(compararFuncoes(b).empty()) << compararFuncoes(b);
    }
    std::filesystem::remove(caminho);
}

} // namespace
