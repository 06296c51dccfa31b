/*
 * Tests the first step of LerXml, which takes the Id and versao attributes of infNFe. Leitura
 * pairs a TNFe with a TNFeR over it, and its Ler puts the text in Arquivo and returns what LerXml
 * returns. A missing or unusable attribute raises an exception whose message names it, leaving
 * every field not yet written as it was. Id is taken before versao, so a failing version still
 * leaves the Id that was read. Reading never clears the document first.
 */
#include "ExpectThrowMsg.h"
#include "nfe/NFeReader.h"

#include <gtest/gtest.h>

namespace {

using nfe::String;

struct Leitura {
    // nfe is declared before leitor, so it is built first and leitor binds to a constructed
    // document.
    nfe::TNFe nfe;
    nfe::TNFeR leitor{nfe};
    bool Ler(const String& xml) {
        leitor.Leitor.Arquivo = xml;
        return leitor.LerXml();
    }
};

TEST(LerXmlFrame, IdWithoutDigitsRaisesAndKeepsTheValueRead) {
    // Each case pairs a text with the Id expected after the failure. "NFe" is kept even though it
    // raises, and the empty text is included as a case.
    const std::pair<String, String> casos[] = {
        {u"<NFe><infNFe Id=\"NFe\" versao=\"4.00\"></infNFe></NFe>", u"NFe"},
        {u"<NFe><infNFe versao=\"4.00\"></infNFe></NFe>", u""},
        {u"<NFe><infNFe Id=\"\" versao=\"4.00\"></infNFe></NFe>", u""},
        {u"", u""},
    };
    for (const auto& [xml, id] : casos) {
        SCOPED_TRACE(rtl::ToUtf8(xml));
        Leitura l;
        l.nfe.infNFe.Versao = 3.1;
        EXPECT_THROW_MSG(l.Ler(xml), rtl::Exception, u"Não encontrei o atributo: Id");
        EXPECT_EQ(rtl::ToUtf8(l.nfe.infNFe.ID), rtl::ToUtf8(id));
        // Versao keeps 3.1, so nothing after the failing Id is read.
        EXPECT_EQ(l.nfe.infNFe.Versao, 3.1);
    }
}

TEST(LerXmlFrame, VersionThatIsNoNumberOrMinusOneRaises) {
    for (const String versao :
         {u"", u" versao=\"\"", u" versao=\"abc\"", u" versao=\"-1\"", u" versao=\"-1.0\""}) {
        SCOPED_TRACE(rtl::ToUtf8(versao));
        Leitura l;
        l.nfe.infNFe.Versao = 4.0;
        l.nfe.Ide.nNF = 8;
        EXPECT_THROW_MSG(
            l.Ler(u"<NFe><infNFe Id=\"NFe35\"" + versao + u"><ide><nNF>1</nNF></ide></infNFe></NFe>"),
            rtl::Exception, u"Não encontrei o atributo: versao");
        EXPECT_EQ(rtl::ToUtf8(l.nfe.infNFe.ID), "NFe35");
        EXPECT_EQ(l.nfe.infNFe.Versao, 4.0);
        // nNF keeps 8, so the ide is not read after a failing version.
        EXPECT_EQ(l.nfe.Ide.nNF, 8);
    }
}

TEST(LerXmlFrame, ReadsIdAndVersion) {
    struct Caso {
        const char* nome;
        String xml;
        String id;
        double versao;
    };
    const Caso casos[] = {
        {"double quotes", u"<NFe><infNFe Id=\"NFe3524\" versao=\"4.00\"></infNFe></NFe>", u"NFe3524", 4.0},
        {"apostrophes", u"<NFe><infNFe Id='NFe3524' versao='3.10'></infNFe></NFe>", u"NFe3524", 3.1},
        {"comma decimal", u"<NFe><infNFe Id=\"NFe1\" versao=\"3,10\"></infNFe></NFe>", u"NFe1", 3.1},
        {"zero is accepted", u"<NFe><infNFe Id=\"1\" versao=\"0\"></infNFe></NFe>", u"1", 0.0},
        {"a negative number other than -1 is accepted",
         u"<NFe><infNFe Id=\"1\" versao=\"-2\"></infNFe></NFe>", u"1", -2.0},
        {"so is one just beside -1", u"<NFe><infNFe Id=\"1\" versao=\"-1.5\"></infNFe></NFe>", u"1", -1.5},
        {"the envelope's version comes before infNFe and is skipped",
         u"<nfeProc versao=\"9.99\"><NFe><infNFe Id=\"NFe1\" versao=\"3.00\"></infNFe></NFe></nfeProc>",
         u"NFe1", 3.0},
        {"without its own, infNFe takes the next versao after it",
         u"<nfeProc versao=\"9.99\"><NFe><infNFe Id=\"NFe1\"></infNFe></NFe><protNFe "
         u"versao=\"2.00\"/></nfeProc>",
         u"NFe1", 2.0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Leitura l;
        EXPECT_TRUE(l.Ler(c.xml));
        EXPECT_EQ(rtl::ToUtf8(l.nfe.infNFe.ID), rtl::ToUtf8(c.id));
        EXPECT_EQ(l.nfe.infNFe.Versao, c.versao);
    }
}

TEST(LerXmlFrame, VersionZeroReadsTheIdeOfLayout2) {
    Leitura l;
    l.Ler(u"<NFe><infNFe Id=\"NFe1\" "
          u"versao=\"0\"><ide><dEmi>2010-05-06</dEmi><dhEmi>2024-01-15T10:20:30</dhEmi>"
          u"</ide></infNFe></NFe>");
    // Version 0 takes the older ide layout, so dEmi is filled from its own tag.
    EXPECT_EQ(l.nfe.Ide.dEmi, rtl::EncodeDate(2010, 5, 6));
}

TEST(LerXmlFrame, DoesNotClearTheDocumentFirst) {
    Leitura l;
    l.nfe.Ide.nNF = 3;
    l.nfe.Ide.NFref.New();
    l.Ler(u"<NFe><infNFe Id=\"NFe1\" versao=\"4.00\"></infNFe></NFe>");
    EXPECT_EQ(l.nfe.Ide.nNF, 3);
    EXPECT_EQ(l.nfe.Ide.NFref.Count(), 1);
    // Arquivo still holds the text after reading.
    EXPECT_EQ(l.leitor.Leitor.Arquivo, u"<NFe><infNFe Id=\"NFe1\" versao=\"4.00\"></infNFe></NFe>");
}

} // namespace
