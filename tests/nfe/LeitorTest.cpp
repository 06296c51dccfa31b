/*
 * Tests TLeitor case by case. The cases cover field reads from Grupo through rCampo (tag search,
 * stop tag, typed conversions and their errors), element extraction into numbered levels through
 * rExtrai, attribute reads through rAtributo, and PosLast. Field and attribute tests build a
 * reader that has only Grupo set. Extraction tests set Arquivo, then check the result, Grupo and
 * Nivel together. Failing conversions are checked by both exception type and exact message.
 */
#include "ExpectThrowMsg.h"
#include "nfe/NFeLeitor.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

#include <gtest/gtest.h>

namespace {

using nfe::String;
using nfe::TLeitor;
using nfe::TTipoCampo;
using rtl::Variant;

// Field and attribute reads look only at Grupo, so no Arquivo or extraction step is needed to set
// a reader up.
TLeitor leitorDoGrupo(const String& grupo) {
    TLeitor leitor;
    leitor.Grupo = grupo;
    return leitor;
}

// tcStr returns the trimmed text between the tags, with entities decoded.
String texto(TLeitor& leitor, const char16_t* tag) {
    return leitor.rCampo(TTipoCampo::tcStr, tag).AsString();
}

TEST(TLeitorCampo, FindsTheFirstTagIgnoringCaseAndKeepsTheValueCase) {
    struct Case {
        const char* name;
        const char16_t* grupo;
        const char16_t* tag;
        const char16_t* expected;
    };
    // The search string includes the closing ">", so "<xNomeFantasia>" never matches xNome. For
    // "<g a=\"1\"><c>1</c> rest </g>" there is no plain "<G>", so the value starts after the last
    // ">" before "</G>" (the end of "</c>") and trims to "rest". In "</x><x>1" the closing tag
    // lies before the start tag, and that gives an empty value.
    const Case cases[] = {
        {"plain", u"<a><xNome> Ana Maria </xNome></a>", u"xNome", u"Ana Maria"},
        {"first of two", u"<x>1</x><x>2</x>", u"x", u"1"},
        {"tag in capitals", u"<XNOME>Ana</XNOME>", u"xNome", u"Ana"},
        {"argument in capitals", u"<xNome>Ana</xNome>", u" XNOME ", u"Ana"},
        {"empty tag", u"<x></x>", u"x", u""},
        {"self-closing tag", u"<x/><y>1</y>", u"x", u""},
        {"missing tag", u"<y>1</y>", u"x", u""},
        {"start tag with attributes", u"<infNFe Id=\"NFe1\" versao=\"4.00\">v</infNFe>", u"infNFe", u"v"},
        {"attributes and children: after the last child", u"<g a=\"1\"><c>1</c> rest </g>", u"g", u"rest"},
        {"no prefix match", u"<xNomeFantasia>F</xNomeFantasia><xNome>N</xNome>", u"xNome", u"N"},
        {"closing tag before start tag", u"</x><x>1", u"x", u""},
        {"no closing tag", u"<x>1", u"x", u""},
        {"entities decoded", u"<x>A &amp; B</x>", u"x", u"A & B"},
    };
    // Each case also runs a second read through the same reader, so both the first search and the
    // repeat are covered.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLeitor leitor = leitorDoGrupo(c.grupo);
        EXPECT_EQ(texto(leitor, c.tag), String(c.expected));
        EXPECT_EQ(texto(leitor, c.tag), String(c.expected)); // again, through the text's tag index
    }
}

TEST(TLeitorCampo, StopTag) {
    struct Case {
        const char* name;
        const char16_t* grupo;
        const char16_t* tag;
        const char16_t* expected;
    };
    const Case cases[] = {
        {"field before the stop tag", u"<a>1</a><stop/><b>2</b>", u"a", u"1"},
        {"field after the stop tag", u"<a>1</a><stop><b>2</b></stop>", u"b", u""},
        {"stop tag absent: read as usual", u"<a>1</a>", u"a", u"1"},
        {"value ends at the field's own closing tag", u"<a>1<stop>x</stop>2</a>", u"a", u"1<stop>x</stop>2"},
        // With neither a plain start tag nor the stop tag the value runs from the group's start.
        {"no plain start tag, no stop tag", u"<a x=\"1\">v</a>", u"a", u"<a x=\"1\">v"},
        // The last ">" before the stop tag is the field's own closing tag, so the value is empty.
        {"start tag with attributes before the stop tag", u"<p><a x=\"1\">v</a><stop>", u"a", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLeitor leitor = leitorDoGrupo(c.grupo);
        // The stop name is passed with blanks around it; it is trimmed and compared without case,
        // like the tag. An absent stop tag takes the start tag's position as its bound, so the
        // read goes on as usual.
        EXPECT_EQ(leitor.rCampo(TTipoCampo::tcStr, c.tag, u" stop ").AsString(), String(c.expected));
    }
}

// Grupo is replaced and edited in place between reads; each read must see the current text and not
// what an earlier read found.
TEST(TLeitorCampo, FollowsChangesOfGrupo) {
    TLeitor leitor = leitorDoGrupo(u"<a>1</a><b>x</b>");
    EXPECT_EQ(texto(leitor, u"a"), u"1");
    EXPECT_EQ(texto(leitor, u"b"), u"x"); // the second read of a group goes through its tag index
    leitor.Grupo = u"<a>2</a><c>y</c>";   // same length, other contents
    EXPECT_EQ(texto(leitor, u"a"), u"2");
    EXPECT_EQ(texto(leitor, u"c"), u"y");
    EXPECT_EQ(texto(leitor, u"b"), u"");
    // The edits are in place at zero-based indexes of "<a>2</a><c>y</c>". Index 3 is a's value,
    // and indexes 9 and 14 rename c to d, which gives "<a>3</a><d>y</d>".
    leitor.Grupo[3] = u'3';
    leitor.Grupo[9] = u'd';
    leitor.Grupo[14] = u'd';
    EXPECT_EQ(texto(leitor, u"a"), u"3");
    EXPECT_EQ(texto(leitor, u"d"), u"y");
    EXPECT_EQ(texto(leitor, u"c"), u"");
    // An empty group gives an empty value, on a repeated read too.
    leitor.Grupo.clear();
    EXPECT_EQ(texto(leitor, u"a"), u"");
    EXPECT_EQ(texto(leitor, u"a"), u"");
}

TEST(TLeitorCampo, LongAndOddTagNamesAfterTheFirstRead) {
    const String longo(70, u'n');
    // Searched in the text, not looked up: a long one is put together otherwise than a short one.
    const String longoComEspaco = String(40, u'm') + u" z";
    TLeitor leitor = leitorDoGrupo(u"<x>0</x><" + longo + u">1</" + longo + u"><a>b>2</a>b><<c>3</c><" +
                                   longoComEspaco + u">4</" + longoComEspaco + u">");
    // This first read comes before any long or odd name is asked for.
    EXPECT_EQ(texto(leitor, u"x"), u"0");
    EXPECT_EQ(texto(leitor, longo.c_str()), u"1");
    // The name "a>b" becomes the search "<A>B>", which matches "<a>b>" literally.
    EXPECT_EQ(texto(leitor, u"a>b"), u"2");
    EXPECT_EQ(texto(leitor, longoComEspaco.c_str()), u"4");
    EXPECT_EQ(texto(leitor, u"c"), u"3");
    // The tag "<c" becomes the search "<<C>", which does occur in "<<c>". Its closing form "</<C>"
    // is absent, though, so the end position 0 lies before the start and the value is empty.
    EXPECT_EQ(texto(leitor, u"<c"), u"");
}

// tcEsp returns the trimmed raw text, with the CDATA markers and entities left in. tcStr strips
// the CDATA markers but leaves the entity inside them undecoded.
TEST(TLeitorCampo, EspKeepsEntitiesAndCdata) {
    TLeitor leitor = leitorDoGrupo(u"<x> <![CDATA[a&amp;b]]> </x>");
    EXPECT_EQ(leitor.rCampo(TTipoCampo::tcEsp, u"x").AsString(), u"<![CDATA[a&amp;b]]>");
    EXPECT_EQ(leitor.rCampo(TTipoCampo::tcStr, u"x").AsString(), u"a&amp;b");
}

TEST(TLeitorCampo, IntegersKeepOnlyTheirDigits) {
    struct Case {
        const char16_t* value;
        int32_t expected;
    };
    // Only digits are kept, so "-12" gives 12 and "1.5" gives 15. "99999999999" does not fit tcInt
    // and reads as 0, yet the kind is still Integer.
    const Case cases[] = {{u"42", 42}, {u"-12", 12}, {u"1.5", 15},       {u"007", 7},
                          {u"abc", 0}, {u"", 0},     {u"99999999999", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(rtl::ToUtf8(c.value));
        TLeitor leitor = leitorDoGrupo(u"<n>" + String(c.value) + u"</n>");
        const Variant v = leitor.rCampo(TTipoCampo::tcInt, u"n");
        EXPECT_EQ(v.kind(), Variant::Kind::Integer);
        EXPECT_EQ(v.AsInteger(), c.expected);
    }
    TLeitor leitor = leitorDoGrupo(u"<n>99999999999</n>");
    // The same digits fit tcInt64 in full.
    EXPECT_EQ(leitor.rCampo(TTipoCampo::tcInt64, u"n").AsInt64(), 99999999999);
    // An absent tag read as tcInt yields 0, which reads back as the text "0".
    EXPECT_EQ(leitor.rCampo(TTipoCampo::tcInt, u"absent").AsString(), u"0");
}

TEST(TLeitorCampo, DecimalsNeverFail) {
    struct Case {
        const char16_t* value;
        double expected;
    };
    // A comma is taken as the decimal separator. With both marks present, as in "1.234,56", the
    // dot is a thousands separator. Empty or non-numeric text gives 0.0 and does not throw.
    const Case cases[] = {{u"10.50", 10.5}, {u"1,5", 1.5}, {u"", 0.0}, {u"abc", 0.0}, {u"1.234,56", 1234.56}};
    for (TTipoCampo tipo : {TTipoCampo::tcDe2, TTipoCampo::tcDe3, TTipoCampo::tcDe4, TTipoCampo::tcDe10}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(rtl::ToUtf8(c.value));
            TLeitor leitor = leitorDoGrupo(u"<v>" + String(c.value) + u"</v>");
            const Variant v = leitor.rCampo(tipo, u"v");
            // Every tcDe type yields a Floating value, whatever its number of places.
            EXPECT_EQ(v.kind(), Variant::Kind::Floating);
            EXPECT_DOUBLE_EQ(v.AsDouble(), c.expected);
        }
    }
}

TEST(TLeitorCampo, DatesAndTimes) {
    // dia and hora are date-time serials: days, and the fraction of a day. A date with a time is
    // their sum.
    const double dia = rtl::EncodeDate(2024, 3, 5);
    const double hora = rtl::EncodeTime(14, 7, 9, 0);
    struct Case {
        const char* name;
        TTipoCampo tipo;
        const char16_t* value;
        double expected;
    };
    const Case cases[] = {
        {"tcDat", TTipoCampo::tcDat, u"2024-03-05", dia},
        {"tcDatHor iso with offset", TTipoCampo::tcDatHor, u"2024-03-05T14:07:09-03:00", dia + hora},
        {"tcDatHor iso without seconds", TTipoCampo::tcDatHor, u"2024-03-05T14:07",
         dia + rtl::EncodeTime(14, 7, 0, 0)},
        {"tcDatHor day first with T", TTipoCampo::tcDatHor, u"05/03/2024T14:07:09", dia + hora},
        {"tcDatHor day first with blank", TTipoCampo::tcDatHor, u"05/03/2024 14:07:09", dia + hora},
        {"tcDatHor day first joined", TTipoCampo::tcDatHor, u"05/03/202414:07:09", dia + hora},
        {"tcHor", TTipoCampo::tcHor, u"14:07:09", hora},
        {"tcDatCFe", TTipoCampo::tcDatCFe, u"20240305", dia},
        {"tcHorCFe", TTipoCampo::tcHorCFe, u"140709", hora},
        {"tcDatVcto", TTipoCampo::tcDatVcto, u"05/03/2024", dia},
        {"tcDatHorCFe", TTipoCampo::tcDatHorCFe, u"20240305140709", dia + hora},
        {"tcDatBol", TTipoCampo::tcDatBol, u"05032024", dia},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLeitor leitor = leitorDoGrupo(u"<d>" + String(c.value) + u"</d>");
        EXPECT_DOUBLE_EQ(leitor.rCampo(c.tipo, u"d").AsDateTime(), c.expected);
        // For every type, an empty element gives an Integer 0 and raises no error.
        TLeitor vazio = leitorDoGrupo(u"<d></d>");
        const Variant v = vazio.rCampo(c.tipo, u"d");
        EXPECT_EQ(v.kind(), Variant::Kind::Integer);
        EXPECT_DOUBLE_EQ(v.AsDateTime(), 0.0);
    }
}

TEST(TLeitorCampo, MalformedDatesRaise) {
    struct Case {
        TTipoCampo tipo;
        const char16_t* value;
        const char16_t* message;
    };
    // Parts are cut at fixed offsets. In "2024-3-05" the month slot covers "3-", so a short part
    // fails as an integer before any date check. Values out of range, like February 30 or minute
    // 60, fail in the encode step instead.
    const Case cases[] = {
        {TTipoCampo::tcDat, u"2024-3-05",
         u"'3-' is not a valid integer value"}, // day 5 read, then month "3-"
        {TTipoCampo::tcDat, u"2024-02-30", u"Invalid argument to date encode"},
        {TTipoCampo::tcDatHor, u"2024-03-05", u"'' is not a valid integer value"},
        {TTipoCampo::tcDatHor, u"2024-03-05T25:00:00", u"Invalid argument to time encode"},
        {TTipoCampo::tcHor, u"12:60:00", u"Invalid argument to time encode"},
        {TTipoCampo::tcHor, u"-1:00:00", u"Invalid argument to time encode"},
        {TTipoCampo::tcHor, u"1:00:00",
         u"'0:' is not a valid integer value"}, // second "0" read, then minute "0:"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rtl::ToUtf8(c.value));
        TLeitor leitor = leitorDoGrupo(u"<d>" + String(c.value) + u"</d>");
        EXPECT_THROW_MSG(leitor.rCampo(c.tipo, u"d"), rtl::EConvertError, c.message);
    }
}

// These types throw for any content, and for an absent tag too. The message holds the trimmed tag
// in capitals, followed by the trimmed value; " v 1 " gives "v 1", and an absent tag leaves
// nothing after the period and blank.
TEST(TLeitorCampo, TypesWithoutAReadingAlwaysRaise) {
    for (TTipoCampo tipo :
         {TTipoCampo::tcBoolStr, TTipoCampo::tcStrOrig, TTipoCampo::tcNumStr, TTipoCampo::tcDe1}) {
        TLeitor leitor = leitorDoGrupo(u"<flag> v 1 </flag>");
        EXPECT_THROW_MSG(leitor.rCampo(tipo, u" flag "), rtl::Exception,
                         u"Tag <FLAG> com conteúdo inválido. v 1");
        EXPECT_THROW_MSG(leitor.rCampo(tipo, u"absent"), rtl::Exception,
                         u"Tag <ABSENT> com conteúdo inválido. ");
    }
}

TEST(TLeitorCampo, CnpjOrElseCpf) {
    // A CNPJ holding only blanks counts as empty, so the CPF is returned. Once the CNPJ has
    // digits, it wins.
    TLeitor leitor = leitorDoGrupo(u"<CNPJ> </CNPJ><CPF>123</CPF>");
    EXPECT_EQ(leitor.rCampoCNPJCPF(), u"123");
    leitor.Grupo = u"<CNPJ>456</CNPJ><CPF>123</CPF>";
    EXPECT_EQ(leitor.rCampoCNPJCPF(), u"456");
}

// Level 1 is cut from Arquivo, and each level-2 read is cut from level 1. The ide and emit reads
// both write level 2, so the later one replaces the earlier. Grupo always holds the latest result.
TEST(TLeitorExtrai, ElementsByLevel) {
    TLeitor leitor;
    leitor.Arquivo =
        u"<NFe><infNFe Id=\"x\"><ide><cUF>35</cUF></ide><emit><xNome>E</xNome></emit></infNFe></NFe>";
    EXPECT_EQ(leitor.rExtrai(1, u"infNFe"),
              u"<infNFe Id=\"x\"><ide><cUF>35</cUF></ide><emit><xNome>E</xNome></emit></infNFe>");
    EXPECT_EQ(leitor.rExtrai(2, u"ide"), u"<ide><cUF>35</cUF></ide>");
    EXPECT_EQ(leitor.Grupo, u"<ide><cUF>35</cUF></ide>");
    EXPECT_EQ(leitor.rCampo(TTipoCampo::tcInt, u"cUF").AsInteger(), 35);
    EXPECT_EQ(leitor.rExtrai(2, u"emit"), u"<emit><xNome>E</xNome></emit>");
    EXPECT_EQ(leitor.Nivel(2), u"<emit><xNome>E</xNome></emit>");
    EXPECT_EQ(leitor.Nivel(0), leitor.Arquivo);
}

TEST(TLeitorExtrai, AbsentElementLeavesTheLevelStale) {
    TLeitor leitor;
    leitor.Arquivo = u"<a><b><c>1</c></b></a>";
    leitor.rExtrai(1, u"a");
    leitor.rExtrai(2, u"b");
    // A failed search clears Grupo but leaves the level it would have written unchanged.
    EXPECT_EQ(leitor.rExtrai(2, u"x"), u"");
    EXPECT_EQ(leitor.Grupo, u"");
    EXPECT_EQ(leitor.Nivel(2), u"<b><c>1</c></b>");
    EXPECT_EQ(leitor.rExtrai(3, u"c"), u"<c>1</c>"); // read from the stale level
    // A new whole text becomes level 0 even when the element is missing from it.
    leitor.Arquivo = leitor.Grupo;
    EXPECT_EQ(leitor.rExtrai(1, u"x"), u"");
    EXPECT_EQ(leitor.Nivel(0), u"<c>1</c>");
}

TEST(TLeitorExtrai, ItemsAndEndNames) {
    TLeitor leitor;
    leitor.Arquivo = u"<det nItem=\"1\"><p>A</p></det><det nItem=\"2\"><p>B</p></det>";
    // Item 2 skips past the first "</det>" and takes the next det.
    EXPECT_EQ(leitor.rExtrai(1, u"det", u"det", 2), u"<det nItem=\"2\"><p>B</p></det>");
    // An empty end name falls back to the start name. Skipping two closing tags leaves no text at
    // all, so there is no third item.
    EXPECT_EQ(leitor.rExtrai(1, u"det", u"", 3), u"");
    // An attribute can be part of the start name when the end name is given separately.
    EXPECT_EQ(leitor.rExtrai(1, u"det nItem=\"1\"", u"det"), u"<det nItem=\"1\"><p>A</p></det>");
    // Without an explicit end name there is no closing tag, and only a start tag within the first L + 3
    // characters is found: the result is then just the first L + 2 characters from it.
    EXPECT_EQ(leitor.rExtrai(1, u"det nItem=\"1\""), u"<det nItem=\"1\">");
    // Here the name `det nItem="2"` (L = 13) is also the end name, and its closing form is absent.
    // Only the first 16 characters are searched, and they hold the "1" start tag, so nothing is
    // found.
    EXPECT_EQ(leitor.rExtrai(1, u"det nItem=\"2\""), u"");
}

TEST(TLeitorExtrai, BoundsOfTheSearch) {
    struct Case {
        const char* name;
        const char16_t* texto;
        const char16_t* inicio;
        const char16_t* fim;
        int32_t item;
        const char16_t* expected;
    };
    // "</a><a>1</a>": the cut keeps 1 + 1 + 3 = 5 characters, "</a><", which hold no start tag.
    // "<ab>xyz": with no closing tag, the first 5 characters "<ab>x" are searched, and then 4 are
    // kept, "<ab>". "</a<b>x" with end name "a<b" (L = 3): the closing form is found at 1, and the
    // start "<b>" at 4. The end is not found again after that, so L + 2 = 5 characters "<b>x"
    // remain.
    const Case cases[] = {
        {"start tag after the first closing form is not seen", u"</a><a>1</a>", u"a", u"", 1, u""},
        {"no closing tag, start tag within L + 3", u"<ab>xyz", u"ab", u"", 1, u"<ab>"},
        {"no closing tag, start tag further on", u"  <ab>xyz", u"ab", u"", 1, u""},
        {"closing form kept with one more character", u"<a>1</a>   ", u"a", u"", 1, u"<a>1</a>"},
        {"not a prefix of a longer name", u"<ab>1</ab><a>2</a>", u"a", u"", 1, u"<a>2</a>"},
        {"start tag with a prefix", u"<a:x>1</a>", u"a", u"", 1, u"<a:x>1</a>"},
        {"trailing blanks inside trimmed right", u"<a>1 </a>", u"a", u"", 1, u"<a>1 </a>"},
        {"names are trimmed", u"<a>1</a>", u" a ", u" ", 1, u"<a>1</a>"},
        {"item 0 counts as the first", u"<a>1</a><a>2</a>", u"a", u"", 0, u"<a>1</a>"},
        {"third item", u"<a>1</a><a>2</a><a>3</a>", u"a", u"", 3, u"<a>3</a>"},
        // Skipping without a closing tag drops only L + 2 characters; the next start tag is then within L
        // + 3.
        {"skipping without closing tags", u"<a>1<a>2", u"a", u"", 2, u"<a>"},
        {"huge item", u"<a>1</a>", u"a", u"", 2147483647, u""},
        {"case-sensitive", u"<A>1</A>", u"a", u"", 1, u""},
        {"start tag inside the closing form", u"</a<b>x", u"b", u"a<b", 1, u"<b>x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLeitor leitor;
        leitor.Arquivo = c.texto;
        EXPECT_EQ(leitor.rExtrai(1, c.inicio, c.fim, c.item), String(c.expected));
        // Grupo mirrors the result in every case, and is empty when nothing is found.
        EXPECT_EQ(leitor.Grupo, String(c.expected));
    }
}

TEST(TLeitorExtrai, ColonClosingFormAndNesting) {
    TLeitor leitor;
    leitor.Arquivo = u"<x>1</x:y>";
    // "</x>" is absent, so "</x:" at 5 ends the element. The copy of 5 + 1 + 2 characters stops
    // right after the colon.
    EXPECT_EQ(leitor.rExtrai(1, u"x"), u"<x>1</x:");
    leitor.Arquivo = u"<g><g>inner</g>outer</g>";
    EXPECT_EQ(leitor.rExtrai(1, u"g"), u"<g><g>inner</g>"); // the first closing tag ends the element
}

TEST(TLeitorExtrai, LevelsOutsideTheListRaise) {
    TLeitor leitor;
    leitor.Arquivo = u"<a>1</a>";
    // Level 0 reads the level before it, index -1, and throws before any search.
    EXPECT_THROW_MSG(leitor.rExtrai(0, u"a"), rtl::EListError, u"List index out of bounds (-1)");
    for (int32_t nivel = 1; nivel <= 10; ++nivel) {
        EXPECT_EQ(leitor.rExtrai(nivel, u"a"), u"<a>1</a>");
    }
    // Level 11 reads level 10 without trouble, but storing the found element at index 11 throws.
    EXPECT_THROW_MSG(leitor.rExtrai(11, u"a"), rtl::EListError, u"List index out of bounds (11)");
    EXPECT_EQ(leitor.rExtrai(11, u"zz"), u""); // not found: level 11 is never written
    // Level 12 reads level 11, the first beyond the list, whether or not the element is there.
    EXPECT_THROW_MSG(leitor.rExtrai(12, u"a"), rtl::EListError, u"List index out of bounds (11)");
    EXPECT_THROW_MSG(leitor.rExtrai(12, u"zz"), rtl::EListError, u"List index out of bounds (11)");
    EXPECT_THROW_MSG(leitor.rExtrai(13, u"a"), rtl::EListError, u"List index out of bounds (12)");
    // Nivel has no level 11 either, even after the failed writes above.
    EXPECT_THROW_MSG(leitor.Nivel(11), rtl::EListError, u"List index out of bounds (11)");
}

TEST(TLeitorAtributo, ReadsQuotedValues) {
    struct Case {
        const char* name;
        const char16_t* grupo;
        const char16_t* atributo;
        const char16_t* tag;
        const char16_t* expected;
    };
    // With a tag given, the search starts at that tag and ignores anything before it, yet it can
    // land in a later element. Without a tag, or when the tag is absent, the first match in the
    // group wins. The name is matched as plain text and with case, so "v=" also hits inside "xv=".
    // The value is trimmed and its entities are decoded. Whichever quote comes first opens it, and
    // it must be closed by the same quote.
    const Case cases[] = {
        {"enclosing element skipped", u"<nfeProc versao=\"1.00\"><infNFe versao=\"4.00\">", u"versao=",
         u"infNFe", u"4.00"},
        {"without tag the first wins", u"<nfeProc versao=\"1.00\"><infNFe versao=\"4.00\">", u"versao", u"",
         u"1.00"},
        {"single quotes", u"<infNFe versao='4.00'>", u"versao", u"infNFe", u"4.00"},
        {"apostrophe inside double quotes", u"<x a=\"it's\">", u"a", u"", u"it's"},
        {"empty value", u"<infNFe versao=\"\">", u"versao", u"infNFe", u""},
        {"no closing quote", u"<infNFe versao=\"4.00>", u"versao", u"", u""},
        {"no quote at all", u"<infNFe versao=4.00>", u"versao", u"", u""},
        {"blank before equals", u"<x Id = \"NFe1\">", u"Id", u"", u"NFe1"},
        {"blanks inside quotes", u"<x Id=\"  NFe1 \">", u"Id", u"", u"NFe1"},
        {"entities decoded", u"<x a=\"A &amp; B\">", u"a", u"", u"A & B"},
        {"missing", u"<x a=\"1\">", u"b", u"", u""},
        {"empty name", u"<x a=\"1\">", u" ", u"", u""},
        {"case-sensitive", u"<x ID=\"1\">", u"Id", u"", u""},
        {"only before the tag", u"<a v=\"1\"><b>", u"v", u"b", u""},
        {"first hit after the tag kept wherever it lies", u"<b><c v=\"2\">", u"v", u"b", u"2"},
        {"tag absent: first hit", u"<a v=\"1\">", u"v", u"zz", u"1"},
        {"apostrophe first", u"<a v='x\"y'>", u"v", u"", u"x\"y"},
        {"name with equals sign found literally", u"<a xv=\"1\" v=\"2\">", u"v=", u"", u"1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLeitor leitor = leitorDoGrupo(c.grupo);
        const Variant v = leitor.rAtributo(c.atributo, c.tag);
        // The kind is Text in every case, even when the value is empty or missing.
        EXPECT_EQ(v.kind(), Variant::Kind::Text);
        EXPECT_EQ(v.AsString(), String(c.expected));
    }
}

TEST(TLeitor, PosLast) {
    // Positions are 1-based and give the last match. Matches may overlap, so "aa" in "aaa" is at
    // 2. A missing pattern, or an empty one, gives 0.
    EXPECT_EQ(TLeitor::PosLast(u">", u"<a>b>"), 5);
    EXPECT_EQ(TLeitor::PosLast(u"aa", u"aaa"), 2);
    EXPECT_EQ(TLeitor::PosLast(u"x", u"abc"), 0);
    EXPECT_EQ(TLeitor::PosLast(u"", u"abc"), 0);
}

} // namespace
