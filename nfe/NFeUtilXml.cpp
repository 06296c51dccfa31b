/*
 * Moves XML text between byte and native forms. It finds a UTF-8 declaration among the first 50
 * characters, and it locates, removes or inserts the "<?...?>" declaration. It also decodes
 * entities in one pass, replaces patterns and detects a signature element. Templates over the
 * character type let one test run on native text and on bytes read one character per byte.
 * ConverteXMLtoUTF8 puts kDeclaracaoUTF8 in front of text that does not already declare UTF-8.
 * PrepararBytesXML converts UTF-8 bytes to ANSI in place and drops the declaration.
 */
#include "nfe/NFeUtilXml.h"

#include "rtl/CodePage.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace nfe {

namespace {

// Only this many leading characters are searched; the declaration "<?xml version="1.0"
// encoding="UTF-8"?>" is 38 characters long and fits.
constexpr size_t kCabecalhoUTF8 = 50;

template <class Ch> char16_t minusculaAscii(Ch c) {
    // The cast through the unsigned type keeps bytes above 0x7F as 0x80 to 0xFF rather than
    // negative values; only A to Z are lowered.
    const auto u = static_cast<char16_t>(static_cast<std::make_unsigned_t<Ch>>(c));
    return (u >= u'A' && u <= u'Z') ? static_cast<char16_t>(u + (u'a' - u'A')) : u;
}

// The same test on native text and on bytes read one character per byte.
template <class Ch> bool declaraUTF8(std::basic_string_view<Ch> xml) {
    std::array<char16_t, kCabecalhoUTF8> minusculas{};
    const size_t n = std::min(xml.size(), kCabecalhoUTF8);
    std::transform(xml.begin(), xml.begin() + static_cast<std::ptrdiff_t>(n), minusculas.begin(),
                   minusculaAscii<Ch>);
    const StringView cabeca(minusculas.data(), n);
    // "utf-8" must come after "encoding": encoding="UTF-8" passes, but a first "utf-8" found
    // before "encoding" gives false even if a later one follows it.
    const size_t p = cabeca.find(u"encoding");
    if (p == StringView::npos) {
        return false;
    }
    const size_t q = cabeca.find(u"utf-8");
    return q != StringView::npos && q > p;
}

// Offset and length of the declaration; length 0 when there is none.
template <class Ch> std::pair<size_t, size_t> localizaDeclaracao(std::basic_string_view<Ch> xml) {
    constexpr Ch abre[] = {Ch('<'), Ch('?')};
    constexpr Ch fecha[] = {Ch('?'), Ch('>')};
    // The first "<?" and the first "?>" after it bound the declaration; for "<?xml a?><r/>" this
    // gives offset 0 and length 9, both markers included.
    const size_t p1 = xml.find(std::basic_string_view<Ch>(abre, 2));
    if (p1 == xml.npos) {
        return {0, 0};
    }
    const size_t p2 = xml.find(std::basic_string_view<Ch>(fecha, 2), p1 + 2);
    if (p2 == xml.npos) {
        return {0, 0};
    }
    return {p1, p2 - p1 + 2};
}

struct TEntidade {
    StringView entidade;
    char16_t caractere;
};

// Rows 2 to 33 of the entity table; "&amp;" goes first on its own.
constexpr std::array<TEntidade, 32> kEntidades{{
    {u"&lt;", u'<'},     {u"&gt;", u'>'},     {u"&quot;", u'"'},   {u"&#39;", u'\''},   {u"&#45;", u'-'},
    {u"&aacute;", u'á'}, {u"&Aacute;", u'Á'}, {u"&acirc;", u'â'},  {u"&Acirc;", u'Â'},  {u"&atilde;", u'ã'},
    {u"&Atilde;", u'Ã'}, {u"&agrave;", u'à'}, {u"&Agrave;", u'À'}, {u"&eacute;", u'é'}, {u"&Eacute;", u'É'},
    {u"&ecirc;", u'ê'},  {u"&Ecirc;", u'Ê'},  {u"&iacute;", u'í'}, {u"&Iacute;", u'Í'}, {u"&oacute;", u'ó'},
    {u"&Oacute;", u'Ó'}, {u"&otilde;", u'õ'}, {u"&Otilde;", u'Õ'}, {u"&ocirc;", u'ô'},  {u"&Ocirc;", u'Ô'},
    {u"&uacute;", u'ú'}, {u"&Uacute;", u'Ú'}, {u"&uuml;", u'ü'},   {u"&Uuml;", u'Ü'},   {u"&ccedil;", u'ç'},
    {u"&Ccedil;", u'Ç'}, {u"&apos;", u'\''},
}};

// The entity text from its second character stands at s[pos].
template <class Ch> bool restoEm(std::basic_string_view<Ch> s, size_t pos, StringView resto) {
    // Compares character by character, with bytes widened through the unsigned type so that they
    // match the native entity text.
    if (s.size() - pos < resto.size()) {
        return false;
    }
    for (size_t k = 0; k < resto.size(); ++k) {
        if (static_cast<char16_t>(static_cast<std::make_unsigned_t<Ch>>(s[pos + k])) != resto[k]) {
            return false;
        }
    }
    return true;
}

template <class Ch> const TEntidade* entidadeAposE(std::basic_string_view<Ch> s, size_t pos) {
    // The first row in table order whose text follows the "&" wins; nullptr when none does.
    for (const TEntidade& e : kEntidades) {
        if (restoEm(s, pos, e.entidade.substr(1))) {
            return &e;
        }
    }
    return nullptr;
}

char16_t* copiaTrecho(std::string_view trecho, char16_t* saida) {
    // The output advances by one character per byte of the piece.
    rtl::AnsiToNative(trecho, saida);
    return saida + trecho.size();
}

char16_t* copiaTrecho(StringView trecho, char16_t* saida) {
    return std::copy(trecho.begin(), trecho.end(), saida);
}

// "&amp;" replaced everywhere first, then rows 2 to 33 at each "&" of that result, in one pass: no entity
// holds a "&" but its first character, so an "&" of the result is either one of the text's or the "&" left
// by an "&amp;", and what follows it is the text itself up to the entity's end.
template <class Ch> String substituiEntidades(std::basic_string_view<Ch> s) {
    constexpr Ch e[] = {Ch('&')};
    const std::basic_string_view<Ch> eComercial(e, 1);
    // Each entity and each "&amp;" shrinks to one character, so the result is never longer than s;
    // the buffer is cut to the written length at the end.
    String r(s.size(), u'\0');
    char16_t* o = r.data();
    size_t i = 0;
    for (;;) {
        size_t amp = rtl::FindText(s, eComercial, i);
        if (amp == s.npos) {
            amp = s.size();
        }
        o = copiaTrecho(s.substr(i, amp - i), o);
        if (amp == s.size()) {
            break;
        }
        // Example: "&amp;lt;" skips "amp;" to i = 5, finds "lt;" there, writes '<' and moves i to
        // 8; a lone "&" writes '&' and goes on after it.
        i = restoEm(s, amp + 1, u"amp;") ? amp + 5 : amp + 1;
        const TEntidade* entidade = entidadeAposE(s, i);
        *o++ = entidade != nullptr ? entidade->caractere : u'&';
        if (entidade != nullptr) {
            i += entidade->entidade.size() - 1;
        }
    }
    r.resize(static_cast<size_t>(o - r.data()));
    return r;
}

// Only "<s" and "<S" can start it: each is looked for with the vectorised search.
template <class Ch> bool assinado(std::basic_string_view<Ch> xml) {
    constexpr StringView alvo = u"<signature";
    // A hit needs all ten characters of "<signature", compared with ASCII lower-casing, so
    // "<Signature" and "<SIGNATURE" both match but "<sig" at the end of the text does not.
    const auto assinaturaEm = [xml, alvo](size_t p) {
        const auto trecho = xml.substr(p, alvo.size());
        return trecho.size() == alvo.size() &&
               std::equal(trecho.begin(), trecho.end(), alvo.begin(),
                          [](Ch a, char16_t b) { return minusculaAscii(a) == b; });
    };
    constexpr Ch minuscula[] = {Ch('<'), Ch('s')};
    constexpr Ch maiuscula[] = {Ch('<'), Ch('S')};
    for (const std::basic_string_view<Ch> inicio :
         {std::basic_string_view<Ch>(minuscula, 2), std::basic_string_view<Ch>(maiuscula, 2)}) {
        for (size_t p = rtl::FindText(xml, inicio); p != xml.npos; p = rtl::FindText(xml, inicio, p + 1)) {
            if (assinaturaEm(p)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

AnsiString ReadStrFromStream(AnsiString Stream, int32_t len) {
    // A negative len gives the empty text; a len past the end keeps all of Stream.
    Stream.resize(std::min(Stream.size(), static_cast<size_t>(std::max(len, 0))));
    return Stream;
}

String AnsiToNativeString(std::string_view AAnsiString) {
    return rtl::AnsiToNative(AAnsiString);
}

String UTF8ToNativeString(std::string_view AUTF8String) {
    String r = rtl::Utf8ToNative(AUTF8String);
    // An empty result from the UTF-8 conversion is read again as ANSI.
    return r.empty() ? AnsiToNativeString(AUTF8String) : r;
}

String DecodeToString(std::string_view ABinaryString, bool StrIsUTF8) {
    return StrIsUTF8 ? UTF8ToNativeString(ABinaryString) : AnsiToNativeString(ABinaryString);
}

AnsiString NativeStringToUTF8(StringView AString) {
    return rtl::NativeToUtf8(AString);
}

String NativeStr(StringView AString) {
    return String(AString);
}

char AnsiChr(uint8_t b) {
    return static_cast<char>(b);
}

String FastStringReplace(StringView S, StringView OldPattern, StringView NewPattern, rtl::ReplaceFlag Flags) {
    if (S.empty()) {
        return String();
    }
    const bool todas = rtl::HasFlag(Flags, rtl::ReplaceFlag::ReplaceAll);
    String padraoBusca;
    String textoBusca;
    StringView padrao = OldPattern;
    StringView texto = S;
    if (rtl::HasFlag(Flags, rtl::ReplaceFlag::IgnoreCase)) {
        // The pattern is upper-cased; the text is upper-cased too only when the pattern has
        // letters, that is, when its upper and lower forms differ.
        padraoBusca = rtl::AnsiUpperCase(OldPattern);
        padrao = padraoBusca;
        if (padraoBusca != rtl::AnsiLowerCase(OldPattern)) {
            textoBusca = rtl::AnsiUpperCase(S);
            texto = textoBusca;
        }
    }
    std::vector<size_t> posicoes;
    if (!padrao.empty()) {
        posicoes.reserve(32);
        for (size_t p = rtl::FindText(texto, padrao); p != StringView::npos;
             p = rtl::FindText(texto, padrao, p + padrao.size())) {
            posicoes.push_back(p);
            if (!todas) {
                break;
            }
        }
    }
    if (posicoes.empty()) {
        return String(S);
    }
    String r;
    // Reserves the final length: the original size, plus one NewPattern per match, minus one
    // OldPattern per match.
    r.reserve(S.size() + posicoes.size() * NewPattern.size() -
              std::min(S.size(), posicoes.size() * OldPattern.size()));
    size_t copiado = 0;
    for (size_t p : posicoes) {
        r.append(S.substr(copiado, p - copiado));
        r.append(NewPattern);
        copiado = p + OldPattern.size();
    }
    r.append(S.substr(copiado));
    return r;
}

String InternalStringReplace(StringView S, StringView OldPattern, StringView NewPattern) {
    // An empty pattern or one that is not found returns a copy without going through the
    // replacement.
    if (OldPattern.empty() || rtl::FindText(S, OldPattern) == StringView::npos) {
        return String(S);
    }
    return FastStringReplace(S, OldPattern, NativeStr(NewPattern), rtl::ReplaceFlag::ReplaceAll);
}

bool XmlEhUTF8(StringView AXML) {
    return declaraUTF8(AXML);
}

bool XmlEhUTF8(std::string_view AXML) {
    return declaraUTF8(AXML);
}

String ObtemDeclaracaoXML(StringView AXML) {
    const auto [inicio, tamanho] = localizaDeclaracao(AXML);
    return String(AXML.substr(inicio, tamanho));
}

String RemoverDeclaracaoXML(StringView AXML, bool aTodas) {
    const String declaracao = ObtemDeclaracaoXML(AXML);
    if (declaracao.empty()) {
        return String(AXML);
    }
    return FastStringReplace(AXML, declaracao, u"",
                             aTodas ? rtl::ReplaceFlag::ReplaceAll : rtl::ReplaceFlag::None);
}

String InserirDeclaracaoXMLSeNecessario(StringView AXML, StringView ADeclaracao) {
    const bool emoldurada = ADeclaracao.starts_with(u"<?") && ADeclaracao.ends_with(u"?>");
    // The declaration is added only when it is framed by "<?" and "?>" and AXML has no declaration
    // of its own; otherwise AXML comes back as it is.
    if (!emoldurada || localizaDeclaracao(AXML).second != 0) {
        return String(AXML);
    }
    String r(ADeclaracao);
    r.append(AXML);
    return r;
}

String ConverteXMLtoNativeString(StringView AXML) {
    if (!XmlEhUTF8(AXML)) {
        return String(AXML);
    }
    // Text declaring UTF-8 is narrowed to its bytes, decoded as UTF-8, and loses only its first
    // declaration.
    return RemoverDeclaracaoXML(UTF8ToNativeString(rtl::NativeToAnsi(AXML)), false);
}

String ConverteXMLtoUTF8(StringView AXML) {
    if (XmlEhUTF8(AXML)) {
        return String(AXML);
    }
    String r(kDeclaracaoUTF8);
    r.reserve(r.size() + AXML.size() + AXML.size() / 8);
    // ASCII is its own UTF-8 and reads back as itself: only the runs of other characters are converted.
    const auto naoAscii = [](char16_t c) { return c >= 0x80; };
    // Example: for "aé" the "a" is appended as it is; "é" becomes two UTF-8 bytes, each widened
    // back to one character, so the result grows by one.
    for (auto i = AXML.begin(); i != AXML.end();) {
        const auto outro = std::find_if(i, AXML.end(), naoAscii);
        r.append(i, outro);
        i = std::find_if_not(outro, AXML.end(), naoAscii);
        if (outro != i) {
            r += AnsiToNativeString(NativeStringToUTF8(StringView(outro, i)));
        }
    }
    return r;
}

String ConverteXMLtoUTF8(std::string_view AXML) {
    if (XmlEhUTF8(AXML)) {
        return rtl::AnsiToNative(AXML);
    }
    String r;
    // The extra eighth is room for multi-byte UTF-8 sequences.
    r.reserve(std::size(kDeclaracaoUTF8) + AXML.size() + AXML.size() / 8);
    r.append(kDeclaracaoUTF8);
    rtl::AppendAnsiAsUtf8Text(r, AXML);
    return r;
}

String DecodificarEntidades(String AStr) {
    // Without any "&" the argument is returned as it is, with no decoding pass.
    if (rtl::FindText(AStr, u"&") == String::npos) {
        return AStr;
    }
    return substituiEntidades(StringView(AStr));
}

String DecodificarEntidades(std::string_view AStr) {
    return substituiEntidades(AStr);
}

void RemoverOcorrencias(String& S, StringView Padrao) {
    // Compacts in place, moving the kept text over each occurrence. Example: "abXYcdXY" with "XY"
    // moves "cd" to offset 2 and ends as "abcd".
    size_t p = Padrao.empty() ? String::npos : rtl::FindText(S, Padrao);
    if (p == String::npos) {
        return;
    }
    size_t escrito = p;
    size_t lido = p + Padrao.size();
    for (; (p = rtl::FindText(S, Padrao, lido)) != String::npos; lido = p + Padrao.size()) {
        String::traits_type::move(S.data() + escrito, S.data() + lido, p - lido);
        escrito += p - lido;
    }
    String::traits_type::move(S.data() + escrito, S.data() + lido, S.size() - lido);
    S.resize(escrito + (S.size() - lido));
}

String ParseText(std::string_view Texto, bool Decode, bool IsUTF8) {
    // Decode turns bytes into text and decodes the entities; otherwise the text is escaped, with
    // "&" first so that the "&" of the later entities is not escaped again.
    if (Decode) {
        return DecodificarEntidades(DecodeToString(Texto, IsUTF8));
    }
    String r = AnsiToNativeString(Texto);
    constexpr rtl::ReplaceFlag todas = rtl::ReplaceFlag::ReplaceAll;
    r = FastStringReplace(r, u"&", u"&amp;", todas);
    r = FastStringReplace(r, u"<", u"&lt;", todas);
    r = FastStringReplace(r, u">", u"&gt;", todas);
    r = FastStringReplace(r, u"\"", u"&quot;", todas);
    return FastStringReplace(r, u"'", u"&#39;", todas);
}

bool XmlEstaAssinado(StringView AXML) {
    return assinado(AXML);
}

// "<signature" is ASCII, and neither the declaration nor the UTF-8 form of a byte above 0x7F holds ASCII.
bool XmlEstaAssinado(std::string_view AXML) {
    return assinado(AXML);
}

String TextoAnsi(String AStr) {
    // Text that already fits ANSI is returned as it is; otherwise the round trip through ANSI
    // replaces the characters that do not fit.
    if (std::all_of(AStr.begin(), AStr.end(), rtl::FitsAnsi)) {
        return AStr;
    }
    return rtl::AnsiToNative(rtl::NativeToAnsi(AStr));
}

// Works on the bytes: "<" and "?" of the decoded text come only from those bytes, so the declaration stands
// where it stood in the bytes, and decoding around it gives what decoding the whole and erasing it give.
AnsiString PrepararBytesXML(AnsiString bytes) {
    const std::string_view lidos(bytes);
    const auto [inicio, tamanho] = localizaDeclaracao(lidos);
    // A declaration that does not say UTF-8 keeps the bytes untouched; bytes with no declaration
    // at all are converted as UTF-8.
    if (tamanho != 0 && !declaraUTF8(lidos)) {
        return bytes;
    }
    // The part before the declaration is converted from offset 0, and the part after it is written
    // on from where the first ended. The declaration is dropped and the bytes are cut to the
    // second end. With no declaration the first call converts nothing and the second converts the
    // whole.
    const size_t antes = rtl::Utf8ToAnsiInPlace(bytes, 0, inicio, 0);
    bytes.resize(rtl::Utf8ToAnsiInPlace(bytes, inicio + tamanho, bytes.size(), antes));
    return bytes;
}

} // namespace nfe
