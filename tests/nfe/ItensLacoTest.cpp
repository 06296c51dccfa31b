// The item loop: how the document text is cut into items and what each pass reads.
#include "ExpectThrowMsg.h"
#include "ItensTestDocumento.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace nfe;
using namespace itens_teste;

std::string Produto(std::string_view cProd) {
    return "<prod><cProd>" + std::string(cProd) + "</cProd></prod>";
}

std::vector<std::string> Codigos(const TNFe& nfe) {
    std::vector<std::string> r;
    for (int32_t i = 0; i < nfe.Det.Count(); ++i) {
        r.push_back(U8(nfe.Det.Items(i).Prod.cProd) + "#" + std::to_string(nfe.Det.Items(i).Prod.nItem));
    }
    return r;
}

TEST(ItensLaco, ItemsInDocumentOrderWithTheirNumbersAsWritten) {
    const auto l = LerDocumento(Det("3", Produto("C")) + "\n  " + Det("1", Produto("A")) +
                                Det("1", Produto("B")) + "\r\n" + Det("7", Produto("D")));
    EXPECT_EQ(Codigos(*l.nfe), (std::vector<std::string>{"C#3", "A#1", "B#1", "D#7"}));
}

TEST(ItensLaco, DocumentsWithoutItems) {
    struct Caso {
        const char* nome;
        std::string texto;
    };
    const std::string item = Det("1", Produto("A"));
    const Caso casos[] = {
        {"no det", Documento("")},
        {"no total", "<NFe><infNFe Id=\"NFe1\" versao=\"4.00\">" + item + "</infNFe></NFe>"},
        {"total before the items",
         "<NFe><infNFe Id=\"NFe1\" versao=\"4.00\"><total></total>" + item + "</infNFe></NFe>"},
        {"two blanks before nItem", Documento("<det  nItem=\"1\">" + Produto("A") + "</det>")},
        {"namespace prefix", Documento("<nfe:det nItem=\"1\">" + Produto("A") + "</nfe:det>")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Leitura l;
        l.Ler(c.texto);
        EXPECT_EQ(l.nfe->Det.Count(), 0);
    }
}

TEST(ItensLaco, EveryReadStartsTheListAfresh) {
    Leitura l;
    l.Ler(Documento(Det("1", Produto("A")) + Det("2", Produto("B"))));
    ASSERT_EQ(l.nfe->Det.Count(), 2);
    l.Ler(Documento(Det("1", Produto("Z"))));
    EXPECT_EQ(Codigos(*l.nfe), (std::vector<std::string>{"Z#1"}));
    l.Ler(Documento(""));
    EXPECT_EQ(l.nfe->Det.Count(), 0);
}

// An item lacking a group keeps its fresh values, never those of the item read before it: neither the
// product's lists when prod is missing, nor the taxes when prod and imposto both are.
TEST(ItensLaco, AGroupMissingInAnItemIsNotTakenFromThePreviousItem) {
    const auto l = LerDocumento(
        Det("1", "<prod><cProd>A</cProd><rastro><nLote>L1</nLote></rastro></prod>") +
        Det("2", "<infAdProd>sem produto</infAdProd>") +
        Det("3", "<prod><cProd>C</cProd></prod><imposto><ICMS><ICMS00><CST>00</CST><vICMS>5.00</vICMS>"
                 "</ICMS00></ICMS></imposto>") +
        Det("4", "<infAdProd>sem nada</infAdProd>") +
        Det("5", "<prod><cProd>E</cProd><rastro><nLote>L5</nLote></rastro></prod>"));
    ASSERT_EQ(l.nfe->Det.Count(), 5);
    EXPECT_EQ(l.Item(0).Prod.rastro.Count(), 1);
    EXPECT_EQ(l.Item(1).Prod.rastro.Count(), 0);
    EXPECT_EQ(U8(l.Item(1).infAdProd), "sem produto");
    EXPECT_EQ(l.Item(2).Imposto.ICMS.vICMS, Valor(50000));
    EXPECT_EQ(l.Item(3).Imposto.ICMS.vICMS, Valor(0));
    EXPECT_EQ(l.Item(3).Imposto.ICMS.CST, TCSTIcms::cst00);
    EXPECT_EQ(l.Item(3).Prod.rastro.Count(), 0);
    // The item after them reads its own lists again.
    EXPECT_EQ(U8(l.Item(4).Prod.rastro.Items(0).nLote), "L5");
}

TEST(ItensLaco, ItemWithoutEndStopsTheLoop) {
    const auto l = LerDocumento(Det("1", Produto("A")) + "<det nItem=\"2\">" + Produto("B"));
    EXPECT_EQ(Codigos(*l.nfe), (std::vector<std::string>{"A#1"}));
}

// Taking an item out can join the text around it into a start tag: the next item then starts before the
// removed one and is read from the joined text, not from the document as written.
TEST(ItensLaco, ItemStartJoinedAcrossARemovedItem) {
    const auto l = LerDocumento(Det("1", Produto("A")) + "<det nI" + Det("2", Produto("B")) + "tem=\"3\">" +
                                Produto("C") + "</det>");
    EXPECT_EQ(Codigos(*l.nfe), (std::vector<std::string>{"A#1", "B#2", "C#3"}));
}

// CR LF pairs are dropped from the items only, so the lines of a note are joined; a lone LF stays.
TEST(ItensLaco, CrLfPairsRemovedFromTheItems) {
    const auto l =
        LerDocumento(Det("1", Produto("A") + "<infAdProd>linha 1\r\nlinha 2\nlinha 3</infAdProd>"));
    EXPECT_EQ(U8(l.Item(0).infAdProd), "linha 1linha 2\nlinha 3");
}

// The pairs go before the items are looked for, so a start tag broken by one is still an item, also when
// it is the document's only one.
TEST(ItensLaco, CrLfInsideAnItemStartTag) {
    const std::string quebrado = "<det \r\nnItem=\"2\">" + Produto("B") + "</det>";
    EXPECT_EQ(Codigos(*LerDocumento(quebrado).nfe), (std::vector<std::string>{"B#2"}));
    EXPECT_EQ(Codigos(*LerDocumento(Det("1", Produto("A")) + quebrado).nfe),
              (std::vector<std::string>{"A#1", "B#2"}));
}

TEST(ItensLaco, WholeTextPutBackAfterTheItems) {
    const std::string texto = Documento(Det("1", Produto("A")) + "\r\n" + Det("2", Produto("B")));
    Leitura l;
    l.Ler(texto);
    EXPECT_EQ(U8(l.leitor->Leitor.Arquivo), texto);
}

TEST(ItensLaco, DocumentInApostrophes) {
    const std::string texto =
        "<NFe><infNFe Id='NFe35200112345678000199550010000000011000000010' versao='4.00'>"
        "<det nItem='1'>" +
        Produto("A") + "</det><det nItem='2'>" + Produto("B") + "</det><total></total></infNFe></NFe>";
    Leitura l;
    l.Ler(texto);
    EXPECT_EQ(Codigos(*l.nfe), (std::vector<std::string>{"A#1", "B#2"}));
}

TEST(ItensLaco, ItemNumberThatIsNoNumber) {
    struct Caso {
        const char* nome;
        std::string item;
        const char16_t* mensagem;
    };
    const Caso casos[] = {
        {"letters", Det("abc", Produto("X")), u"'abc' is not a valid integer value"},
        {"empty", Det("", Produto("X")), u"'' is not a valid integer value"},
        // A blank after the digits is refused, though one before them is read.
        {"trailing blank", Det("2 ", Produto("X")), u"'2 ' is not a valid integer value"},
        // The other quote character: the value runs to the next double quote, here none.
        {"apostrophes", "<det nItem='2'>" + Produto("X") + "</det>", u"'' is not a valid integer value"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Leitura l;
        EXPECT_THROW_MSG(l.Ler(Documento(Det("1", Produto("A")) + c.item + Det("3", Produto("C")))),
                         rtl::EConvertError, c.mensagem);
        // The items before it stay; the scanner is left holding the failing item.
        EXPECT_EQ(Codigos(*l.nfe), (std::vector<std::string>{"A#1"}));
        EXPECT_EQ(U8(l.leitor->Leitor.Arquivo), c.item);
    }
}

// A start tag written otherwise than with its number's decimal text is still read from its own element,
// never from the element of the item before it.
TEST(ItensLaco, ItemStartTagWrittenOtherwiseReadsItsOwnElement) {
    const auto l =
        LerDocumento(Det("1", Produto("A")) + Det("02", Produto("B") + "<infAdProd>nota B</infAdProd>") +
                     Det(" 3", Produto("C")) + "<det nItem=\"4\"\n>" + Produto("D") + "</det>");
    EXPECT_EQ(Codigos(*l.nfe), (std::vector<std::string>{"A#1", "B#2", "C#3", "D#4"}));
    EXPECT_EQ(U8(l.Item(1).infAdProd), "nota B");
}

TEST(ItensLaco, ItemWithoutProductOrTaxesKeepsItsDefaults) {
    const auto l = LerDocumento(Det("1", Produto("A")) + Det("2", "<infAdProd>so nota</infAdProd>"));
    ASSERT_EQ(l.nfe->Det.Count(), 2);
    EXPECT_EQ(U8(l.Item(1).infAdProd), "so nota");
    EXPECT_EQ(l.Item(1).Prod.nItem, 2);
    EXPECT_EQ(l.Item(1).Imposto.ICMS.CST, TCSTIcms::cst00);
    EXPECT_EQ(l.Item(1).Prod.indEscala, TIndEscala::ieNenhum);
}

TEST(ItensLaco, ManyItemsEachWithItsOwnValues) {
    std::string dets;
    for (int i = 1; i <= 1000; ++i) {
        const std::string n = std::to_string(i);
        dets += "\r\n    " + Det(n, "<prod><cProd>P" + n + "</cProd><vProd>" + n + ".50</vProd></prod>");
    }
    const auto l = LerDocumento(dets);
    ASSERT_EQ(l.nfe->Det.Count(), 1000);
    for (int32_t i = 0; i < 1000; ++i) {
        const TProd& p = l.Item(i).Prod;
        ASSERT_EQ(p.nItem, i + 1);
        ASSERT_EQ(U8(p.cProd), "P" + std::to_string(i + 1));
        ASSERT_EQ(p.vProd, Valor((i + 1) * 10000 + 5000));
    }
}

} // namespace
