/*
 * Checks the generic code-table conversions against small hand-made tables, then the model and
 * layout-version conversions. A lookup compares whole codes without regard to case and, when
 * several rows match, keeps the last one. A miss gives the first row's value with ok false.
 */
#include "nfe/NFeConversao.h"

#include <gtest/gtest.h>

namespace {

// "SN" and "sn" are equal once case is ignored, so a lookup of "Sn" keeps the later row, 40. "Ç"
// checks case folding beyond ASCII, and the empty code is a row of its own, 30.
constexpr nfe::TCodigo kTabela[] = {{u"1", 10}, {u"SN", 20}, {u"", 30}, {u"sn", 40}, {u"Ç", 50}, {u"IS", 60}};

TEST(NFeConversao, StrToEnumeradoIgnoresCaseAndTakesTheLastEqualCode) {
    struct Case {
        const char16_t* code;
        int32_t expected;
        bool ok;
    };
    // "ıs" finds "IS" because the dotless i upper-cases to I. "IŞ" misses because Ş does not fold
    // to S. " 1", "SN " and "10" show that codes are neither trimmed nor matched by prefix.
    const Case cases[] = {
        {u"1", 10, true},
        {u"Sn", 40, true},
        {u"", 30, true},
        {u"ç", 50, true},
        {u"9", 10, false},
        {u" 1", 10, false},
        {u"SN ", 10, false},
        {u"S", 10, false},
        {u"10", 10, false},
        {u"SNX", 10, false},
        {u"ıs", 60, true}, // the dotless i
                           // upper-cases to I
        {u"IŞ", 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rtl::ToUtf8(c.code));
        // ok starts opposite to the expected result, so each case proves that the call wrote it.
        bool ok = !c.ok;
        EXPECT_EQ(nfe::StrToEnumerado(ok, c.code, kTabela), c.expected);
        EXPECT_EQ(ok, c.ok);
    }
}

TEST(NFeConversao, EnumeradoToStrTakesTheLastEqualValue) {
    constexpr nfe::TCodigo tabela[] = {{u"a", 1}, {u"b", 2}, {u"c", 1}};
    EXPECT_EQ(nfe::EnumeradoToStr(1, tabela), u"c");
    EXPECT_EQ(nfe::EnumeradoToStr(2, tabela), u"b");
    EXPECT_EQ(nfe::EnumeradoToStr(3, tabela), u"");
}

TEST(NFeConversao, ModeloAndVersao) {
    EXPECT_EQ(nfe::ModeloDFToStr(nfe::TModeloDF::moNFe), u"55");
    EXPECT_EQ(nfe::ModeloDFToStr(nfe::TModeloDF::moNFCe), u"65");
    EXPECT_DOUBLE_EQ(nfe::VersaoDFToDbl(nfe::TVersaoDF::ve200), 2.0);
    EXPECT_DOUBLE_EQ(nfe::VersaoDFToDbl(nfe::TVersaoDF::ve300), 3.0);
    EXPECT_DOUBLE_EQ(nfe::VersaoDFToDbl(nfe::TVersaoDF::ve310), 3.10);
    EXPECT_DOUBLE_EQ(nfe::VersaoDFToDbl(nfe::TVersaoDF::ve400), 4.0);
    // The value 9, cast into the enum, reads as 0.0.
    EXPECT_DOUBLE_EQ(nfe::VersaoDFToDbl(static_cast<nfe::TVersaoDF>(9)), 0.0);
}

} // namespace
