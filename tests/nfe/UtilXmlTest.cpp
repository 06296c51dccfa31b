/*
 * Tests the nfe XML text helpers: detecting a UTF-8 encoding declaration, and finding, removing
 * and inserting the leading declaration. It also covers conversion between native strings and
 * UTF-8 bytes held one per character, code-page round trips, replacing, entity decoding, the
 * byte-level load road, and detecting a signature. Several tests compare a fast path with a
 * reference built from slower steps on the same input. ConverteXMLtoUTF8 is checked against a
 * whole-text conversion, and ParseText and DecodificarEntidades against row-by-row replacement on
 * random texts. PrepararBytesXML is checked against the text-level steps, and RemoverOcorrencias
 * against replacing with an empty string. Results are compared as UTF-8 std::string so that gtest
 * prints them readably.
 */
#include "nfe/NFeUtilXml.h"
#include "rtl/CodePage.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using nfe::AnsiString;
using nfe::String;
using rtl::ReplaceFlag;

// Converts to UTF-8 so failure messages show text instead of UTF-16 code units.
std::string u8(const String& s) {
    return rtl::ToUtf8(s);
}

// "utf-8" counts only after "encoding" and only inside the first 50 characters, in any case, with
// the hyphen required. In the fifth case, 45 leading blanks push "encoding" past that window, so
// the result is false.
TEST(XmlEhUTF8, LooksForUtf8AfterEncodingInTheFirst50Characters) {
    struct Caso {
        const char* nome;
        String xml;
        bool esperado;
    };
    const Caso casos[] = {
        {"double quotes", u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe/>", true},
        {"single quotes, lower case", u"<?xml version='1.0' encoding='utf-8'?>", true},
        {"capitals", u"<?XML VERSION=\"1.0\" ENCODING=\"UTF-8\"?>", true},
        {"no hyphen", u"<?xml version=\"1.0\" encoding=\"UTF8\"?>", false},
        {"utf-8 only before encoding", u"<!-- utf-8 --><?xml encoding=\"latin1\"?>", false},
        {"encoding past the 50th character", String(45, u' ') + u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
         false},
        {"another encoding", u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", false},
        {"empty", u"", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(nfe::XmlEhUTF8(c.xml), c.esperado);
    }
}

// The closing "?>" is sought only after the whole opening "<?". So in "<?>abc" the '?' of the
// opener cannot also close it. Whatever name follows "<?" is not checked, so the first instruction
// wins.
TEST(DeclaracaoXML, FindRemoveAndInsert) {
    struct Caso {
        const char* nome;
        String xml;
        String declaracao;
    };
    const Caso obtem[] = {
        {"'<?' closed at once by '>'", u"<?>abc", u""},
        {"no '?>' after '<?'", u"<?xml version=\"1.0\"", u""},
        {"the first of two instructions, whatever its name", u"<?a?><?xml version='1.0'?><x/>", u"<?a?>"},
        {"after other text", u"x<?xml v?>y", u"<?xml v?>"},
        {"'?>' before '<?' does not count", u"?><?a?>", u"<?a?>"},
    };
    for (const Caso& c : obtem) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(u8(nfe::ObtemDeclaracaoXML(c.xml)), u8(c.declaracao));
    }

    // With false, only the first instruction goes; with true, all of them do. A text with none is
    // returned unchanged.
    EXPECT_EQ(u8(nfe::RemoverDeclaracaoXML(u"<?a?>x<?a?>", false)), "x<?a?>");
    EXPECT_EQ(u8(nfe::RemoverDeclaracaoXML(u"<?a?>x<?a?>", true)), "x");
    EXPECT_EQ(u8(nfe::RemoverDeclaracaoXML(u"<NFe/>", true)), "<NFe/>");

    // The declaration is prepended only when the text has no instruction of its own, and any
    // "<?...?>" counts as one. An empty text gets the declaration alone. A declaration argument
    // that lacks "?>" is not inserted at all.
    const String decl = nfe::kDeclaracaoUTF8;
    EXPECT_EQ(u8(nfe::InserirDeclaracaoXMLSeNecessario(u"<NFe/>", decl)), u8(decl + u"<NFe/>"));
    EXPECT_EQ(u8(nfe::InserirDeclaracaoXMLSeNecessario(u"", decl)), u8(decl));
    EXPECT_EQ(u8(nfe::InserirDeclaracaoXMLSeNecessario(u"<NFe/>", u"<?xml version='1.0'>")), "<NFe/>");
    EXPECT_EQ(u8(nfe::InserirDeclaracaoXMLSeNecessario(u"<?pi?><NFe/>", decl)), "<?pi?><NFe/>");
}

// A leading UTF-8 declaration is dropped and the bytes behind it are decoded as UTF-8. A later
// declaration stays in the text. A text that declares another encoding comes back untouched.
TEST(ConverteXML, ToNativeAndToUtf8) {
    const String decl = nfe::kDeclaracaoUTF8;
    // "São" as UTF-8 bytes read one character per byte, as the file's text holds it.
    const String sao = nfe::AnsiToNativeString("S\xC3\xA3o");
    EXPECT_EQ(u8(nfe::ConverteXMLtoNativeString(decl + u"<a>" + sao + u"</a>" + decl)),
              u8(u"<a>São</a>" + decl));
    const String latin1 = u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>é</a>";
    EXPECT_EQ(u8(nfe::ConverteXMLtoNativeString(latin1)), u8(latin1));

    // A text without the UTF-8 declaration gets it prepended, and its non-ASCII characters become
    // UTF-8 bytes held one per character, even though its own Latin-1 declaration is kept. A text
    // that already starts with the UTF-8 declaration is returned as is: its "é" is not re-encoded.
    EXPECT_EQ(u8(nfe::ConverteXMLtoUTF8(latin1)),
              u8(decl + u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>" +
                 nfe::AnsiToNativeString("\xC3\xA9") + u"</a>"));
    EXPECT_EQ(u8(nfe::ConverteXMLtoUTF8(decl + u"<a>é</a>")), u8(decl + u"<a>é</a>"));
}

// Only the runs of non-ASCII characters are converted: the whole must read as the conversion of the whole
// text, whose UTF-8 bytes 0x80 to 0x9F read back in the ANSI code page.
TEST(ConverteXML, ToUtf8ByRunsMatchesTheWholeConversion) {
    // The cases include an astral character and a lone high surrogate. They also include
    // characters whose UTF-8 bytes fall in 0x80 to 0x9F, where reading back through the ANSI code
    // page matters.
    const String textos[] = {u"",
                             u"abc",
                             u"é",
                             u"<a>\u0100\u20ac</a>",
                             u"x\U0001F600y",
                             String(1, u'\xd800') + u"z",
                             u"àé<b>ü</b>\u00a0",
                             u"a\u03b1b\u03b2"};
    for (const String& texto : textos) {
        SCOPED_TRACE(u8(texto));
        EXPECT_EQ(nfe::ConverteXMLtoUTF8(texto),
                  nfe::kDeclaracaoUTF8 + nfe::AnsiToNativeString(nfe::NativeStringToUTF8(texto)));
    }
}

// A malformed UTF-8 sequence becomes U+FFFD. DecodeToString with false reads the bytes through the
// ANSI code page and with true decodes them as UTF-8. ReadStrFromStream takes at most the given
// count, and a negative count gives "".
TEST(CodePages, ConversionsOfTheLoadRoad) {
    EXPECT_EQ(u8(nfe::UTF8ToNativeString("a\xE9z")), u8(u"a\uFFFDz"));
    EXPECT_EQ(u8(nfe::UTF8ToNativeString("S\xC3\xA3o")), "São");
    EXPECT_EQ(u8(nfe::UTF8ToNativeString("")), "");
    EXPECT_EQ(u8(nfe::DecodeToString("S\xC3\xA3o", false)), "SÃ£o");
    EXPECT_EQ(u8(nfe::DecodeToString("S\xC3\xA3o", true)), "São");
    EXPECT_EQ(nfe::NativeStringToUTF8(u"é€"), "\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(u8(nfe::NativeStr(u"abc")), "abc");
    EXPECT_EQ(nfe::AnsiChr(0xE9), '\xE9');
    EXPECT_EQ(nfe::ReadStrFromStream("abcdef", 3), "abc");
    EXPECT_EQ(nfe::ReadStrFromStream("abc", 10), "abc");
    EXPECT_EQ(nfe::ReadStrFromStream("abc", -1), "");
}

// The load road skips narrowing and reading back a text read from bytes; that relies on this round trip.
TEST(CodePages, EveryByteSurvivesTheRoundTripAndTextoAnsiKeepsSuchText) {
    // Builds a string of all 256 byte values. Widening it and narrowing it back must return the
    // same bytes. TextoAnsi must leave such text alone, while characters outside the code page,
    // such as alpha and U+FFFD, become '?'.
    AnsiString todos;
    for (int b = 0; b < 256; ++b) {
        todos += static_cast<char>(b);
    }
    const String lido = rtl::AnsiToNative(todos);
    EXPECT_EQ(rtl::NativeToAnsi(lido), todos);
    EXPECT_EQ(nfe::TextoAnsi(lido), lido);
    EXPECT_EQ(u8(nfe::TextoAnsi(u"\u03B1é\uFFFD")), "?é?");
}

// Matching resumes after each replacement, so matches never overlap and inserted text is never
// searched again ("aa" becomes "aaaa"). An empty pattern matches nothing. Without ReplaceAll only
// the first match changes. IgnoreCase uses locale case folding, so "ç" matches "Ç", and it keeps
// the case of everything outside the matches.
TEST(FastStringReplace, Table) {
    struct Caso {
        const char* nome;
        String s, velho, novo;
        ReplaceFlag flags;
        String esperado;
    };
    const auto todas = ReplaceFlag::ReplaceAll;
    const Caso casos[] = {
        {"matches do not overlap", u"aaa", u"aa", u"b", todas, u"ba"},
        {"empty text", u"", u"a", u"b", todas, u""},
        {"first only", u"abab", u"ab", u"x", ReplaceFlag::None, u"xab"},
        {"empty pattern matches nothing", u"abc", u"", u"x", todas, u"abc"},
        {"longer replacement", u"a-b-c", u"-", u"--", todas, u"a--b--c"},
        {"removal", u"<x/>a<x/>", u"<x/>", u"", todas, u"a"},
        {"replacement not searched", u"aa", u"a", u"aa", todas, u"aaaa"},
        {"case ignored by the locale", u"AÇÃO ação", u"ç", u"c", todas | ReplaceFlag::IgnoreCase,
         u"AcÃO acão"},
        {"case kept outside the matches", u"Abc aBC", u"B", u"x", todas | ReplaceFlag::IgnoreCase,
         u"Axc axC"},
        {"pattern without letters", u"a.b.c", u".", u"", todas | ReplaceFlag::IgnoreCase, u"abc"},
        {"case-sensitive by default", u"Abc", u"a", u"x", todas, u"Abc"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(u8(nfe::FastStringReplace(c.s, c.velho, c.novo, c.flags)), u8(c.esperado));
    }
    // InternalStringReplace replaces every match and is case-sensitive.
    EXPECT_EQ(u8(nfe::InternalStringReplace(u"abc", u"x", u"y")), "abc");
    EXPECT_EQ(u8(nfe::InternalStringReplace(u"a&b&", u"&", u"+")), "a+b+");
}

// With true as the second argument, the entity table rows are applied once each, in order.
// "&amp;amp;" therefore loses only one level. "&amp;lt;" becomes "&lt;" at row 1, and row 2 then
// turns it into '<'. Names are case-sensitive and references outside the table pass through. The
// third argument picks UTF-8 decoding or the ANSI reading of the bytes.
TEST(ParseText, DecodesTheEntityTableInOrder) {
    struct Caso {
        const char* nome;
        std::string texto;
        bool utf8;
        String esperado;
    };
    const Caso casos[] = {
        {"an escaped ampersand entity stays one level escaped", "&amp;amp;", false, u"&amp;"},
        {"an escaped '&lt;' ends as '<' (rows 1 and 2)", "&amp;lt;b&amp;gt;", false, u"<b>"},
        {"escaped Latin-1 name", "caf&amp;eacute;", false, u"café"},
        {"capitals are not in the table", "&AMP; &ATILDE; &Amp;", false, u"&AMP; &ATILDE; &Amp;"},
        {"other decimal and hexadecimal references pass", "&#65; &#xE9; &nbsp;", false,
         u"&#65; &#xE9; &nbsp;"},
        {"apostrophe, hyphen, quote", "&#39;&#45;&apos;&quot;", false, u"'-'\""},
        {"Latin-1 names", "S&atilde;o Jo&atilde;o &Ccedil;&uuml;&Ocirc;", false, u"São João ÇüÔ"},
        {"entity cut by the end", "a &amp", false, u"a &amp"},
        {"UTF-8 bytes decoded", "S\xC3\xA3o &amp; &lt;", true, u"São & <"},
        {"ANSI reading of UTF-8 bytes", "S\xC3\xA3o", false, u"SÃ£o"},
        {"malformed UTF-8", "p\xE3o", true, u"p\uFFFDo"},
        {"no entity", "<NFe/>", false, u"<NFe/>"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(u8(nfe::ParseText(c.texto, true, c.utf8)), u8(c.esperado));
    }
    // With false, the call escapes the five special characters instead of decoding.
    EXPECT_EQ(u8(nfe::ParseText("a<b>&\"'", false, false)), "a&lt;b&gt;&amp;&quot;&#39;");
}

// The 33 rows applied one after another, each on the result of the one before.
String entidadesLinhaALinha(String s) {
    static const std::vector<std::pair<String, String>> linhas = {
        {u"&amp;", u"&"},    {u"&lt;", u"<"},     {u"&gt;", u">"},     {u"&quot;", u"\""},
        {u"&#39;", u"'"},    {u"&#45;", u"-"},    {u"&aacute;", u"á"}, {u"&Aacute;", u"Á"},
        {u"&acirc;", u"â"},  {u"&Acirc;", u"Â"},  {u"&atilde;", u"ã"}, {u"&Atilde;", u"Ã"},
        {u"&agrave;", u"à"}, {u"&Agrave;", u"À"}, {u"&eacute;", u"é"}, {u"&Eacute;", u"É"},
        {u"&ecirc;", u"ê"},  {u"&Ecirc;", u"Ê"},  {u"&iacute;", u"í"}, {u"&Iacute;", u"Í"},
        {u"&oacute;", u"ó"}, {u"&Oacute;", u"Ó"}, {u"&otilde;", u"õ"}, {u"&Otilde;", u"Õ"},
        {u"&ocirc;", u"ô"},  {u"&Ocirc;", u"Ô"},  {u"&uacute;", u"ú"}, {u"&Uacute;", u"Ú"},
        {u"&uuml;", u"ü"},   {u"&Uuml;", u"Ü"},   {u"&ccedil;", u"ç"}, {u"&Ccedil;", u"Ç"},
        {u"&apos;", u"'"},
    };
    for (const auto& [entidade, caractere] : linhas) {
        s = nfe::InternalStringReplace(s, entidade, caractere);
    }
    return s;
}

TEST(ParseText, OnePassGivesWhatTheRowsGiveOneAfterAnother) {
    // The pieces are fragments of entity names and markers. Random joins form entities across
    // piece boundaries and also almost-entities, and the high bytes exercise the ANSI reading. The
    // fixed seed makes every run test the same 3000 texts of 0 to 12 pieces. ASSERT stops at the
    // first mismatch, so the trace shows that text.
    const std::vector<std::string> pedacos = {
        "&",      "amp;", "&amp;",    "lt;",    "&lt;",  "atilde;", "&#39;", ";",     "a", "#45;", "&#",
        "&apos;", "gt",   "&Ccedil;", "&quot;", "uuml;", "\xE9",    "x",     "&Uuml", "<", "\x93"};
    std::mt19937 gerador(20240115);
    std::uniform_int_distribution<size_t> escolha(0, pedacos.size() - 1);
    std::uniform_int_distribution<int> tamanho(0, 12);
    for (int rodada = 0; rodada < 3000; ++rodada) {
        std::string texto;
        for (int n = tamanho(gerador); n > 0; --n) {
            texto += pedacos[escolha(gerador)];
        }
        SCOPED_TRACE(texto);
        const std::string esperado = u8(entidadesLinhaALinha(rtl::AnsiToNative(texto)));
        ASSERT_EQ(u8(nfe::ParseText(texto, true, false)), esperado);
        ASSERT_EQ(u8(nfe::DecodificarEntidades(std::string_view(texto))), esperado);
    }
}

// The load road works on the file's bytes; it must give what the steps on its text give.
TEST(PrepararBytesXML, GivesTheBytesTheTextStepsGive) {
    // The inputs cover no bytes, undeclared UTF-8, an undeclared non-UTF-8 byte, each kind of
    // declaration, a BOM, repeated declarations, a declaration pushed past 50 characters, bare
    // "<?" and "?>", and NUL and high bytes.
    const std::vector<std::string> entradas = {
        "",
        "<NFe>S\xC3\xA3o</NFe>",
        "<NFe>p\xE3o</NFe>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe>S\xC3\xA3o</NFe>",
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><NFe>p\xE3o</NFe>",
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><NFe>\xCE\xB1</NFe>",
        "<?xml version='1.0' encoding='UTF-8'?><a/><?xml version='1.0' encoding='UTF-8'?>",
        "<!-- a comment long enough to push the declaration --><?xml version=\"1.0\" encoding=\"UTF-8\"?>",
        "<?",
        "?>",
        "<?x?>",
        std::string("\0\x80\xFF<?\x81?>", 8),
        // Narrowed, a character the code page lacks is a "?" that would seem to start a declaration.
        "\xE3\x82\xA2<\xE3\x82\xA2?x?><?xml encoding=\"utf-8\"?><a/>",
    };
    for (const std::string& bytes : entradas) {
        SCOPED_TRACE(bytes);
        // The reference path reads the bytes one per character, adds the UTF-8 declaration if none
        // is present, converts to a native string, and narrows back to bytes.
        const String texto =
            nfe::InserirDeclaracaoXMLSeNecessario(rtl::AnsiToNative(bytes), nfe::kDeclaracaoUTF8);
        EXPECT_EQ(nfe::PrepararBytesXML(bytes), rtl::NativeToAnsi(nfe::ConverteXMLtoNativeString(texto)));
    }
}

// RemoverOcorrencias edits in place in a single pass. In "aabb" it removes the one "ab" and leaves
// "ab", just as the replacement does, instead of removing again.
TEST(RemoverOcorrencias, RemovesWhatTheReplaceRemoves) {
    const std::pair<String, String> casos[] = {
        {u"aaa", u"aa"}, {u"<x/>a<x/>", u"<x/>"}, {u"aabb", u"ab"}, {u"abc", u""},
        {u"", u"a"},     {u"abc", u"abcd"},       {u"abab", u"ab"}, {u"xaby", u"ab"},
    };
    for (const auto& [texto, padrao] : casos) {
        SCOPED_TRACE(u8(texto + u" / " + padrao));
        String s = texto;
        nfe::RemoverOcorrencias(s, padrao);
        EXPECT_EQ(u8(s), u8(nfe::InternalStringReplace(texto, padrao, u"")));
    }
}

// Only "<signature" matches, folded by ASCII case alone, and the '<' is required. Bare text
// "signature" inside an element does not count. The long s (U+017F) does not fold to 's' here.
TEST(XmlEstaAssinado, SeeksSignatureStartTagInAnyAsciiCase) {
    EXPECT_TRUE(nfe::XmlEstaAssinado(u"<NFe><Signature xmlns=\"x\">"));
    EXPECT_TRUE(nfe::XmlEstaAssinado(u"<SIGNATURE>"));
    EXPECT_TRUE(nfe::XmlEstaAssinado(u"<signature"));
    EXPECT_FALSE(nfe::XmlEstaAssinado(u"<signatur"));
    EXPECT_FALSE(nfe::XmlEstaAssinado(u"<x>signature</x>"));
    EXPECT_FALSE(nfe::XmlEstaAssinado(u""));
    // Far into a long text, after false starts of either case.
    const String longo = String(40, u'x') + u"<Sig><sign><SIGNATUR>" + String(37, u'y');
    EXPECT_FALSE(nfe::XmlEstaAssinado(longo));
    EXPECT_TRUE(nfe::XmlEstaAssinado(longo + u"<sIgNaTuRe Id=\"a\">"));
    EXPECT_FALSE(nfe::XmlEstaAssinado(longo + u"<\u017Fignature>"));
}

} // namespace
