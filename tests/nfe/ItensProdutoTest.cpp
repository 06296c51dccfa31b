// The product group of an item and its sub-groups, read from small documents.
#include "ItensTestDocumento.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace nfe;
using namespace itens_teste;

// Fills every plain tag of one product group. xProd carries an entity, and qTrib uses a comma as
// its decimal mark, so both conversions are exercised in a single read.
constexpr char kProdCompleto[] =
    "<prod><cProd>A-1</cProd><cEAN>7890000000017</cEAN><cBarra>B1</cBarra><xProd>Caf&amp;e</xProd>"
    "<NCM>09012100</NCM><CEST>0300100</CEST><indEscala>N</indEscala><CNPJFab>11222333000181</CNPJFab>"
    "<cBenef>SP123</cBenef><EXTIPI>01</EXTIPI><CFOP>5102</CFOP><uCom>UN</uCom><qCom>2.5000</qCom>"
    "<vUnCom>1.2345678901</vUnCom><vProd>3.09</vProd><cEANTrib>7890000000024</cEANTrib>"
    "<cBarraTrib>B2</cBarraTrib><uTrib>KG</uTrib><qTrib>1,5</qTrib><vUnTrib>2.06</vUnTrib>"
    "<vFrete>0.11</vFrete><vSeg>0.12</vSeg><vDesc>0.13</vDesc><vOutro>0.14</vOutro><indTot>1</indTot>"
    "<xPed>PED-9</xPed><nItemPed>7</nItemPed><nRECOPI>R1</nRECOPI><nFCI>F1</nFCI></prod>";

// Each text tag lands in the field of the same name. Quantities and money are held scaled to four
// decimal places, so 2.5000 reads as 25000 and 3.09 as 30900.
TEST(ItensProduto, EveryTagIntoItsField) {
    const auto l = LerItem(kProdCompleto);
    const TProd& p = l.Item(0).Prod;
    // Pointers to p's fields let one loop check every text value. The trace names the expected
    // text, so a failure shows which field went wrong.
    const std::vector<std::pair<const String*, const char*>> textos = {
        {&p.cProd, "A-1"},
        {&p.cEAN, "7890000000017"},
        {&p.cBarra, "B1"},
        {&p.xProd, "Caf&e"},
        {&p.NCM, "09012100"},
        {&p.CEST, "0300100"},
        {&p.CNPJFab, "11222333000181"},
        {&p.cBenef, "SP123"},
        {&p.EXTIPI, "01"},
        {&p.CFOP, "5102"},
        {&p.uCom, "UN"},
        {&p.cEANTrib, "7890000000024"},
        {&p.cBarraTrib, "B2"},
        {&p.uTrib, "KG"},
        {&p.xPed, "PED-9"},
        {&p.nItemPed, "7"},
        {&p.nRECOPI, "R1"},
        {&p.nFCI, "F1"},
    };
    for (const auto& [campo, esperado] : textos) {
        SCOPED_TRACE(esperado);
        EXPECT_EQ(U8(*campo), esperado);
    }
    EXPECT_EQ(p.nItem, 1);
    // The letter N maps to the not-relevant value.
    EXPECT_EQ(p.indEscala, TIndEscala::ieNaoRelevante);
    EXPECT_EQ(p.qCom, Valor(25000));
    // vUnCom and vUnTrib are doubles, so the ten-decimal unit price keeps all its digits instead
    // of being cut to the four-place scale.
    EXPECT_DOUBLE_EQ(p.vUnCom, 1.2345678901);
    EXPECT_EQ(p.vProd, Valor(30900));
    // qTrib was written as 1,5. The comma is taken as the decimal mark, which gives 15000.
    EXPECT_EQ(p.qTrib, Valor(15000));
    EXPECT_DOUBLE_EQ(p.vUnTrib, 2.06);
    EXPECT_EQ(p.vFrete, Valor(1100));
    EXPECT_EQ(p.vSeg, Valor(1200));
    EXPECT_EQ(p.vDesc, Valor(1300));
    EXPECT_EQ(p.vOutro, Valor(1400));
    // indTot 1 gives the value that adds the item to the invoice total.
    EXPECT_EQ(p.IndTot, TIndicadorTotal::itSomaTotalNFe);
}

// CFOP is copied with its character reference untouched. xProd in the same item has the &#x31;
// reference turned back into the digit 1.
TEST(ItensProduto, CfopKeepsEntitiesAsWritten) {
    const auto l = LerItem("<prod><CFOP>5&#x31;02</CFOP><xProd>5&#x31;02</xProd></prod>");
    EXPECT_EQ(U8(l.Item(0).Prod.CFOP), "5&#x31;02");
    EXPECT_EQ(U8(l.Item(0).Prod.xProd), "5102");
}

// The tag's text is read as a number before the comparison with one. So 1.00 and 1,0 both count,
// while 0, 2 or a missing tag give the value that does not add to the total.
TEST(ItensProduto, IndTotOnlyTheNumberOneAddsToTheTotal) {
    struct Caso {
        const char* nome;
        const char* prod;
        TIndicadorTotal esperado;
    };
    const Caso casos[] = {
        {"1", "<prod><indTot>1</indTot></prod>", TIndicadorTotal::itSomaTotalNFe},
        {"1.00", "<prod><indTot>1.00</indTot></prod>", TIndicadorTotal::itSomaTotalNFe},
        {"1,0", "<prod><indTot>1,0</indTot></prod>", TIndicadorTotal::itSomaTotalNFe},
        {"0", "<prod><indTot>0</indTot></prod>", TIndicadorTotal::itNaoSomaTotalNFe},
        {"2", "<prod><indTot>2</indTot></prod>", TIndicadorTotal::itNaoSomaTotalNFe},
        {"missing", "<prod><cProd>1</cProd></prod>", TIndicadorTotal::itNaoSomaTotalNFe},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(LerItem(c.prod).Item(0).Prod.IndTot, c.esperado);
    }
}

// indEscala and cBenef are read only under version 4.00. Under 3.10 both keep their defaults even
// when they are written.
TEST(ItensProduto, LayoutFourTagsOnlyFromVersionFour) {
    struct Caso {
        const char* nome;
        const char* versao;
        const char* prod;
        TIndEscala indEscala;
        const char* cBenef;
    };
    // A lower-case s still counts as relevant. Q matches no letter and takes the fallback that the
    // existing comment below describes.
    const Caso casos[] = {
        {"3.10 ignores them", "3.10", "<prod><indEscala>S</indEscala><cBenef>X</cBenef></prod>",
         TIndEscala::ieNenhum, ""},
        {"4.00 missing", "4.00", "<prod><cProd>1</cProd></prod>", TIndEscala::ieNenhum, ""},
        {"4.00 lower-case s", "4.00", "<prod><indEscala>s</indEscala><cBenef>X</cBenef></prod>",
         TIndEscala::ieRelevante, "X"},
        // An unknown letter falls back to the table's first row.
        {"4.00 unknown letter", "4.00", "<prod><indEscala>Q</indEscala></prod>", TIndEscala::ieRelevante, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The version is passed in LerItem's options, so each case builds a document with its own
        // versao attribute.
        const auto l = LerItem(c.prod, {.versao = c.versao});
        EXPECT_EQ(l.Item(0).Prod.indEscala, c.indEscala);
        EXPECT_EQ(U8(l.Item(0).Prod.cBenef), c.cBenef);
    }
}

// Repeated NVE tags become list entries in the order they are written.
TEST(ItensProduto, NveList) {
    const auto l = LerItem("<prod><cProd>1</cProd><NVE>AA0001</NVE><NVE>BB0002</NVE></prod>");
    const TProd& p = l.Item(0).Prod;
    ASSERT_EQ(p.NVE.Count(), 2);
    EXPECT_EQ(U8(p.NVE.Items(0).NVE), "AA0001");
    EXPECT_EQ(U8(p.NVE.Items(1).NVE), "BB0002");
}

// The first DI has every tag and two additions. The second has only a few tags, so the defaults
// for missing codes and an empty addition list can be checked.
TEST(ItensProduto, ImportDeclarationsWithTheirAdditions) {
    const auto l = LerItem(
        "<prod><cProd>1</cProd>"
        "<DI><nDI>DI-1</nDI><dDI>2020-01-15</dDI><xLocDesemb>Santos</xLocDesemb><UFDesemb>SP</UFDesemb>"
        "<dDesemb>2020-01-20</dDesemb><tpViaTransp>07</tpViaTransp><vAFRMM>12.34</vAFRMM>"
        "<tpIntermedio>2</tpIntermedio><CNPJ></CNPJ><CPF>12345678909</CPF><UFTerceiro>RJ</UFTerceiro>"
        "<cExportador>EXP</cExportador>"
        "<adi><nAdicao>1</nAdicao><nSeqAdic>1</nSeqAdic><cFabricante>FAB1</cFabricante><vDescDI>1.50</"
        "vDescDI>"
        "<nDraw>D1</nDraw></adi>"
        "<adi><nAdicao>1</nAdicao><nSeqAdic>2</nSeqAdic><cFabricante>FAB2</cFabricante></adi></DI>"
        "<DI><nDI>DI-2</nDI><dDI>2020-02-01</dDI><dDesemb>2020-02-02</dDesemb><CNPJ>11222333000181</CNPJ>"
        "</DI></prod>");
    const TProd& p = l.Item(0).Prod;
    ASSERT_EQ(p.DI.Count(), 2);
    const TDICollectionItem& di = p.DI.Items(0);
    EXPECT_EQ(U8(di.nDi), "DI-1");
    // The date text in yyyy-mm-dd form becomes a date value, compared here with EncodeDate for the
    // same day.
    EXPECT_DOUBLE_EQ(di.dDi, rtl::EncodeDate(2020, 1, 15));
    EXPECT_EQ(U8(di.xLocDesemb), "Santos");
    EXPECT_EQ(U8(di.UFDesemb), "SP");
    EXPECT_DOUBLE_EQ(di.dDesemb, rtl::EncodeDate(2020, 1, 20));
    EXPECT_EQ(di.tpViaTransp, TTipoViaTransp::tvRodoviaria); // 07 is looked up as 7
    // 12.34 scaled by four places gives 123400.
    EXPECT_EQ(di.vAFRMM, Valor(123400));
    // tpIntermedio 2 maps to the account-and-order value.
    EXPECT_EQ(di.tpIntermedio, TTipoIntermedio::tiContaOrdem);
    // CNPJ is written empty and CPF holds the number, so the CNPJ field ends up holding the CPF
    // text.
    EXPECT_EQ(U8(di.CNPJ), "12345678909");
    EXPECT_EQ(U8(di.UFTerceiro), "RJ");
    EXPECT_EQ(U8(di.cExportador), "EXP");
    ASSERT_EQ(di.adi.Count(), 2);
    EXPECT_EQ(di.adi.Items(0).nAdicao, 1);
    EXPECT_EQ(di.adi.Items(0).nSeqAdi, 1);
    EXPECT_EQ(U8(di.adi.Items(0).cFabricante), "FAB1");
    // 1.50 scaled gives 15000.
    EXPECT_EQ(di.adi.Items(0).vDescDI, Valor(15000));
    EXPECT_EQ(U8(di.adi.Items(0).nDraw), "D1");
    EXPECT_EQ(di.adi.Items(1).nSeqAdi, 2);
    // The second addition has no nDraw of its own, so the field stays empty rather than showing
    // the first addition's D1.
    EXPECT_EQ(U8(di.adi.Items(1).nDraw), "");

    const TDICollectionItem& di2 = p.DI.Items(1);
    EXPECT_EQ(U8(di2.nDi), "DI-2");
    EXPECT_EQ(U8(di2.CNPJ), "11222333000181");
    // Missing codes read as the number 0, which neither table holds.
    EXPECT_EQ(di2.tpViaTransp, TTipoViaTransp::tvMaritima);
    EXPECT_EQ(di2.tpIntermedio, TTipoIntermedio::tiContaPropria);
    // With no adi tags inside the second DI, its addition list stays empty.
    EXPECT_EQ(di2.adi.Count(), 0);
}

// A date with a one-digit month is refused with a conversion error, and that error ends the whole
// read instead of being skipped.
TEST(ItensProduto, ImportDeclarationWithBadDateStopsTheReading) {
    Leitura l;
    EXPECT_THROW(l.Ler(Documento(Det("1", "<prod><DI><nDI>1</nDI><dDI>2020-1-15</dDI></DI></prod>"))),
                 rtl::EConvertError);
}

// exportInd is optional. The second detExport lacks it, so its nRE and chNFe stay empty and
// qExport stays zero rather than repeating the first entry's values.
TEST(ItensProduto, ExportDetailWithAndWithoutExportInd) {
    const auto l = LerItem("<prod><cProd>1</cProd>"
                           "<detExport><nDraw>20200001</nDraw><exportInd><nRE>123456789012</nRE>"
                           "<chNFe>35200112345678000199550010000000011000000010</chNFe><qExport>3.5</qExport>"
                           "</exportInd></detExport>"
                           "<detExport><nDraw>20200002</nDraw></detExport></prod>");
    const TProd& p = l.Item(0).Prod;
    ASSERT_EQ(p.detExport.Count(), 2);
    EXPECT_EQ(U8(p.detExport.Items(0).nDraw), "20200001");
    EXPECT_EQ(U8(p.detExport.Items(0).nRE), "123456789012");
    EXPECT_EQ(U8(p.detExport.Items(0).chNFe), "35200112345678000199550010000000011000000010");
    // 3.5 scaled by four places is 35000.
    EXPECT_EQ(p.detExport.Items(0).qExport, Valor(35000));
    EXPECT_EQ(U8(p.detExport.Items(1).nDraw), "20200002");
    EXPECT_EQ(U8(p.detExport.Items(1).nRE), "");
    EXPECT_EQ(U8(p.detExport.Items(1).chNFe), "");
    EXPECT_EQ(p.detExport.Items(1).qExport, Valor(0));
}

// Batches, the medicine and the weapons are lists read from repeated elements, and each entry
// holds only its own tags.
TEST(ItensProduto, BatchesMedicinesAndWeapons) {
    const auto l = LerItem(
        "<prod><cProd>1</cProd>"
        "<rastro><nLote>L1</nLote><qLote>10.125</qLote><dFab>2021-03-01</dFab><dVal>2023-03-01</dVal>"
        "<cAgreg>AG</cAgreg></rastro><rastro><nLote>L2</nLote><dFab>2021-04-01</dFab><dVal>2023-04-01</dVal>"
        "</rastro>"
        "<med><cProdANVISA>1234567890123</cProdANVISA><xMotivoIsencao>Isento</xMotivoIsencao>"
        "<vPMC>45.90</vPMC></med>"
        "<arma><tpArma>1</tpArma><nSerie>S1</nSerie><nCano>C1</nCano><descr>Rifle</descr></arma>"
        "<arma><tpArma>0</tpArma><nSerie>S2</nSerie></arma></prod>");
    const TProd& p = l.Item(0).Prod;
    ASSERT_EQ(p.rastro.Count(), 2);
    EXPECT_EQ(U8(p.rastro.Items(0).nLote), "L1");
    // qLote 10.125 becomes 101250.
    EXPECT_EQ(p.rastro.Items(0).qLote, Valor(101250));
    EXPECT_DOUBLE_EQ(p.rastro.Items(0).dFab, rtl::EncodeDate(2021, 3, 1));
    EXPECT_DOUBLE_EQ(p.rastro.Items(0).dVal, rtl::EncodeDate(2023, 3, 1));
    EXPECT_EQ(U8(p.rastro.Items(0).cAgreg), "AG");
    EXPECT_EQ(U8(p.rastro.Items(1).nLote), "L2");

    ASSERT_EQ(p.med.Count(), 1);
    EXPECT_EQ(U8(p.med.Items(0).cProdANVISA), "1234567890123");
    EXPECT_EQ(U8(p.med.Items(0).xMotivoIsencao), "Isento");
    // vPMC 45.90 becomes 459000.
    EXPECT_EQ(p.med.Items(0).vPMC, Valor(459000));
    // The medicine's batch tags are the first ones of the med element: none here.
    EXPECT_EQ(U8(p.med.Items(0).nLote), "");
    // With no dVal tag, the date stays at zero.
    EXPECT_DOUBLE_EQ(p.med.Items(0).dVal, 0);

    ASSERT_EQ(p.arma.Count(), 2);
    // tpArma 1 maps to restricted use, and 0 maps to permitted use.
    EXPECT_EQ(p.arma.Items(0).tpArma, TTipoArma::taUsoRestrito);
    EXPECT_EQ(U8(p.arma.Items(0).nSerie), "S1");
    EXPECT_EQ(U8(p.arma.Items(0).nCano), "C1");
    EXPECT_EQ(U8(p.arma.Items(0).descr), "Rifle");
    EXPECT_EQ(p.arma.Items(1).tpArma, TTipoArma::taUsoPermitido);
}

TEST(ItensProduto, MedicineWithItsOwnBatch) {
    const auto l = LerItem("<prod><cProd>1</cProd><med><nLote>M1</nLote><qLote>2.000</qLote>"
                           "<dFab>2022-01-10</dFab><dVal>2024-01-10</dVal><vPMC>9.99</vPMC></med></prod>");
    const TmedCollectionItem& m = l.Item(0).Prod.med.Items(0);
    EXPECT_EQ(U8(m.nLote), "M1");
    EXPECT_EQ(m.qLote, Valor(20000));
    EXPECT_DOUBLE_EQ(m.dFab, rtl::EncodeDate(2022, 1, 10));
    EXPECT_DOUBLE_EQ(m.dVal, rtl::EncodeDate(2024, 1, 10));
}

// Every vehicle tag is read. Most stay text as written, while anoMod, anoFab, tpVeic, espVeic,
// lota and tpRest are turned into integers.
TEST(ItensProduto, Vehicle) {
    const auto l = LerItem(
        "<prod><cProd>1</cProd><veicProd><tpOp>2</tpOp><chassi>9BWZZZ377VT004251</chassi><cCor>01</cCor>"
        "<xCor>Branco</xCor><pot>100</pot><cilin>1600</cilin><pesoL>1000</pesoL><pesoB>1100</pesoB>"
        "<nSerie>NS</nSerie><tpComb>16</tpComb><nMotor>M123</nMotor><CMT>1500</CMT><dist>2500</dist>"
        "<anoMod>2020</anoMod><anoFab>2019</anoFab><tpPint>M</tpPint><tpVeic>06</tpVeic><espVeic>1</espVeic>"
        "<VIN>N</VIN><condVeic>3</condVeic><cMod>123456</cMod><cCorDENATRAN>02</cCorDENATRAN><lota>5</lota>"
        "<tpRest>0</tpRest></veicProd></prod>");
    const TveicProd& v = l.Item(0).Prod.veicProd;
    // tpOp 2 maps to direct billing.
    EXPECT_EQ(v.tpOP, TTipoOperacao::toFaturamentoDireto);
    const std::vector<std::pair<const String*, const char*>> textos = {
        {&v.chassi, "9BWZZZ377VT004251"},
        {&v.cCor, "01"},
        {&v.xCor, "Branco"},
        {&v.pot, "100"},
        {&v.Cilin, "1600"},
        {&v.pesoL, "1000"},
        {&v.pesoB, "1100"},
        {&v.nSerie, "NS"},
        {&v.tpComb, "16"},
        {&v.nMotor, "M123"},
        {&v.CMT, "1500"},
        {&v.dist, "2500"},
        {&v.tpPint, "M"},
        {&v.VIN, "N"},
        {&v.cMod, "123456"},
        {&v.cCorDENATRAN, "02"},
    };
    // The loop prints the expected text as its trace, so a field that took a neighbour's tag is
    // easy to spot.
    for (const auto& [campo, esperado] : textos) {
        SCOPED_TRACE(esperado);
        EXPECT_EQ(U8(*campo), esperado);
    }
    EXPECT_EQ(v.anoMod, 2020);
    EXPECT_EQ(v.anoFab, 2019);
    // tpVeic written as 06 is read as the integer 6.
    EXPECT_EQ(v.tpVeic, 6);
    EXPECT_EQ(v.espVeic, 1);
    // condVeic 3 maps to semi-finished.
    EXPECT_EQ(v.condVeic, TCondicaoVeiculo::cvSemiAcabado);
    EXPECT_EQ(v.lota, 5);
    EXPECT_EQ(v.tpRest, 0);
}

// Without a veicProd group, or with one that lacks tpOp, tpOP and condVeic keep their defaults:
// dealer sale and finished.
TEST(ItensProduto, VehicleDefaults) {
    struct Caso {
        const char* nome;
        const char* prod;
    };
    const Caso casos[] = {
        {"no veicProd", "<prod><cProd>1</cProd></prod>"},
        {"veicProd without tpOp", "<prod><veicProd><chassi>X</chassi></veicProd></prod>"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto l = LerItem(c.prod);
        EXPECT_EQ(l.Item(0).Prod.veicProd.tpOP, TTipoOperacao::toVendaConcessionaria);
        EXPECT_EQ(l.Item(0).Prod.veicProd.condVeic, TCondicaoVeiculo::cvAcabado);
    }
}

// A full fuel group: cProdANP read as an integer, percentages and values scaled, CODIF kept as
// written, nested CIDE and encerrante groups, and two origComb entries.
TEST(ItensProduto, FuelWithOriginsAndItsGroups) {
    const auto l =
        LerItem("<prod><cProd>1</cProd><comb><cProdANP>210203001</cProdANP><descANP>GLP</descANP>"
                "<pGLP>50.1234</pGLP><pGNn>10</pGNn><pGNi>5</pGNi><vPart>2.50</vPart><pMixGN>1.5</pMixGN>"
                "<CODIF>C&amp;1</CODIF><qTemp>100.1</qTemp><UFCons>SP</UFCons>"
                "<CIDE><qBCProd>10.5</qBCProd><vAliqProd>0.1</vAliqProd><vCIDE>1.05</vCIDE></CIDE>"
                "<encerrante><nBico>1</nBico><nBomba>2</nBomba><nTanque>3</nTanque><vEncIni>100.123</vEncIni>"
                "<vEncFin>150.456</vEncFin></encerrante><pBio>12</pBio>"
                "<origComb><indImport>0</indImport><cUFOrig>35</cUFOrig><pOrig>60</pOrig></origComb>"
                "<origComb><indImport>1</indImport><cUFOrig>41</cUFOrig><pOrig>40</pOrig></origComb>"
                "</comb></prod>");
    const TComb& c = l.Item(0).Prod.comb;
    EXPECT_EQ(c.cProdANP, 210203001);
    EXPECT_EQ(U8(c.descANP), "GLP");
    // pGLP 50.1234 becomes 501234, using all four places of the scale.
    EXPECT_EQ(c.pGLP, Valor(501234));
    EXPECT_EQ(c.pGNn, Valor(100000));
    EXPECT_EQ(c.pGNi, Valor(50000));
    EXPECT_EQ(c.vPart, Valor(25000));
    EXPECT_EQ(c.pMixGN, Valor(15000));
    EXPECT_EQ(U8(c.CODIF), "C&amp;1"); // read as written
    // qTemp 100.1 becomes 1001000.
    EXPECT_EQ(c.qTemp, Valor(1001000));
    EXPECT_EQ(U8(c.UFcons), "SP");
    EXPECT_EQ(c.pBio, Valor(120000));
    EXPECT_EQ(c.CIDE.qBCProd, Valor(105000));
    EXPECT_EQ(c.CIDE.vAliqProd, Valor(1000));
    EXPECT_EQ(c.CIDE.vCIDE, Valor(10500));
    // The pump, nozzle and tank numbers are read as integers, while the meter readings are scaled
    // like other values.
    EXPECT_EQ(c.encerrante.nBico, 1);
    EXPECT_EQ(c.encerrante.nBomba, 2);
    EXPECT_EQ(c.encerrante.nTanque, 3);
    EXPECT_EQ(c.encerrante.vEncIni, Valor(1001230));
    EXPECT_EQ(c.encerrante.vEncFin, Valor(1504560));
    ASSERT_EQ(c.origComb.Count(), 2);
    // indImport 0 maps to national and 1 to imported; each origComb keeps its own state code and
    // share.
    EXPECT_EQ(c.origComb.Items(0).indImport, TindImport::iiNacional);
    EXPECT_EQ(c.origComb.Items(0).cUFOrig, 35);
    EXPECT_EQ(c.origComb.Items(0).pOrig, Valor(600000));
    EXPECT_EQ(c.origComb.Items(1).indImport, TindImport::iiImportado);
    EXPECT_EQ(c.origComb.Items(1).cUFOrig, 41);
    // Without its own group, ICMSCons takes the fuel group's UFCons.
    EXPECT_EQ(U8(c.ICMSCons.UFcons), "SP");
}

// Each ICMS subgroup of the fuel fills its own structure. Because ICMSCons has its own UFCons
// here, it reads MG from inside that group while the fuel group keeps PR.
TEST(ItensProduto, FuelIcmsGroups) {
    const auto l = LerItem("<prod><cProd>1</cProd><comb><cProdANP>1</cProdANP><UFCons>PR</UFCons>"
                           "<ICMSComb><vBCICMS>1.01</vBCICMS><vICMS>1.02</vICMS><vBCICMSST>1.03</vBCICMSST>"
                           "<vICMSST>1.04</vICMSST></ICMSComb>"
                           "<ICMSInter><vBCICMSSTDest>2.01</vBCICMSSTDest><vICMSSTDest>2.02</vICMSSTDest>"
                           "</ICMSInter>"
                           "<ICMSCons><vBCICMSSTCons>3.01</vBCICMSSTCons><vICMSSTCons>3.02</vICMSSTCons>"
                           "<UFCons>MG</UFCons></ICMSCons></comb></prod>");
    const TComb& c = l.Item(0).Prod.comb;
    EXPECT_EQ(c.ICMS.vBCICMS, Valor(10100));
    EXPECT_EQ(c.ICMS.vICMS, Valor(10200));
    EXPECT_EQ(c.ICMS.vBCICMSST, Valor(10300));
    EXPECT_EQ(c.ICMS.vICMSST, Valor(10400));
    EXPECT_EQ(c.ICMSInter.vBCICMSSTDest, Valor(20100));
    EXPECT_EQ(c.ICMSInter.vICMSSTDest, Valor(20200));
    EXPECT_EQ(c.ICMSCons.vBCICMSSTCons, Valor(30100));
    EXPECT_EQ(c.ICMSCons.vICMSSTCons, Valor(30200));
    // The fuel group's UFCons comes from the tag directly under comb, not from the one nested in
    // ICMSCons.
    EXPECT_EQ(U8(c.UFcons), "PR");
    EXPECT_EQ(U8(c.ICMSCons.UFcons), "MG");
}

// Every text tag of the product and its sub-groups but CFOP and CODIF turns its entities back into
// characters; each tag holds its own value, so a field that takes a neighbour's tag shows.
TEST(ItensProduto, EveryTextTagTurnsItsEntitiesBack) {
    using Grupo = documento_teste::GrupoDeTextos<TProd>;
    using Campo = Grupo::Campo;
// CAMPO pairs a tag name with a lambda that reaches the matching String in a product. This lets
// the table name fields deep inside lists, such as the first DI's first addition.
#define CAMPO(tag, expr)                                                                                     \
    Campo {                                                                                                  \
        tag, [](const TProd& p) -> const String& { return expr; }                                            \
    }
    // Each group gives the opening and closing wrap and the text fields inside it. Fields under a
    // list read its first entry, because each group's body produces a single entry. nDraw appears
    // both under adi and under detExport, and each is checked in its own group.
    const Grupo grupos[] = {
        {"<prod>",
         "</prod>",
         {CAMPO("cProd", p.cProd), CAMPO("cEAN", p.cEAN), CAMPO("cBarra", p.cBarra), CAMPO("xProd", p.xProd),
          CAMPO("NCM", p.NCM), CAMPO("CEST", p.CEST), CAMPO("CNPJFab", p.CNPJFab), CAMPO("cBenef", p.cBenef),
          CAMPO("EXTIPI", p.EXTIPI), CAMPO("uCom", p.uCom), CAMPO("cEANTrib", p.cEANTrib),
          CAMPO("cBarraTrib", p.cBarraTrib), CAMPO("uTrib", p.uTrib), CAMPO("xPed", p.xPed),
          CAMPO("nItemPed", p.nItemPed), CAMPO("nRECOPI", p.nRECOPI), CAMPO("nFCI", p.nFCI)}},
        {"<prod><DI>",
         "</DI></prod>",
         {CAMPO("nDI", p.DI.Items(0).nDi), CAMPO("xLocDesemb", p.DI.Items(0).xLocDesemb),
          CAMPO("UFDesemb", p.DI.Items(0).UFDesemb), CAMPO("CNPJ", p.DI.Items(0).CNPJ),
          CAMPO("UFTerceiro", p.DI.Items(0).UFTerceiro), CAMPO("cExportador", p.DI.Items(0).cExportador)}},
        {"<prod><DI><adi>",
         "</adi></DI></prod>",
         {CAMPO("cFabricante", p.DI.Items(0).adi.Items(0).cFabricante),
          CAMPO("nDraw", p.DI.Items(0).adi.Items(0).nDraw)}},
        {"<prod><detExport>", "</detExport></prod>", {CAMPO("nDraw", p.detExport.Items(0).nDraw)}},
        {"<prod><detExport><exportInd>",
         "</exportInd></detExport></prod>",
         {CAMPO("nRE", p.detExport.Items(0).nRE), CAMPO("chNFe", p.detExport.Items(0).chNFe)}},
        {"<prod><rastro>",
         "</rastro></prod>",
         {CAMPO("nLote", p.rastro.Items(0).nLote), CAMPO("cAgreg", p.rastro.Items(0).cAgreg)}},
        {"<prod><veicProd>",
         "</veicProd></prod>",
         {CAMPO("chassi", p.veicProd.chassi), CAMPO("cCor", p.veicProd.cCor), CAMPO("xCor", p.veicProd.xCor),
          CAMPO("pot", p.veicProd.pot), CAMPO("cilin", p.veicProd.Cilin), CAMPO("pesoL", p.veicProd.pesoL),
          CAMPO("pesoB", p.veicProd.pesoB), CAMPO("nSerie", p.veicProd.nSerie),
          CAMPO("tpComb", p.veicProd.tpComb), CAMPO("nMotor", p.veicProd.nMotor),
          CAMPO("CMT", p.veicProd.CMT), CAMPO("dist", p.veicProd.dist), CAMPO("tpPint", p.veicProd.tpPint),
          CAMPO("VIN", p.veicProd.VIN), CAMPO("cMod", p.veicProd.cMod),
          CAMPO("cCorDENATRAN", p.veicProd.cCorDENATRAN)}},
        {"<prod><med>",
         "</med></prod>",
         {CAMPO("cProdANVISA", p.med.Items(0).cProdANVISA),
          CAMPO("xMotivoIsencao", p.med.Items(0).xMotivoIsencao), CAMPO("nLote", p.med.Items(0).nLote)}},
        {"<prod><arma>",
         "</arma></prod>",
         {CAMPO("nSerie", p.arma.Items(0).nSerie), CAMPO("nCano", p.arma.Items(0).nCano),
          CAMPO("descr", p.arma.Items(0).descr)}},
        {"<prod><comb>",
         "</comb></prod>",
         {CAMPO("descANP", p.comb.descANP), CAMPO("UFCons", p.comb.UFcons)}},
    };
#undef CAMPO
    // Each group is read as a separate one-item document built from its body. Every field is
    // compared with the value Grupo::Esperado gives for it, and a mismatch prints the tag.
    for (const Grupo& g : grupos) {
        SCOPED_TRACE(g.abre);
        const auto l = LerItem(g.Corpo());
        for (const Campo& c : g.campos) {
            EXPECT_EQ(U8(c.campo(l.Item(0).Prod)), Grupo::Esperado(c)) << c.tag;
        }
    }
}

} // namespace
