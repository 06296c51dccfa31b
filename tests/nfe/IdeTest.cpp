/*
 * Checks how the ide group of an NF-e document is read: the code tables behind its enumerations,
 * which date and indicator tags each layout version reads, the values taken for missing or unknown
 * codes, the NFref list and which text fields keep or decode their entities. Each reading test
 * builds a whole document with documento and feeds it through a Leitura, whose TNFeR reader writes
 * into the TNFe beside it. The test then checks the fields of nfe.Ide. Tests that set fields
 * before reading show which fields the reader overwrites and which it leaves alone. TabelaEsperada
 * and tabela let one loop check every table through ordinals.
 */
#include "ExpectThrowMsg.h"
#include "nfe/NFeReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <utility>
#include <vector>

namespace {

using namespace nfe;
using rtl::EncodeDate;
using rtl::EncodeTime;

// One code table: its rows as they must stand, and its StrTo and ToStr functions over ordinals.
struct TabelaEsperada {
    // Name shown by SCOPED_TRACE, so a failure says which table broke.
    const char* nome;
    // The table under test, compared row by row with linhas, so its size must match.
    std::span<const TCodigo> tabela;
    // Expected code and ordinal of each row, in table order; the same pairs also drive the StrTo
    // and ToStr round trip.
    std::vector<std::pair<String, int32_t>> linhas;
    // Both functions are erased to int32_t so tables of different enum types fit in one array.
    std::function<int32_t(bool&, StringView)> strTo;
    std::function<String(int32_t)> toStr;
};

// E is deduced from both function pointers, so a StrTo and a ToStr of different enums will not
// compile together.
template <class E>
TabelaEsperada tabela(const char* nome, std::span<const TCodigo> t,
                      std::vector<std::pair<String, int32_t>> linhas, E (*strTo)(bool&, StringView),
                      String (*toStr)(E)) {
    // The lambdas cast between E and int32_t, so tabela.value, the ordinals in linhas and the
    // results of strTo all compare as plain integers.
    return {nome, t, std::move(linhas),
            [strTo](bool& ok, StringView c) { return static_cast<int32_t>(strTo(ok, c)); },
            [toStr](int32_t v) { return toStr(static_cast<E>(v)); }};
}

TEST(IdeCodeTables, RowsInOrderUnknownCodesAndEmptyCodes) {
    // Each row lists a table's codes in order with the ordinal each must give, e.g. TpEmis code
    // "1" is ordinal 0 and PresencaComprador code "9" is ordinal 6.
    const TabelaEsperada tabelas[] = {
        tabela("Indpag", kTabelaIndpag, {{u"0", 0}, {u"1", 1}, {u"2", 2}, {u"", 3}}, StrToIndpag,
               IndpagToStr),
        tabela("TpImp", kTabelaTpImp, {{u"0", 0}, {u"1", 1}, {u"2", 2}, {u"3", 3}, {u"4", 4}, {u"5", 5}},
               StrToTpImp, TpImpToStr),
        tabela("TpEmis", kTabelaTpEmis,
               {{u"1", 0},
                {u"2", 1},
                {u"3", 2},
                {u"4", 3},
                {u"5", 4},
                {u"6", 5},
                {u"7", 6},
                {u"8", 7},
                {u"9", 8}},
               StrToTpEmis, TpEmisToStr),
        tabela("TpAmb", kTabelaTpAmb, {{u"1", 0}, {u"2", 1}}, StrToTpAmb, TpAmbToStr),
        tabela("procEmi", kTabelaprocEmi, {{u"0", 0}, {u"1", 1}, {u"2", 2}, {u"3", 3}}, StrToprocEmi,
               procEmiToStr),
        tabela("DestinoOperacao", kTabelaDestinoOperacao, {{u"1", 0}, {u"2", 1}, {u"3", 2}},
               StrToDestinoOperacao, DestinoOperacaoToStr),
        tabela("ConsumidorFinal", kTabelaConsumidorFinal, {{u"0", 0}, {u"1", 1}}, StrToConsumidorFinal,
               ConsumidorFinalToStr),
        tabela("PresencaComprador", kTabelaPresencaComprador,
               {{u"0", 0}, {u"1", 1}, {u"2", 2}, {u"3", 3}, {u"4", 4}, {u"5", 5}, {u"9", 6}},
               StrToPresencaComprador, PresencaCompradorToStr),
        tabela("TpNF", kTabelaTpNF, {{u"0", 0}, {u"1", 1}}, StrToTpNF, TpNFToStr),
        tabela("FinNFe", kTabelaFinNFe, {{u"1", 0}, {u"2", 1}, {u"3", 2}, {u"4", 3}}, StrToFinNFe,
               FinNFeToStr),
        tabela("IndIntermed", kTabelaIndIntermed, {{u"", 0}, {u"0", 1}, {u"1", 2}}, StrToIndIntermed,
               IndIntermedToStr),
        tabela("ECFModRef", kTabelaECFModRef, {{u"", 0}, {u"2B", 1}, {u"2C", 2}, {u"2D", 3}}, StrToECFModRef,
               ECFModRefToStr),
    };
    for (const TabelaEsperada& t : tabelas) {
        SCOPED_TRACE(t.nome);
        // ASSERT stops the test here, so t.tabela[i] below is never read past the end of a shorter
        // table.
        ASSERT_EQ(t.tabela.size(), t.linhas.size());
        // Expected result for an unknown code, e.g. 0 for TpEmis, whose first row is "1".
        const int32_t primeiro = t.linhas.front().second;
        bool temVazio = false;
        for (size_t i = 0; i < t.linhas.size(); ++i) {
            const auto& [codigo, valor] = t.linhas[i];
            SCOPED_TRACE(rtl::ToUtf8(codigo));
            EXPECT_EQ(rtl::ToUtf8(t.tabela[i].code), rtl::ToUtf8(codigo));
            EXPECT_EQ(t.tabela[i].value, valor);
            bool ok = false;
            EXPECT_EQ(t.strTo(ok, codigo), valor);
            EXPECT_TRUE(ok);
            // Lower-case input must give the same ordinal; this only matters for codes with
            // letters, such as "2B" in ECFModRef.
            EXPECT_EQ(t.strTo(ok, rtl::LowerCase(codigo)), valor);
            EXPECT_TRUE(ok);
            // ToStr must return the exact code of the row, so lower-case input never comes back as
            // written.
            EXPECT_EQ(rtl::ToUtf8(t.toStr(valor)), rtl::ToUtf8(codigo));
            temVazio = temVazio || codigo.empty();
        }
        // ok starts true so the check below shows strTo cleared it.
        bool ok = true;
        // "X7" is in no table, so every table must answer with its first row's value.
        EXPECT_EQ(t.strTo(ok, u"X7"), primeiro);
        EXPECT_FALSE(ok);
        // Only a table with a row for the empty code knows it; the others give their first value.
        ok = !temVazio;
        // ok is preset to the opposite of the expected answer, so the check below only passes if
        // strTo wrote ok; the returned value is not checked.
        t.strTo(ok, u"");
        EXPECT_EQ(ok, temVazio);
        // 200 is beyond every ordinal in these tables, and each ToStr must give an empty code for
        // it.
        EXPECT_EQ(rtl::ToUtf8(t.toStr(200)), "");
    }
}

// Wraps the given ide text in NFe and infNFe with the given versao attribute, and closes with a
// total group holding vNF.
String documento(StringView versao, StringView ide) {
    String xml = u"<NFe><infNFe Id=\"NFe35240112345678000199650010000000771000012340\" versao=\"";
    xml.append(versao).append(u"\">");
    xml.append(ide);
    return xml + u"<total><ICMSTot><vNF>1.00</vNF></ICMSTot></total></infNFe></NFe>";
}

// nfe is declared before leitor, so it is built first and leitor{nfe} binds to a constructed
// object.
struct Leitura {
    TNFe nfe;
    TNFeR leitor{nfe};
    // The whole text goes into Leitor.Arquivo before LerXml parses it, and any exception from the
    // read propagates to the test.
    void Ler(const String& xml) {
        leitor.Leitor.Arquivo = xml;
        leitor.LerXml();
    }
};

// One ide holds both the old date tags and the dh tags, plus indicators, so the version alone
// decides which ones are read.
TEST(LerIde, VersionDecidesWhichDateAndIndicatorTagsAreRead) {
    const String ide =
        u"<ide><cUF>35</cUF><mod>65</mod><serie>2</serie><nNF>77</nNF>"
        u"<dEmi>2010-05-06</dEmi><dSaiEnt>2010-05-07</dSaiEnt><hSaiEnt>08:09:10</hSaiEnt>"
        u"<dhEmi>2024-01-15T10:20:30-03:00</dhEmi><dhSaiEnt>2024-01-16T11:00:00-03:00</dhSaiEnt>"
        u"<tpNF>1</tpNF><idDest>2</idDest><indFinal>1</indFinal><indPres>4</indPres>"
        u"<indIntermed>1</indIntermed></ide>";
    struct Caso {
        const char16_t* versao;
        bool datasComHora; // dhEmi/dhSaiEnt and the 3.00 indicators
        // Whether indIntermed is read from the document.
        bool intermediador;
    };
    // A stored 0 reads as 2.0.
    const Caso casos[] = {
        {u"2.00", false, false}, {u"0", false, false},  {u"3.00", true, false},
        {u"3.10", true, false},  {u"4.00", true, true},
    };
    // Each case reads into a fresh Leitura, so no value carries over between versions.
    for (const Caso& c : casos) {
        SCOPED_TRACE(rtl::ToUtf8(c.versao));
        Leitura l;
        // The document says 2; presetting doExterior shows that versions below 3.00 leave idDest
        // untouched.
        l.nfe.Ide.idDest = TDestinoOperacao::doExterior;
        l.Ler(documento(c.versao, ide));
        const TIde& lido = l.nfe.Ide;
        EXPECT_EQ(lido.serie, 2);
        EXPECT_EQ(lido.nNF, 77);
        EXPECT_EQ(lido.tpNF, TTipoNFe::tnSaida);
        if (c.datasComHora) {
            // From 3.00 on, dEmi and dSaiEnt hold date and time from dhEmi and dhSaiEnt, and
            // hSaiEnt stays 0.
            EXPECT_EQ(lido.dEmi, EncodeDate(2024, 1, 15) + EncodeTime(10, 20, 30, 0));
            EXPECT_EQ(lido.dSaiEnt, EncodeDate(2024, 1, 16) + EncodeTime(11, 0, 0, 0));
            EXPECT_EQ(lido.hSaiEnt, 0.0);
            EXPECT_EQ(lido.idDest, TDestinoOperacao::doInterestadual);
            EXPECT_EQ(lido.indFinal, TConsumidorFinal::cfConsumidorFinal);
            EXPECT_EQ(lido.indPres, TPresencaComprador::pcEntregaDomicilio);
        } else {
            // Below 3.00, the dates come without time and hSaiEnt holds the time from its own tag.
            EXPECT_EQ(lido.dEmi, EncodeDate(2010, 5, 6));
            EXPECT_EQ(lido.dSaiEnt, EncodeDate(2010, 5, 7));
            EXPECT_EQ(lido.hSaiEnt, EncodeTime(8, 9, 10, 0));
            EXPECT_EQ(lido.idDest, TDestinoOperacao::doExterior);
            // The document holds 1 and 4 for indFinal and indPres, but below 3.00 these values are
            // expected instead.
            EXPECT_EQ(lido.indFinal, TConsumidorFinal::cfNao);
            EXPECT_EQ(lido.indPres, TPresencaComprador::pcNao);
        }
        // Only 4.00 reads indIntermed; the others expect iiSemOperacao, the ordinal 0 of the
        // empty-code row in the IndIntermed table.
        EXPECT_EQ(lido.indIntermed,
                  c.intermediador ? TindIntermed::iiOperacaoComIntermediador : TindIntermed::iiSemOperacao);
    }
}

TEST(LerIde, CNFZeroOrMissingBecomesMinusTwo) {
    // Leading zeros are dropped, missing, empty, zero and non-numeric values all give -2, and "-7"
    // gives 7 without its sign.
    const std::pair<String, int32_t> casos[] = {
        {u"<cNF>00001234</cNF>", 1234}, {u"", -2},
        {u"<cNF></cNF>", -2},           {u"<cNF>0000</cNF>", -2},
        {u"<cNF>abc</cNF>", -2},        {u"<cNF>-7</cNF>", 7},
    };
    for (const auto& [tag, esperado] : casos) {
        SCOPED_TRACE(rtl::ToUtf8(tag));
        Leitura l;
        // Each case wraps the cNF tag alone in ide under version 4.00.
        l.Ler(documento(u"4.00", u"<ide>" + tag + u"</ide>"));
        EXPECT_EQ(l.nfe.Ide.cNF, esperado);
    }
}

TEST(LerIde, MissingAndUnknownCodesTakeTheTablesValues) {
    Leitura l;
    // These presets show that a present ide overwrites tpAmb, verProc and modelo even when their
    // tags are missing.
    l.nfe.Ide.tpAmb = TTipoAmbiente::taHomologacao;
    l.nfe.Ide.verProc = u"UtilitarioXML";
    l.nfe.Ide.modelo = 55;
    l.Ler(documento(u"4.00", u"<ide><tpNF>7</tpNF><tpEmis>9</tpEmis><finNFe>4</finNFe><procEmi>3</procEmi>"
                             u"<tpImp>5</tpImp><natOp>VENDA &amp; TROCA</natOp><xJust>x</xJust></ide>"));
    const TIde& ide = l.nfe.Ide;
    // No indPag tag gives ipNenhum, the ordinal of the empty-code row in Indpag.
    EXPECT_EQ(ide.indPag, TIndicadorPagamento::ipNenhum);
    // Missing tpAmb and idDest take the first row of their tables.
    EXPECT_EQ(ide.tpAmb, TTipoAmbiente::taProducao);
    EXPECT_EQ(ide.indIntermed, TindIntermed::iiSemOperacao);
    EXPECT_EQ(ide.idDest, TDestinoOperacao::doInterna);
    EXPECT_EQ(ide.tpNF, TTipoNFe::tnEntrada); // 7 is no code of the table
    // The codes 9, 4, 3 and 5 give the last rows of TpEmis, FinNFe, procEmi and TpImp.
    EXPECT_EQ(ide.tpEmis, TTipoEmissao::teOffLine);
    EXPECT_EQ(ide.finNFe, TFinalidadeNFe::fnDevolucao);
    EXPECT_EQ(ide.procEmi, TProcessoEmissao::peContribuinteAplicativoFisco);
    EXPECT_EQ(ide.tpImp, TTipoImpressao::tiMsgEletronica);
    // modelo falls to 0 even though it was 55 before the read, because the document has no mod.
    EXPECT_EQ(ide.modelo, 0);
    EXPECT_TRUE(ide.verProc.empty());
    // natOp has its entity turned back into "&".
    EXPECT_EQ(rtl::ToUtf8(ide.natOp), "VENDA & TROCA");
    EXPECT_EQ(rtl::ToUtf8(ide.xJust), "x");
}

// With no ide tag at all, nothing set beforehand is changed, not even the NFref list.
TEST(LerIde, AbsentIdeLeavesTheGroupAndItsListAlone) {
    Leitura l;
    l.nfe.Ide.nNF = 5;
    l.nfe.Ide.tpAmb = TTipoAmbiente::taHomologacao;
    // New appends an item and returns it, so refNFe is set on the list's only element.
    l.nfe.Ide.NFref.New().refNFe = u"chave";
    l.Ler(documento(u"4.00", u""));
    EXPECT_EQ(l.nfe.Ide.nNF, 5);
    EXPECT_EQ(l.nfe.Ide.tpAmb, TTipoAmbiente::taHomologacao);
    ASSERT_EQ(l.nfe.Ide.NFref.Count(), 1);
    EXPECT_EQ(rtl::ToUtf8(l.nfe.Ide.NFref.Items(0).refNFe), "chave");
}

// Any ide tag clears the NFref list, even when the document lists no references.
TEST(LerIde, IdeWithoutNFrefEmptiesTheList) {
    Leitura l;
    l.nfe.Ide.NFref.New();
    l.Ler(documento(u"4.00", u"<ide><nNF>1</nNF></ide>"));
    EXPECT_EQ(l.nfe.Ide.NFref.Count(), 0);
}

TEST(LerIde, NFrefItemsInDocumentOrder) {
    const String ide =
        u"<ide><mod>55</mod><nNF>9</nNF>"
        u"<NFref><refNFe>35240112345678000199550010000000011000000010</refNFe></NFref>"
        u"<NFref><refNF><cUF>35</cUF><AAMM>2401</AAMM><CNPJ>12345678000199</CNPJ><mod>01</mod>"
        u"<serie>3</serie><nNF>44</nNF></refNF></NFref>"
        u"<NFref><refNFP><cUF>41</cUF><AAMM>2312</AAMM><CNPJ></CNPJ><CPF>12345678909</CPF><IE>ISENTO</IE>"
        u"<mod>04</mod><serie>0</serie><nNF>12</nNF></refNFP></NFref>"
        u"<NFref><refECF><mod>2d</mod><nECF>7</nECF><nCOO>123456</nCOO></refECF></NFref>"
        u"<NFref><refCTe>35240112345678000199570010000000011000000010</refCTe></NFref>"
        u"<NFref><refNFP><cUF>41</cUF><IE>1</IE></refNFP></NFref>"
        u"</ide>";
    Leitura l;
    l.Ler(documento(u"4.00", ide));
    const TNFrefCollection& lista = l.nfe.Ide.NFref;
    // ASSERT guards the Items calls below.
    ASSERT_EQ(lista.Count(), 6);
    // modelo comes from ide's own mod, not from the mod tags inside the refNF and refNFP groups
    // that follow.
    EXPECT_EQ(l.nfe.Ide.modelo, 55);

    // An item with only refNFe leaves every sub-group at its empty values.
    const TNFrefCollectionItem& nfe = lista.Items(0);
    EXPECT_EQ(rtl::ToUtf8(nfe.refNFe), "35240112345678000199550010000000011000000010");
    EXPECT_EQ(nfe.RefNF.cUF, 0);
    EXPECT_TRUE(nfe.RefNFP.modelo.empty());
    EXPECT_EQ(nfe.RefECF.modelo, TECFModRef::ECFModRefVazio);
    EXPECT_TRUE(nfe.RefECF.nECF.empty());

    const TRefNF& nf = lista.Items(1).RefNF;
    EXPECT_EQ(nf.cUF, 35);
    EXPECT_EQ(rtl::ToUtf8(nf.AAMM), "2401");
    EXPECT_EQ(rtl::ToUtf8(nf.CNPJ), "12345678000199");
    // The text "01" is read as the number 1.
    EXPECT_EQ(nf.modelo, 1);
    EXPECT_EQ(nf.serie, 3);
    EXPECT_EQ(nf.nNF, 44);
    // "01" is no ECF model code.
    EXPECT_EQ(lista.Items(1).RefECF.modelo, TECFModRef::ECFModRefVazio);
    // Each sub-group's fields are read only when its own tag is there, though the tags lie in the same NFref.
    EXPECT_EQ(lista.Items(1).RefNFP.cUF, 0);
    EXPECT_TRUE(lista.Items(1).RefNFP.AAMM.empty());
    EXPECT_EQ(lista.Items(1).RefNFP.nNF, 0);
    EXPECT_EQ(lista.Items(2).RefNF.cUF, 0);
    EXPECT_TRUE(lista.Items(2).RefNF.AAMM.empty());
    EXPECT_EQ(lista.Items(2).RefNF.nNF, 0);

    // The CNPJ tag is empty and the CPF tag gives the text that goes into CNPJCPF.
    const TRefNFP& nfp = lista.Items(2).RefNFP;
    EXPECT_EQ(nfp.cUF, 41);
    EXPECT_EQ(rtl::ToUtf8(nfp.CNPJCPF), "12345678909");
    EXPECT_EQ(rtl::ToUtf8(nfp.IE), "ISENTO");
    // "04" is stored as the text "4", so the model passes through a number and loses its leading
    // zero.
    EXPECT_EQ(rtl::ToUtf8(nfp.modelo), "4");
    EXPECT_EQ(nfp.nNF, 12);

    const TRefECF& ecf = lista.Items(3).RefECF;
    // The lower-case "2d" still matches ECFModRef2D.
    EXPECT_EQ(ecf.modelo, TECFModRef::ECFModRef2D);
    EXPECT_EQ(rtl::ToUtf8(ecf.nECF), "7");
    EXPECT_EQ(rtl::ToUtf8(ecf.nCOO), "123456");

    EXPECT_EQ(rtl::ToUtf8(lista.Items(4).refCTe), "35240112345678000199570010000000011000000010");
    // A refNFP without mod stores the text "0".
    EXPECT_EQ(rtl::ToUtf8(lista.Items(5).RefNFP.modelo), "0");
}

TEST(LerIde, IdeWithoutItsOwnModTakesTheFirstModOfAnNFref) {
    Leitura l;
    // ide has no mod of its own; the refNF mod "01" gives modelo 1.
    l.Ler(documento(u"4.00", u"<ide><nNF>1</nNF><NFref><refNF><mod>01</mod></refNF></NFref></ide>"));
    EXPECT_EQ(l.nfe.Ide.modelo, 1);
}

// Month 13 makes the date conversion throw; cUF, read before that tag, is set, and tpNF, which
// comes after it, keeps its preset tnSaida.
TEST(LerIde, BadDateStopsTheReadAtThatTag) {
    Leitura l;
    l.nfe.Ide.tpNF = TTipoNFe::tnSaida;
    EXPECT_THROW_MSG(
        l.Ler(
            documento(u"4.00", u"<ide><cUF>35</cUF><dhEmi>2024-13-01T10:00:00</dhEmi><tpNF>0</tpNF></ide>")),
        rtl::EConvertError, u"Invalid argument to date encode");
    EXPECT_EQ(l.nfe.Ide.cUF, 35);
    EXPECT_EQ(l.nfe.Ide.tpNF, TTipoNFe::tnSaida);
}

TEST(LerIde, EveryTagIntoItsField) {
    Leitura l;
    l.Ler(documento(
        u"4.00", u"<ide><cUF>35</cUF><cNF>12345678</cNF><natOp>Venda &lt;a&gt;</natOp><indPag>2</indPag>"
                 u"<mod>65</mod><serie>7</serie><nNF>4321</nNF><dhEmi>2024-02-03T04:05:06-03:00</dhEmi>"
                 u"<dhSaiEnt>2024-03-04T05:06:07-03:00</dhSaiEnt><tpNF>1</tpNF><idDest>3</idDest>"
                 u"<cMunFG>3550308</cMunFG><tpImp>4</tpImp><tpEmis>9</tpEmis><cDV>8</cDV><tpAmb>2</tpAmb>"
                 u"<finNFe>3</finNFe><indFinal>1</indFinal><indPres>9</indPres><indIntermed>0</indIntermed>"
                 u"<procEmi>2</procEmi><verProc>Versao 1.2</verProc>"
                 u"<dhCont>2024-04-05T06:07:08-03:00</dhCont><xJust>Falha &amp; queda</xJust></ide>"));
    const TIde& ide = l.nfe.Ide;
    EXPECT_EQ(ide.cUF, 35);
    EXPECT_EQ(ide.cNF, 12345678);
    EXPECT_EQ(rtl::ToUtf8(ide.natOp), "Venda <a>");
    EXPECT_EQ(ide.indPag, TIndicadorPagamento::ipOutras);
    EXPECT_EQ(ide.modelo, 65);
    EXPECT_EQ(ide.serie, 7);
    EXPECT_EQ(ide.nNF, 4321);
    EXPECT_EQ(ide.dEmi, EncodeDate(2024, 2, 3) + EncodeTime(4, 5, 6, 0));
    EXPECT_EQ(ide.dSaiEnt, EncodeDate(2024, 3, 4) + EncodeTime(5, 6, 7, 0));
    // Under 4.00, hSaiEnt stays 0 because the time is part of dSaiEnt.
    EXPECT_EQ(ide.hSaiEnt, 0.0);
    EXPECT_EQ(ide.tpNF, TTipoNFe::tnSaida);
    // Code 3 is the third row of DestinoOperacao; code 4 in tpImp gives tiNFCe; code 9 in indPres
    // gives pcOutros, ordinal 6.
    EXPECT_EQ(ide.idDest, TDestinoOperacao::doExterior);
    EXPECT_EQ(ide.cMunFG, 3550308);
    EXPECT_EQ(ide.tpImp, TTipoImpressao::tiNFCe);
    EXPECT_EQ(ide.tpEmis, TTipoEmissao::teOffLine);
    EXPECT_EQ(ide.cDV, 8);
    EXPECT_EQ(ide.tpAmb, TTipoAmbiente::taHomologacao);
    EXPECT_EQ(ide.finNFe, TFinalidadeNFe::fnAjuste);
    EXPECT_EQ(ide.indFinal, TConsumidorFinal::cfConsumidorFinal);
    EXPECT_EQ(ide.indPres, TPresencaComprador::pcOutros);
    // Code "0" in indIntermed is ordinal 1, because the empty code holds ordinal 0.
    EXPECT_EQ(ide.indIntermed, TindIntermed::iiOperacaoSemIntermediador);
    EXPECT_EQ(ide.procEmi, TProcessoEmissao::peAvulsaContribuinte);
    EXPECT_EQ(rtl::ToUtf8(ide.verProc), "Versao 1.2");
    // The contingency time is kept with the time of day, as written.
    EXPECT_EQ(ide.dhCont, EncodeDate(2024, 4, 5) + EncodeTime(6, 7, 8, 0));
    EXPECT_EQ(rtl::ToUtf8(ide.xJust), "Falha & queda");
}

// The key, signature, CT-e, paper-invoice and producer texts are kept as written; the ECF numbers and the
// producer's CNPJ or CPF are text read with their entities turned back into characters.
TEST(LerIde, NFrefTextsKeepOrDecodeTheirEntitiesByField) {
    const String ide =
        u"<ide><nNF>9</nNF>"
        u"<NFref><refNFe>k&amp;1</refNFe><refNFeSig>s&amp;2</refNFeSig><refCTe>c&amp;3</refCTe>"
        u"<nECF>e&amp;4</nECF><nCOO>o&amp;5</nCOO></NFref>"
        u"<NFref><refNF><AAMM>a&amp;6</AAMM><CNPJ>j&amp;7</CNPJ></refNF></NFref>"
        u"<NFref><refNFP><AAMM>a&amp;8</AAMM><CNPJ>p&amp;9</CNPJ><IE>i&amp;10</IE><serie>11</serie>"
        u"</refNFP></NFref>"
        u"</ide>";
    Leitura l;
    l.Ler(documento(u"4.00", ide));
    const TNFrefCollection& lista = l.nfe.Ide.NFref;
    ASSERT_EQ(lista.Count(), 3);
    const TNFrefCollectionItem& primeiro = lista.Items(0);
    // refNFe, refNFeSig and refCTe keep "&amp;" untouched.
    EXPECT_EQ(rtl::ToUtf8(primeiro.refNFe), "k&amp;1");
    EXPECT_EQ(rtl::ToUtf8(primeiro.refNFeSig), "s&amp;2");
    EXPECT_EQ(rtl::ToUtf8(primeiro.refCTe), "c&amp;3");
    // nECF and nCOO sit directly in NFref here, outside any refECF, and are still read with the
    // entity decoded.
    EXPECT_EQ(rtl::ToUtf8(primeiro.RefECF.nECF), "e&4");
    EXPECT_EQ(rtl::ToUtf8(primeiro.RefECF.nCOO), "o&5");
    const TRefNF& nf = lista.Items(1).RefNF;
    // refNF texts stay as written.
    EXPECT_EQ(rtl::ToUtf8(nf.AAMM), "a&amp;6");
    EXPECT_EQ(rtl::ToUtf8(nf.CNPJ), "j&amp;7");
    const TRefNFP& nfp = lista.Items(2).RefNFP;
    EXPECT_EQ(rtl::ToUtf8(nfp.AAMM), "a&amp;8");
    // Only the CNPJ or CPF of refNFP is decoded; its AAMM and IE are kept as written.
    EXPECT_EQ(rtl::ToUtf8(nfp.CNPJCPF), "p&9");
    EXPECT_EQ(rtl::ToUtf8(nfp.IE), "i&amp;10");
    // serie is read as a number.
    EXPECT_EQ(nfp.serie, 11);
}

} // namespace
