/*
 * Tests the collection of fiscal documents that a component owns, from building and indexing it to
 * loading it from text and files. The component creates the collection, and the collection uses
 * the component's own configuration object. Add seeds each new item from that configuration as it
 * stands at the time of the call, and Items checks both bounds of the index. LoadFromString cuts
 * the text into pieces at closing tags, puts the UTF-8 declaration in front of each piece and
 * reads it into a new item, stopping at the first reader error. LoadFromFile loads the same way
 * and then sets the path on the items that file added. The last two tests check that the byte and
 * text forms of LerXML agree, and that arbitrary bytes can go through a load.
 */
#include "ExpectThrowMsg.h"
#include "nfe/NFeNotasFiscais.h"
#include "nfe/NFeUtilXml.h"
#include "rtl/CodePage.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using namespace nfe;

// Every stored piece is expected to start with this UTF-8 declaration, so the assertions build
// their expected prefixes from it.
const String kDecl = kDeclaracaoUTF8;

// Joins the fixture directory given by UXML_FIXTURES, the load subfolder and the file name, then
// converts the UTF-8 result to String, so the paths match what LoadFromFile stores in NomeArq.
String fixture(const char* nome) {
    return rtl::FromUtf8(std::string(UXML_FIXTURES) + "/load/" + nome);
}

// Writes a minimal NFe whose ide holds only natOp and nNF, with the namespace declaration in
// double quotes. The default id is a full key; passing u"NFe" gives a document that the reader
// rejects with the missing Id message.
String documento(int32_t nNF, StringView natOp = u"VENDA",
                 StringView id = u"NFe35240112345678000199650010000001231000012340") {
    String xml = u"<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"";
    xml.append(id).append(u"\" versao=\"4.00\"><ide><natOp>").append(natOp).append(u"</natOp><nNF>");
    return xml + rtl::IntToStr(nNF) + u"</nNF></ide></infNFe></NFe>";
}

// Collects nNF from every item in index order, so a whole load can be checked against one vector.
// An empty collection gives an empty vector.
std::vector<int32_t> numeros(const TNotasFiscais& notas) {
    std::vector<int32_t> r;
    for (int32_t i = 0; i < notas.Count(); ++i) {
        r.push_back(notas.Items(i).NFe.Ide.nNF);
    }
    return r;
}

// A null owner is refused with ENFeException. The component's collection points back at the
// component, and its Configuracoes is the component's object itself, as the address comparison
// shows.
TEST(TNotasFiscais, NeedsAnOwner) {
    EXPECT_THROW_MSG(TNotasFiscais(nullptr), ENFeException, u"AOwner deve ser do tipo TNFeComponent");
    TNFeComponent componente;
    EXPECT_EQ(componente.NotasFiscais.NFeComponent, &componente);
    EXPECT_EQ(&componente.NotasFiscais.Configuracoes, &componente.Configuracoes);
}

// The first Add sees the default configuration: model 55, version 4.0, homologation and normal
// emission, with Brazil and 1058 in both addresses. The issuer's number is "SEM NUMERO" and the
// recipient's is left empty.
TEST(NotaFiscal, NewDocumentTakesTheDefaultsOfTheConfiguration) {
    TNFeComponent componente;
    const TNFe& padrao = componente.NotasFiscais.Add().NFe;
    EXPECT_EQ(padrao.Ide.modelo, 55);
    EXPECT_EQ(padrao.infNFe.Versao, 4.0);
    EXPECT_EQ(padrao.Ide.tpNF, TTipoNFe::tnSaida);
    EXPECT_EQ(padrao.Ide.indPag, TIndicadorPagamento::ipVista);
    EXPECT_EQ(rtl::ToUtf8(padrao.Ide.verProc), "UtilitarioXML");
    EXPECT_EQ(padrao.Ide.tpAmb, TTipoAmbiente::taHomologacao);
    EXPECT_EQ(padrao.Ide.tpEmis, TTipoEmissao::teNormal);
    EXPECT_EQ(padrao.Ide.tpImp, TTipoImpressao::tiSemGeracao);
    EXPECT_EQ(rtl::ToUtf8(padrao.Emit.EnderEmit.xPais), "BRASIL");
    EXPECT_EQ(padrao.Emit.EnderEmit.cPais, 1058);
    EXPECT_EQ(rtl::ToUtf8(padrao.Emit.EnderEmit.nro), "SEM NUMERO");
    EXPECT_EQ(rtl::ToUtf8(padrao.Dest.EnderDest.xPais), "BRASIL");
    EXPECT_EQ(padrao.Dest.EnderDest.cPais, 1058);
    EXPECT_TRUE(padrao.Dest.EnderDest.nro.empty());

    // Replacing the configuration changes what the next Add produces: NFCe gives model 65, and
    // ve310 gives version 3.1.
    componente.Configuracoes = {TModeloDF::moNFCe, TVersaoDF::ve310, TTipoEmissao::teOffLine,
                                TTipoAmbiente::taProducao};
    const TNFe& nfce = componente.NotasFiscais.Add().NFe;
    EXPECT_EQ(nfce.Ide.modelo, 65);
    EXPECT_EQ(nfce.infNFe.Versao, 3.1);
    EXPECT_EQ(nfce.Ide.tpEmis, TTipoEmissao::teOffLine);
    EXPECT_EQ(nfce.Ide.tpAmb, TTipoAmbiente::taProducao);
}

// Each bad index raises EArgumentOutOfRangeException: 0 on an empty collection, and -1 and 1 on a
// collection of one item. Clear brings Count back to 0.
TEST(TNotasFiscais, ItemsOutsideTheCollectionRaise) {
    TNFeComponent componente;
    TNotasFiscais& notas = componente.NotasFiscais;
    EXPECT_THROW_MSG(notas.Items(0), rtl::EArgumentOutOfRangeException, u"Argument out of range");
    notas.Add();
    EXPECT_THROW_MSG(notas.Items(-1), rtl::EArgumentOutOfRangeException, u"Argument out of range");
    EXPECT_THROW_MSG(notas.Items(1), rtl::EArgumentOutOfRangeException, u"Argument out of range");
    notas.Clear();
    EXPECT_EQ(notas.Count(), 0);
}

// Each case gives the input text, the nNF values expected in order, and the tag the first item's
// XMLOriginal must end with. LoadFromString returns true only when at least one item was read.
TEST(LoadFromString, CutsTheTextIntoDocuments) {
    struct Caso {
        const char* nome;
        String texto;
        std::vector<int32_t> notas;
        String fimDaPrimeira; // how the first piece ends
    };
    // This protocol group sits inside the wrapper, so the wrapper's closing tag, not </NFe>, ends
    // the piece and the protocol stays in it.
    const String protocolo = u"<protNFe versao=\"4.00\"><infProt><cStat>100</cStat></infProt></protNFe>";
    const Caso casos[] = {
        {"bare NFe", documento(1), {1}, u"</NFe>"},
        {"nfeProc",
         u"<nfeProc versao=\"4.00\">" + documento(2) + protocolo + u"</nfeProc>",
         {2},
         u"</nfeProc>"},
        {"procNFe",
         u"<procNFe versao=\"4.00\">" + documento(3) + protocolo + u"</procNFe>",
         {3},
         u"</procNFe>"},
        {"two bare documents, blanks between",
         documento(4) + u" \r\n\t" + documento(5) + u"\n",
         {4, 5},
         u"</NFe>"},
        // The first "</nfeProc>" is sought in the whole rest, so both documents form one piece.
        {"bare NFe followed by an nfeProc",
         documento(6) + u"<nfeProc>" + documento(7) + u"</nfeProc>",
         {6},
         u"</nfeProc>"},
        {"text after the last closing tag is lost",
         documento(8) + u"<NFe><infNFe Id=\"NFe9\">",
         {8},
         u"</NFe>"},
        {"closing tag in another case", u"<NFe><infNFe Id=\"NFe1\" versao=\"4.00\"></infNFe></nfe>", {}, u""},
        {"no document", u"<html>nada</html>", {}, u""},
        {"empty", u"", {}, u""},
    };
    // Each case uses a fresh component, so no items carry over from an earlier case.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TNFeComponent componente;
        TNotasFiscais& notas = componente.NotasFiscais;
        EXPECT_EQ(notas.LoadFromString(c.texto), !c.notas.empty());
        EXPECT_EQ(numeros(notas), c.notas);
        if (notas.Count() > 0) {
            // The first piece ends at the tag it was cut at. The last piece starts with kDecl
            // followed directly by a tag, so the blanks between two documents do not reach it.
            EXPECT_TRUE(notas.Items(0).XMLOriginal.ends_with(c.fimDaPrimeira));
            EXPECT_TRUE(notas.Items(notas.Count() - 1).XMLOriginal.starts_with(kDecl + u"<"));
            // Text given directly has no file, so NomeArq stays empty.
            EXPECT_TRUE(notas.Items(0).NomeArq.empty());
        }
    }
}

// In the reader's text the namespace attribute is removed only when it is written exactly as in
// documento, with double quotes. The second document uses single quotes, so it keeps the
// attribute. XMLOriginal keeps the attribute in both cases.
TEST(LoadFromString, EachPieceLosesTheNamespaceDeclarationOnlyAsWrittenExactly) {
    TNFeComponent componente;
    TNotasFiscais& notas = componente.NotasFiscais;
    notas.LoadFromString(documento(1) +
                         u"<NFe xmlns='http://www.portalfiscal.inf.br/nfe'><infNFe Id=\"NFe2\" "
                         u"versao=\"4.00\"></infNFe></NFe>");
    ASSERT_EQ(notas.Count(), 2);
    // The reader's text for the first piece shows <NFe> directly followed by <infNFe>, so the
    // whole attribute and its leading space are gone.
    EXPECT_TRUE(notas.Items(0).NFeR.Leitor.Arquivo.view().starts_with(u"<NFe><infNFe"));
    EXPECT_TRUE(notas.Items(1).NFeR.Leitor.Arquivo.view().starts_with(u"<NFe xmlns='http"));
    EXPECT_TRUE(notas.Items(0).XMLOriginal.find(u"xmlns=") != String::npos);
}

// A piece that holds a Signature element is stored in XMLAssinado as kDecl plus the piece. The
// unsigned second piece leaves XMLAssinado empty.
TEST(LoadFromString, SignedPieceIsKeptAsSigned) {
    TNFeComponent componente;
    TNotasFiscais& notas = componente.NotasFiscais;
    const String assinado = u"<NFe><infNFe Id=\"NFe1\" versao=\"4.00\"></infNFe><Signature "
                            u"xmlns=\"http://www.w3.org/2000/09/xmldsig#\"></Signature></NFe>";
    notas.LoadFromString(assinado + documento(2));
    ASSERT_EQ(notas.Count(), 2);
    EXPECT_EQ(notas.Items(0).XMLAssinado, kDecl + assinado);
    EXPECT_TRUE(notas.Items(1).XMLAssinado.empty());
}

// The second document's id "NFe" makes the reader throw, and the exception leaves LoadFromString.
// The item being read stays in the collection and the third document is never reached, so Count is
// 2.
TEST(LoadFromString, ReaderErrorLeavesThePartlyReadItemAndStops) {
    TNFeComponent componente;
    TNotasFiscais& notas = componente.NotasFiscais;
    const String texto = documento(1) + documento(2, u"VENDA", u"NFe") + documento(3);
    EXPECT_THROW_MSG(notas.LoadFromString(texto), rtl::Exception, u"Não encontrei o atributo: Id");
    ASSERT_EQ(notas.Count(), 2);
    // The first document was read in full before the error, so its nNF is set.
    EXPECT_EQ(notas.Items(0).NFe.Ide.nNF, 1);
    // The rejected document keeps its defaults and the identifier read before the error.
    EXPECT_EQ(rtl::ToUtf8(notas.Items(1).NFe.infNFe.ID), "NFe");
    EXPECT_EQ(notas.Items(1).NFe.Ide.modelo, 55);
    EXPECT_EQ(notas.Items(1).NFe.Ide.nNF, 0);
}

// Both pieces carry their own UTF-8 declaration and reach the loader as one character per byte.
// The first piece's natOp comes out as "pão". The second piece's comes out as p, U+FFFD, o: that
// piece is decoded once more, and its already decoded ã is not valid UTF-8.
TEST(LoadFromString, SecondDeclarationDecodesItsPieceOnceMore) {
    TNFeComponent componente;
    TNotasFiscais& notas = componente.NotasFiscais;
    const std::string bytes =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + rtl::ToUtf8(documento(1, u"pão")) +
        "\n<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + rtl::ToUtf8(documento(2, u"pão"));
    notas.LoadFromString(rtl::AnsiToNative(bytes));
    ASSERT_EQ(notas.Count(), 2);
    EXPECT_EQ(rtl::ToUtf8(notas.Items(0).NFe.Ide.natOp), "pão");
    EXPECT_EQ(rtl::ToUtf8(notas.Items(1).NFe.Ide.natOp), rtl::ToUtf8(u"p\uFFFDo"));
}

// The Greek letters have no place in the code page the bytes go through, so each becomes "?". The
// é does have a place, so it survives.
TEST(LoadFromString, CharacterOutsideTheCodePageBecomesQuestionMark) {
    TNFeComponent componente;
    TNotasFiscais& notas = componente.NotasFiscais;
    // The text holds the file's UTF-8 bytes one character each, as LoadFromFile gives it.
    notas.LoadFromString(rtl::AnsiToNative(rtl::ToUtf8(kDecl + documento(1, u"αβ é"))));
    ASSERT_EQ(notas.Count(), 1);
    EXPECT_EQ(rtl::ToUtf8(notas.Items(0).NFe.Ide.natOp), "?? é");
}

// Each fixture is paired with its expected nNF list and natOp. Every item loaded must carry the
// full path in NomeArq and serie 1. empty.xml returns false and adds no item.
TEST(LoadFromFile, FixturesOfTheLoadRoad) {
    struct Caso {
        const char* arquivo;
        std::vector<int32_t> notas;
        const char* natOp;
    };
    const Caso casos[] = {
        {"nfe_bare.xml", {123}, "Venda de pão e café"},
        {"nfeproc.xml", {123}, "Venda de pão e café"},
        {"two_documents.xml", {123, 124}, "Venda de pão e café"},
        {"utf8_without_declaration.xml", {123}, "Venda de pão e café"},
        // Decoded as UTF-8 after the inserted declaration: each accented byte is a malformed sequence.
        {"windows1252_without_declaration.xml", {123}, "Venda de p?o e caf?"},
        {"windows1252_declared_latin1.xml", {123}, "Venda de pão e café"},
        {"utf8_bom.xml", {123}, "Venda de pão e café"},
        // The declaration is not seen, so the UTF-8 bytes stay one character each.
        {"utf8_declaration_after_50.xml", {123}, "Venda de pÃ£o e cafÃ©"},
        // Twice escaped, Latin-1 names and a hexadecimal reference, decoded by the load road and the scanner.
        {"entities.xml", {123}, "Pão & café é Ç"},
        {"empty.xml", {}, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo);
        TNFeComponent componente;
        TNotasFiscais& notas = componente.NotasFiscais;
        const String caminho = fixture(c.arquivo);
        EXPECT_EQ(notas.LoadFromFile(caminho), !c.notas.empty());
        EXPECT_EQ(numeros(notas), c.notas);
        for (int32_t i = 0; i < notas.Count(); ++i) {
            EXPECT_EQ(notas.Items(i).NomeArq, caminho);
            EXPECT_EQ(rtl::ToUtf8(notas.Items(i).NFe.Ide.natOp), c.natOp);
            EXPECT_EQ(notas.Items(i).NFe.Ide.serie, 1);
        }
    }
}

// The first piece keeps whatever the file holds before the first document. That is a file's own
// ISO-8859-1 declaration, or the newline before nfeProc, each placed right after kDecl.
TEST(LoadFromFile, PieceKeepsWhatStandsBeforeTheFirstDocument) {
    TNFeComponent componente;
    TNotasFiscais& notas = componente.NotasFiscais;
    notas.LoadFromFile(fixture("windows1252_declared_latin1.xml"));
    ASSERT_EQ(notas.Count(), 1);
    EXPECT_TRUE(
        notas.Items(0).XMLOriginal.starts_with(kDecl + u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));

    notas.Clear();
    notas.LoadFromFile(fixture("nfeproc.xml"));
    ASSERT_EQ(notas.Count(), 1);
    EXPECT_TRUE(notas.Items(0).XMLOriginal.starts_with(kDecl + u"\n<nfeProc"));
    // The protocol stays inside the piece, which ends at the wrapper's closing tag.
    EXPECT_TRUE(notas.Items(0).XMLOriginal.ends_with(u"</protNFe></nfeProc>"));
}

// The file's second document has no Id, so the reader throws after the first document has been
// read. When the load fails partway, neither item gets the file name.
TEST(LoadFromFile, RejectedDocumentSetsNoFileName) {
    TNFeComponent componente;
    TNotasFiscais& notas = componente.NotasFiscais;
    EXPECT_THROW_MSG(notas.LoadFromFile(fixture("second_document_without_id.xml")), rtl::Exception,
                     u"Não encontrei o atributo: Id");
    ASSERT_EQ(notas.Count(), 2);
    EXPECT_TRUE(notas.Items(0).NomeArq.empty());
    EXPECT_TRUE(notas.Items(1).NomeArq.empty());
}

// Loading appends to the existing items. empty.xml alone returns false, but here it returns true
// because earlier items exist. Each file's path goes only to the items that file added: item 0
// keeps nfe_bare.xml and items 1 and 2 get two_documents.xml.
TEST(LoadFromFile, AppendsWithoutClearAndCountsEarlierItems) {
    TNFeComponent componente;
    TNotasFiscais& notas = componente.NotasFiscais;
    EXPECT_TRUE(notas.LoadFromFile(fixture("nfe_bare.xml")));
    EXPECT_TRUE(notas.LoadFromFile(fixture("empty.xml")));
    EXPECT_TRUE(notas.LoadFromFile(fixture("two_documents.xml")));
    EXPECT_EQ(numeros(notas), (std::vector<int32_t>{123, 123, 124}));
    EXPECT_EQ(notas.Items(0).NomeArq, fixture("nfe_bare.xml"));
    EXPECT_EQ(notas.Items(2).NomeArq, fixture("two_documents.xml"));
}

// A missing file raises EFOpenError, whose message begins with the quoted path, a period and a
// space. No item is added.
TEST(LoadFromFile, MissingFileRaisesEFOpenErrorAndChangesNothing) {
    TNFeComponent componente;
    TNotasFiscais& notas = componente.NotasFiscais;
    const String caminho = fixture("does_not_exist.xml");
    try {
        notas.LoadFromFile(caminho);
        ADD_FAILURE() << "expected EFOpenError";
    } catch (const rtl::EFOpenError& e) {
        EXPECT_TRUE(e.Message().starts_with(u"Cannot open file \"" + caminho + u"\". ")) << e.what();
    }
    EXPECT_EQ(notas.Count(), 0);
}

// The road hands each piece's bytes to LerXML; what it keeps and reads must be what the piece's text gives.
TEST(NotaFiscal, LerXMLOnBytesGivesWhatTheTextGives) {
    // The fragments cover declarations in two encodings, a full document with an accented natOp,
    // the namespace attribute plain and escaped, signature tags in two letter cases, entities and
    // raw high bytes. Random joins of them reach many branches of both input forms.
    const std::string pedacos[] = {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                                   "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>",
                                   rtl::ToUtf8(documento(7, u"pão")),
                                   " xmlns=\"http://www.portalfiscal.inf.br/nfe\"",
                                   " xmlns=&quot;http://www.portalfiscal.inf.br/nfe&quot;",
                                   "<Signature>",
                                   "<sIgNaTuRe",
                                   "&amp;lt;",
                                   "&ccedil;",
                                   "\xC3\xA7",
                                   "\x80\x9F\xE9",
                                   "<"};
    // The fixed seed 5 makes the 400 rounds use the same inputs on every run. Each round joins
    // between 0 and 5 fragments, so the empty input is covered too.
    std::mt19937 gerador(5);
    for (int rodada = 0; rodada < 400; ++rodada) {
        std::string bytes;
        for (size_t n = gerador() % 6; n > 0; --n) {
            bytes += pedacos[gerador() % std::size(pedacos)];
        }
        SCOPED_TRACE(bytes);
        TNFeComponent componente;
        // Two items of one component read the same bytes, one as text widened one character per
        // byte and one as a byte view. Each error message stays empty when nothing is thrown.
        NotaFiscal& doTexto = componente.NotasFiscais.Add();
        NotaFiscal& dosBytes = componente.NotasFiscais.Add();
        String erroTexto;
        String erroBytes;
        try {
            doTexto.LerXML(rtl::AnsiToNative(bytes));
        } catch (const rtl::Exception& e) {
            erroTexto = e.Message();
        }
        try {
            dosBytes.LerXML(std::string_view(bytes));
        } catch (const rtl::Exception& e) {
            erroBytes = e.Message();
        }
        // ASSERT stops at the first round that differs, so the SCOPED_TRACE shows the bytes that
        // caused it. The error, both stored texts, the reader's text and nNF must all match.
        ASSERT_EQ(erroBytes, erroTexto);
        ASSERT_EQ(dosBytes.XMLOriginal, doTexto.XMLOriginal);
        ASSERT_EQ(dosBytes.XMLAssinado, doTexto.XMLAssinado);
        ASSERT_EQ(dosBytes.NFeR.Leitor.Arquivo, doTexto.NFeR.Leitor.Arquivo);
        ASSERT_EQ(dosBytes.NFe.Ide.nNF, doTexto.NFe.Ide.nNF);
    }
}

// Whatever the bytes, the road ends normally or with one of the system's own exceptions.
TEST(LoadFromString, ArbitraryBytesNeverCrash) {
    // The inputs are every byte value from 255 down to 0, the test document cut every 7 bytes, and
    // 300 random mixes.
    std::vector<std::string> entradas;
    std::string todos;
    for (int b = 255; b >= 0; --b) {
        todos += static_cast<char>(b);
    }
    entradas.push_back(todos);
    const std::string doc = rtl::ToUtf8(documento(1));
    // Each prefix is closed with </NFe>, so the loader finds a piece that ends in the middle of an
    // element.
    for (size_t corte = 0; corte < doc.size(); corte += 7) {
        entradas.push_back(doc.substr(0, corte) + "</NFe>");
    }
    // With seed 7, a draw below 128 appends one of the tag fragments; any other draw appends one
    // random byte. Each string takes 20 draws.
    std::mt19937 gerador(7);
    std::uniform_int_distribution<int> byte(0, 255);
    const std::string pedacos[] = {"</NFe>",
                                   "<infNFe Id=\"NFe1\" versao=\"4.00\">",
                                   "<ide>",
                                   "</ide>",
                                   "<det nItem=\"1\">",
                                   "</det>",
                                   "<dhEmi>",
                                   "&amp;",
                                   "<?",
                                   "?>",
                                   "</nfeProc>",
                                   "<NFref>"};
    for (int n = 0; n < 300; ++n) {
        std::string s;
        for (int k = 0; k < 20; ++k) {
            s += (byte(gerador) < 128) ? pedacos[static_cast<size_t>(byte(gerador)) % std::size(pedacos)]
                                       : std::string(1, static_cast<char>(byte(gerador)));
        }
        entradas.push_back(s);
    }
    // A declaration is inserted when the text lacks one, and the text is then loaded. Only
    // rtl::Exception is caught, so any other exception, or a crash, fails the test.
    for (const std::string& bytes : entradas) {
        TNFeComponent componente;
        try {
            componente.NotasFiscais.LoadFromString(
                InserirDeclaracaoXMLSeNecessario(rtl::AnsiToNative(bytes), kDecl));
        } catch (const rtl::Exception&) {
        }
    }
}

} // namespace
