// Totals, transport, billing and payment read from small documents.
#include "DocumentoTeste.h"
#include "ExpectThrowMsg.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace nfe;
using documento_teste::Ler;
using documento_teste::LerDocumento;
using documento_teste::U8;
using documento_teste::Valor;

constexpr char16_t kErroConversao[] =
    u"Could not convert variant of type (UnicodeString) into type (Integer)";

// Pairs an ICMSTot tag name with a pointer to the Currency member it should land in. One table can
// then both build the XML and check each field through `.*`, so every field is checked by the same
// code.
struct CampoValor {
    using Membro = Currency TICMSTot::*;
    const char* tag;
    Membro campo;
};

// Each tag gets its own amount (row n: n + n/100), so a field read from the wrong tag shows.
TEST(TotaisLeitura, IcmsTotEveryTagIntoItsField) {
    // The row order sets each tag's amount, so reordering rows changes the amounts but not what
    // the test proves. A new ICMSTot field needs only a new row here.
    const CampoValor campos[] = {
        {"vBC", &TICMSTot::vBC},
        {"vICMS", &TICMSTot::vICMS},
        {"vICMSDeson", &TICMSTot::vICMSDeson},
        {"vFCPUFDest", &TICMSTot::vFCPUFDest},
        {"vICMSUFDest", &TICMSTot::vICMSUFDest},
        {"vICMSUFRemet", &TICMSTot::vICMSUFRemet},
        {"vFCP", &TICMSTot::vFCP},
        {"vBCST", &TICMSTot::vBCST},
        {"vST", &TICMSTot::vST},
        {"vFCPST", &TICMSTot::vFCPST},
        {"vFCPSTRet", &TICMSTot::vFCPSTRet},
        {"qBCMono", &TICMSTot::qBCMono},
        {"vICMSMono", &TICMSTot::vICMSMono},
        {"qBCMonoReten", &TICMSTot::qBCMonoReten},
        {"vICMSMonoReten", &TICMSTot::vICMSMonoReten},
        {"qBCMonoRet", &TICMSTot::qBCMonoRet},
        {"vICMSMonoRet", &TICMSTot::vICMSMonoRet},
        {"vProd", &TICMSTot::vProd},
        {"vFrete", &TICMSTot::vFrete},
        {"vSeg", &TICMSTot::vSeg},
        {"vDesc", &TICMSTot::vDesc},
        {"vII", &TICMSTot::vII},
        {"vIPI", &TICMSTot::vIPI},
        {"vIPIDevol", &TICMSTot::vIPIDevol},
        {"vPIS", &TICMSTot::vPIS},
        {"vCOFINS", &TICMSTot::vCOFINS},
        {"vOutro", &TICMSTot::vOutro},
        {"vNF", &TICMSTot::vNF},
        {"vTotTrib", &TICMSTot::vTotTrib},
    };
    // The body is built by hand so every tag appears exactly once inside a single ICMSTot group
    // under total.
    std::string corpo = "<total><ICMSTot>";
    int n = 0;
    for (const CampoValor& c : campos) {
        ++n;
        // Row n is written as "n." plus n padded to two digits. For n=3 that is "3.03", and for
        // n=12 it is "12.12". Without the "0" pad, row 3 would read "3.3", which is 3.30, and the
        // expected value would no longer match.
        corpo += "<" + std::string(c.tag) + ">" + std::to_string(n) + "." + (n < 10 ? "0" : "") +
                 std::to_string(n) + "</" + c.tag + ">";
    }
    corpo += "</ICMSTot></total>";
    auto nfe = Ler(corpo);
    n = 0;
    for (const CampoValor& c : campos) {
        ++n;
        SCOPED_TRACE(c.tag);
        // `value` is the amount scaled by 10000. For row 3, 3.03 gives 3*10000 + 3*100 = 30300,
        // and for row 12, 12.12 gives 121200.
        EXPECT_EQ((nfe->Total.ICMSTot.*c.campo).value, n * 10000 + n * 100);
    }
}

// Shows that vNF accepts both a point and a comma-with-thousands-point form, giving 1234.56 as
// 12345600 either way. A missing or non-numeric vNF yields 0 rather than an error.
TEST(TotaisLeitura, InvoiceTotal) {
    struct Caso {
        const char* nome;
        const char* icmsTot;
        int64_t vNF;
    };
    // In the four-decimals case, 0.12346 becomes 1235 and not 1234, so the fifth decimal rounds
    // the fourth up when the value is stored.
    const Caso casos[] = {
        {"point", "<vNF>1234.56</vNF>", 12345600},
        {"comma with thousands point", "<vNF>1.234,56</vNF>", 12345600},
        {"missing", "<vProd>1.00</vProd>", 0},
        // Stored to four decimals, with no rounding to the two of the layout.
        {"four decimals", "<vNF>0.12346</vNF>", 1235},
        {"not a number", "<vNF>abc</vNF>", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto nfe = Ler(std::string("<total><ICMSTot>") + c.icmsTot + "</ICMSTot></total>");
        EXPECT_EQ(nfe->Total.ICMSTot.vNF.value, c.vNF);
    }
}

// Twenty digits exceed what Currency can hold. The read then raises EVariantOverflowError instead
// of giving 0, unlike the non-numeric "abc" case above.
TEST(TotaisLeitura, IcmsTotOutsideTheCurrencyRangeFails) {
    auto nfe = std::make_unique<TNFe>();
    EXPECT_THROW(LerDocumento(*nfe, "<total><ICMSTot><vNF>99999999999999999999</vNF></ICMSTot></total>"),
                 rtl::EVariantOverflowError);
}

// Each amount tag holds a plain integer k, which the test expects as Valor(k * 10000). cRegTrib is
// set to code 5 so that the regime field is also gated by version.
constexpr std::string_view kIssqn =
    "<total><ISSQNtot><vServ>1</vServ><vBC>2</vBC><vISS>3</vISS><vPIS>4</vPIS>"
    "<vCOFINS>5</vCOFINS><dCompet>2020-01-31</dCompet><vDeducao>6</vDeducao>"
    "<vOutro>7</vOutro><vDescIncond>8</vDescIncond><vDescCond>9</vDescCond>"
    "<vISSRet>10</vISSRet><cRegTrib>5</cRegTrib></ISSQNtot></total>";

// Before 3.00, only vServ, vBC, vISS, vPIS and vCOFINS are read. dCompet and the other amounts
// stay zero, and cRegTrib keeps the new-document default RTISSMicroempresaMunicipal. From 3.00 on,
// every field is read, and code 5 becomes RTISSMEI.
TEST(TotaisLeitura, IssqnTotVersionGate) {
    struct Caso {
        const char* versao;
        bool todos;
    };
    // A version of 0 reads as 2.00.
    for (const auto [versao, todos] :
         {Caso{"2.00", false}, Caso{"0", false}, Caso{"3.00", true}, Caso{"4.00", true}}) {
        // Ler takes the version as its second argument here. Elsewhere in this file it is called
        // without one.
        SCOPED_TRACE(versao);
        auto nfe = Ler(kIssqn, versao);
        const TISSQNtot& iss = nfe->Total.ISSQNtot;
        EXPECT_EQ(iss.vServ, Valor(10000));
        EXPECT_EQ(iss.vBC, Valor(20000));
        EXPECT_EQ(iss.vISS, Valor(30000));
        EXPECT_EQ(iss.vPIS, Valor(40000));
        EXPECT_EQ(iss.vCOFINS, Valor(50000));
        EXPECT_EQ(iss.dCompet, todos ? rtl::EncodeDate(2020, 1, 31) : 0.0);
        EXPECT_EQ(iss.vDeducao, Valor(todos ? 60000 : 0));
        EXPECT_EQ(iss.vOutro, Valor(todos ? 70000 : 0));
        EXPECT_EQ(iss.vDescIncond, Valor(todos ? 80000 : 0));
        EXPECT_EQ(iss.vDescCond, Valor(todos ? 90000 : 0));
        EXPECT_EQ(iss.vISSRet, Valor(todos ? 100000 : 0));
        EXPECT_EQ(iss.cRegTrib, todos ? TRegTribISSQN::RTISSMEI : TRegTribISSQN::RTISSMicroempresaMunicipal);
    }
}

// Code 0 maps to RTISSNenhum and code 6 to RTISSMEEPP. When the ISSQNtot group is absent, the
// field is not touched and keeps the TNFe default.
TEST(TotaisLeitura, IssqnTaxRegime) {
    struct Caso {
        const char* nome;
        const char* corpo;
        TRegTribISSQN esperado;
    };
    const Caso casos[] = {
        {"0", "<total><ISSQNtot><cRegTrib>0</cRegTrib></ISSQNtot></total>", TRegTribISSQN::RTISSNenhum},
        // A missing code is the table's first row, not the enumeration's first value.
        {"missing", "<total><ISSQNtot><vServ>1</vServ></ISSQNtot></total>", TRegTribISSQN::RTISSNenhum},
        {"6", "<total><ISSQNtot><cRegTrib>6</cRegTrib></ISSQNtot></total>", TRegTribISSQN::RTISSMEEPP},
        {"no ISSQNtot", "<total><ICMSTot><vNF>1</vNF></ICMSTot></total>",
         TRegTribISSQN::RTISSMicroempresaMunicipal},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case builds a fresh document through Ler, so the "no ISSQNtot" row sees the value a
        // new TNFe starts with.
        EXPECT_EQ(Ler(c.corpo)->Total.ISSQNtot.cRegTrib, c.esperado);
    }
}

// Each retTrib tag holds a different integer, 1 to 7, so a field read from a neighbouring tag
// gives a wrong value, shown as Valor(k * 10000).
TEST(TotaisLeitura, RetTribEveryField) {
    auto nfe = Ler("<total><retTrib><vRetPIS>1</vRetPIS><vRetCOFINS>2</vRetCOFINS><vRetCSLL>3</vRetCSLL>"
                   "<vBCIRRF>4</vBCIRRF><vIRRF>5</vIRRF><vBCRetPrev>6</vBCRetPrev><vRetPrev>7</vRetPrev>"
                   "</retTrib></total>");
    const TretTrib& r = nfe->Total.retTrib;
    EXPECT_EQ(r.vRetPIS, Valor(10000));
    EXPECT_EQ(r.vRetCOFINS, Valor(20000));
    EXPECT_EQ(r.vRetCSLL, Valor(30000));
    EXPECT_EQ(r.vBCIRRF, Valor(40000));
    EXPECT_EQ(r.vIRRF, Valor(50000));
    EXPECT_EQ(r.vBCRetPrev, Valor(60000));
    EXPECT_EQ(r.vRetPrev, Valor(70000));
}

// The ICMSTot group sits at the top level, not under total, so nothing is read. Both preset
// values, including the unrelated retTrib one, must survive. Reading therefore only happens below
// a total element.
TEST(TotaisLeitura, NoTotalKeepsTheTotals) {
    auto nfe = std::make_unique<TNFe>();
    nfe->Total.ICMSTot.vNF = Valor(50000);
    nfe->Total.retTrib.vIRRF = Valor(1);
    LerDocumento(*nfe, "<ICMSTot><vNF>9.00</vNF></ICMSTot>");
    EXPECT_EQ(nfe->Total.ICMSTot.vNF, Valor(50000));
    EXPECT_EQ(nfe->Total.retTrib.vIRRF, Valor(1));
}

// Gives both CNPJ and CPF, so the carrier's single CNPJCPF field must take the CNPJ. pesoB uses a
// decimal comma, 11,250, read as 112500. The second reboque lacks RNTC, and the second vol has a
// fractional qVol and no esp.
constexpr std::string_view kTransp = R"(<transp><modFrete>9</modFrete>
<transporta><CNPJ>11</CNPJ><CPF>22</CPF><xNome>Transportes</xNome><IE>33</IE><xEnder>Rua D</xEnder>
<xMun>Campinas</xMun><UF>SP</UF></transporta>
<retTransp><vServ>100.00</vServ><vBCRet>90.00</vBCRet><pICMSRet>12.00</pICMSRet><vICMSRet>10.80</vICMSRet>
<CFOP>5&amp;353</CFOP><cMunFG>3509502</cMunFG></retTransp>
<veicTransp><placa>ABC1234</placa><UF>SP</UF><RNTC>R1</RNTC></veicTransp>
<reboque><placa>REB0001</placa><UF>PR</UF><RNTC>R2</RNTC></reboque>
<reboque><placa>REB0002</placa><UF>SC</UF></reboque>
<vol><qVol>2</qVol><esp>CAIXA</esp><marca>M</marca><nVol>1-2</nVol><pesoL>10.500</pesoL><pesoB>11,250</pesoB>
<lacres><nLacre>L1</nLacre></lacres><lacres><nLacre>L2</nLacre></lacres></vol>
<vol><qVol>1.5</qVol><lacres><nLacre>L3</nLacre></lacres></vol>
<vagao>V1</vagao><balsa>B1</balsa></transp>)";

TEST(TotaisLeitura, TranspFillsEveryGroupAndList) {
    auto nfe = Ler(kTransp);
    const TTransp& t = nfe->Transp;
    // modFrete code 9 maps to mfSemFrete, the same mapping checked again in ModFreteCodes.
    EXPECT_EQ(t.modFrete, TModalidadeFrete::mfSemFrete);
    EXPECT_EQ(U8(t.vagao), "V1");
    EXPECT_EQ(U8(t.balsa), "B1");
    // "11" rather than "22": when both tags are present, the CNPJ is used.
    EXPECT_EQ(U8(t.Transporta.CNPJCPF), "11");
    EXPECT_EQ(U8(t.Transporta.xNome), "Transportes");
    EXPECT_EQ(U8(t.Transporta.IE), "33");
    EXPECT_EQ(U8(t.Transporta.xEnder), "Rua D");
    EXPECT_EQ(U8(t.Transporta.xMun), "Campinas");
    EXPECT_EQ(U8(t.Transporta.UF), "SP");
    EXPECT_EQ(t.retTransp.vServ, Valor(1000000));
    EXPECT_EQ(t.retTransp.vBCRet, Valor(900000));
    EXPECT_EQ(t.retTransp.pICMSRet, Valor(120000));
    EXPECT_EQ(t.retTransp.vICMSRet, Valor(108000));
    // Read without entity decoding.
    EXPECT_EQ(U8(t.retTransp.CFOP), "5&amp;353");
    // cMunFG is stored as an integer, converted from the tag text 3509502.
    EXPECT_EQ(t.retTransp.cMunFG, 3509502);
    EXPECT_EQ(U8(t.veicTransp.placa), "ABC1234");
    EXPECT_EQ(U8(t.veicTransp.UF), "SP");
    EXPECT_EQ(U8(t.veicTransp.RNTC), "R1");
    // ASSERT stops the test before Items(1) would be reached on a shorter list.
    ASSERT_EQ(t.Reboque.Count(), 2);
    EXPECT_EQ(U8(t.Reboque.Items(0).placa), "REB0001");
    EXPECT_EQ(U8(t.Reboque.Items(0).UF), "PR");
    EXPECT_EQ(U8(t.Reboque.Items(0).RNTC), "R2");
    EXPECT_EQ(U8(t.Reboque.Items(1).placa), "REB0002");
    // A reboque without RNTC gives an empty string, not the previous reboque's value.
    EXPECT_EQ(U8(t.Reboque.Items(1).RNTC), "");
    ASSERT_EQ(t.Vol.Count(), 2);
    const TVolCollectionItem& v0 = t.Vol.Items(0);
    EXPECT_EQ(v0.qVol, 2);
    EXPECT_EQ(U8(v0.esp), "CAIXA");
    EXPECT_EQ(U8(v0.marca), "M");
    EXPECT_EQ(U8(v0.nVol), "1-2");
    EXPECT_EQ(v0.pesoL, Valor(105000));
    // 11,250 with a decimal comma reads the same as 11.250 would, 11.25 scaled to 112500.
    EXPECT_EQ(v0.pesoB, Valor(112500));
    ASSERT_EQ(v0.Lacres.Count(), 2);
    EXPECT_EQ(U8(v0.Lacres.Items(0).nLacre), "L1");
    EXPECT_EQ(U8(v0.Lacres.Items(1).nLacre), "L2");
    const TVolCollectionItem& v1 = t.Vol.Items(1);
    // Only the digits of the quantity count.
    EXPECT_EQ(v1.qVol, 15);
    EXPECT_EQ(U8(v1.esp), "");
    ASSERT_EQ(v1.Lacres.Count(), 1);
    EXPECT_EQ(U8(v1.Lacres.Items(0).nLacre), "L3");
}

// Each of the 100,000 volumes carries two seals, the first named after its index. Only four
// indexes are spot-checked: first, second, middle and last. A read that mixed up which seals
// belong to which vol would show there.
TEST(TotaisLeitura, ManyVolumesEachWithItsSealsAreReadInOnePass) {
    // Reading each volume's seals made the next volume skip every earlier one again: minutes here.
    constexpr int kVolumes = 100'000;
    std::string transp = "<transp>";
    for (int i = 0; i < kVolumes; ++i) {
        transp += "<vol><qVol>" + std::to_string(i) + "</qVol><lacres><nLacre>L" + std::to_string(i) +
                  "</nLacre></lacres><lacres><nLacre>M</nLacre></lacres></vol>";
    }
    transp += "</transp>";
    auto nfe = Ler(transp);
    ASSERT_EQ(nfe->Transp.Vol.Count(), kVolumes);
    for (int i : {0, 1, kVolumes / 2, kVolumes - 1}) {
        SCOPED_TRACE(i);
        const TVolCollectionItem& vol = nfe->Transp.Vol.Items(i);
        // qVol was written as the loop index i, so it doubles as a check that volumes stay in
        // document order.
        EXPECT_EQ(vol.qVol, i);
        ASSERT_EQ(vol.Lacres.Count(), 2);
        EXPECT_EQ(U8(vol.Lacres.Items(0).nLacre), "L" + std::to_string(i));
        EXPECT_EQ(U8(vol.Lacres.Items(1).nLacre), "M");
    }
}

// The document has a transp element but no modFrete, vol, reboque or transporta. modFrete drops
// back to mfContaEmitente, both lists are emptied, and the carrier's xNome keeps "antes". A
// present transp therefore resets lists and modFrete but leaves an absent transporta's fields
// alone.
TEST(TotaisLeitura, TranspWithoutSubGroupsEmptiesTheLists) {
    auto nfe = std::make_unique<TNFe>();
    nfe->Transp.modFrete = TModalidadeFrete::mfSemFrete;
    nfe->Transp.Vol.New();
    nfe->Transp.Reboque.New();
    nfe->Transp.Transporta.xNome = u"antes";
    LerDocumento(*nfe, "<transp><vagao>V</vagao></transp>");
    EXPECT_EQ(nfe->Transp.modFrete, TModalidadeFrete::mfContaEmitente);
    EXPECT_EQ(nfe->Transp.Vol.Count(), 0);
    EXPECT_EQ(nfe->Transp.Reboque.Count(), 0);
    EXPECT_EQ(U8(nfe->Transp.Transporta.xNome), "antes");
}

// With no transp element at all, modFrete, the single volume with its seal, and the reboque all
// stay as they were set.
TEST(TotaisLeitura, NoTranspKeepsTheTransport) {
    auto nfe = std::make_unique<TNFe>();
    nfe->Transp.modFrete = TModalidadeFrete::mfSemFrete;
    nfe->Transp.Vol.New().Lacres.New();
    nfe->Transp.Reboque.New();
    LerDocumento(*nfe, "<total><ICMSTot><vNF>1</vNF></ICMSTot></total>");
    EXPECT_EQ(nfe->Transp.modFrete, TModalidadeFrete::mfSemFrete);
    ASSERT_EQ(nfe->Transp.Vol.Count(), 1);
    EXPECT_EQ(nfe->Transp.Vol.Items(0).Lacres.Count(), 1);
    EXPECT_EQ(nfe->Transp.Reboque.Count(), 1);
}

// The CPF is used when the CNPJ tag is missing, and also when it holds only a space, so a blank
// CNPJ does not win over a filled CPF.
TEST(TotaisLeitura, TransportaCnpjOrCpf) {
    EXPECT_EQ(U8(Ler("<transp><transporta><CPF>22</CPF></transporta></transp>")->Transp.Transporta.CNPJCPF),
              "22");
    EXPECT_EQ(U8(Ler("<transp><transporta><CNPJ> </CNPJ><CPF>22</CPF></transporta></transp>")
                     ->Transp.Transporta.CNPJCPF),
              "22");
}

// The municipality of a present retTransp is converted from its text, and a bad one fails the document.
TEST(TotaisLeitura, RetTranspMunicipalityMustBeANumber) {
    // Each case puts retTransp between a modFrete that is read and a vol and a dup that come after
    // it, to show where reading stops.
    struct Caso {
        const char* nome;
        const char* retTransp;
    };
    const Caso casos[] = {
        {"missing", "<retTransp><vServ>1</vServ></retTransp>"},
        {"empty", "<retTransp><cMunFG></cMunFG></retTransp>"},
        {"not a number", "<retTransp><cMunFG>SP</cMunFG></retTransp>"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto nfe = std::make_unique<TNFe>();
        // All three cases, missing, empty and non-numeric cMunFG, raise the same integer
        // conversion error with kErroConversao as its message.
        EXPECT_THROW_MSG(
            LerDocumento(*nfe,
                         std::string("<transp><modFrete>1</modFrete>") + c.retTransp +
                             "<vol><qVol>1</qVol></vol></transp><cobr><dup><nDup>1</nDup></dup></cobr>"),
            rtl::EVariantTypeCastError, kErroConversao);
        // Read up to the failing tag, nothing after it.
        EXPECT_EQ(nfe->Transp.modFrete, TModalidadeFrete::mfContaDestinatario);
        EXPECT_EQ(nfe->Transp.Vol.Count(), 0);
        EXPECT_EQ(nfe->Cobr.Dup.Count(), 0);
    }
    // Without retTransp the tag is not looked at.
    EXPECT_EQ(Ler("<transp><cMunFG>SP</cMunFG></transp>")->Transp.retTransp.cMunFG, 0);
}

// Codes 0, 4 and 9 map to their named modes. Code 5 comes back as mfContaEmitente, the same value
// as code 0.
TEST(TotaisLeitura, ModFreteCodes) {
    struct Caso {
        const char* codigo;
        TModalidadeFrete esperado;
    };
    const Caso casos[] = {
        {"0", TModalidadeFrete::mfContaEmitente},
        {"4", TModalidadeFrete::mfProprioDestinatario},
        {"9", TModalidadeFrete::mfSemFrete},
        {"5", TModalidadeFrete::mfContaEmitente},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        auto nfe = Ler(std::string("<transp><modFrete>") + c.codigo + "</modFrete></transp>");
        EXPECT_EQ(nfe->Transp.modFrete, c.esperado);
    }
}

// Two instalments with the same 45.00 amount but different numbers and due dates, so the list
// order is shown by nDup and dVenc.
constexpr std::string_view kCobr = "<cobr><fat><nFat>F1</nFat><vOrig>100.00</vOrig><vDesc>10.00</vDesc>"
                                   "<vLiq>90.00</vLiq></fat><dup><nDup>001</nDup><dVenc>2020-02-10</dVenc>"
                                   "<vDup>45.00</vDup></dup><dup><nDup>002</nDup><dVenc>2020-03-10</dVenc>"
                                   "<vDup>45.00</vDup></dup></cobr>";

TEST(TotaisLeitura, CobrWithBillAndInstalments) {
    auto nfe = Ler(kCobr);
    const TCobr& cobr = nfe->Cobr;
    EXPECT_EQ(U8(cobr.Fat.nFat), "F1");
    EXPECT_EQ(cobr.Fat.vOrig, Valor(1000000));
    EXPECT_EQ(cobr.Fat.vDesc, Valor(100000));
    EXPECT_EQ(cobr.Fat.vLiq, Valor(900000));
    ASSERT_EQ(cobr.Dup.Count(), 2);
    EXPECT_EQ(U8(cobr.Dup.Items(0).nDup), "001");
    EXPECT_EQ(cobr.Dup.Items(0).dVenc, rtl::EncodeDate(2020, 2, 10));
    EXPECT_EQ(cobr.Dup.Items(0).vDup, Valor(450000));
    EXPECT_EQ(U8(cobr.Dup.Items(1).nDup), "002");
    EXPECT_EQ(cobr.Dup.Items(1).dVenc, rtl::EncodeDate(2020, 3, 10));
}

// Each case starts from nFat "antes" and two existing instalments. Without cobr nothing changes,
// so the count stays 2. With cobr, the instalment list is rebuilt from whatever dup elements are
// found, and fat is read only if present, otherwise nFat keeps "antes".
TEST(TotaisLeitura, CobrPresenceDecidesBillAndInstalments) {
    struct Caso {
        const char* nome;
        const char* corpo;
        const char* nFat;
        int32_t dups;
    };
    const Caso casos[] = {
        {"cobr without fat", "<cobr><dup><nDup>1</nDup></dup></cobr>", "antes", 1},
        {"cobr with neither", "<cobr></cobr>", "antes", 0},
        {"no cobr", "<fat><nFat>F</nFat></fat><dup><nDup>1</nDup></dup>", "antes", 2},
        // Once cobr is there, bill and instalments are sought in the whole document.
        {"fat and dup outside cobr", "<cobr></cobr><fat><nFat>F</nFat></fat><dup><nDup>1</nDup></dup>", "F",
         1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto nfe = std::make_unique<TNFe>();
        // Non-empty starting values, so both "left alone" and "rebuilt" outcomes can be told
        // apart.
        nfe->Cobr.Fat.nFat = u"antes";
        nfe->Cobr.Dup.New();
        nfe->Cobr.Dup.New();
        LerDocumento(*nfe, c.corpo);
        EXPECT_EQ(U8(nfe->Cobr.Fat.nFat), c.nFat);
        EXPECT_EQ(nfe->Cobr.Dup.Count(), c.dups);
    }
}

// 30 February cannot be encoded and raises EConvertError. The instalment has already been added
// with its nDup when dVenc fails, so the document is left partly filled.
TEST(TotaisLeitura, ImpossibleDueDateFails) {
    auto nfe = std::make_unique<TNFe>();
    EXPECT_THROW_MSG(LerDocumento(*nfe, "<cobr><dup><nDup>1</nDup><dVenc>2020-02-30</dVenc></dup></cobr>"),
                     rtl::EConvertError, u"Invalid argument to date encode");
    ASSERT_EQ(nfe->Cobr.Dup.Count(), 1);
    EXPECT_EQ(U8(nfe->Cobr.Dup.Items(0).nDup), "1");
}

// Expected values for one payment. vPag is the scaled integer, as in Currency::value, and cAut is
// compared as UTF-8 text.
struct Pagamento {
    TIndicadorPagamento indPag;
    TFormaPagamento tPag;
    int64_t vPag;
    TtpIntegra tpIntegra;
    TBandeiraCartao tBand;
    const char* cAut;
};

// The count is checked with ASSERT_EQ. In a void helper, this returns from the helper only, so a
// count mismatch skips the per-item checks but the calling test goes on.
void ConferePagamentos(const TpagCollection& pag, const std::vector<Pagamento>& esperados) {
    ASSERT_EQ(pag.Count(), static_cast<int32_t>(esperados.size()));
    for (int32_t i = 0; i < pag.Count(); ++i) {
        SCOPED_TRACE(i);
        const TpagCollectionItem& item = pag.Items(i);
        // Indexing the vector by the collection's index is safe only because the counts were
        // asserted equal first.
        const Pagamento& e = esperados[static_cast<size_t>(i)];
        EXPECT_EQ(item.indPag, e.indPag);
        EXPECT_EQ(item.tPag, e.tPag);
        EXPECT_EQ(item.vPag.value, e.vPag);
        EXPECT_EQ(item.tpIntegra, e.tpIntegra);
        EXPECT_EQ(item.tBand, e.tBand);
        EXPECT_EQ(U8(item.cAut), e.cAut);
    }
}

constexpr auto ipNenhum = TIndicadorPagamento::ipNenhum;
constexpr auto tiNaoInformado = TtpIntegra::tiNaoInformado;

// Each case starts with vTroco 7.00 (70000) and one earlier payment of fpOutro with vPag 1.
// Versions 2.00 and 0 leave both alone. 3.10 reads pag elements themselves as payments and keeps
// vTroco. 4.00 reads detPag elements and vTroco, where 2.50 becomes 25000. In the two-group case,
// 02 gives fpCheque and 99 gives fpOutro. vTroco becomes 0 because neither group has it.
TEST(TotaisLeitura, PaymentsByVersion) {
    struct Caso {
        const char* nome;
        const char* versao;
        const char* corpo;
        int64_t vTroco;
        std::vector<Pagamento> pagamentos;
    };
    // The older shape, where each pag is one payment. The second payment's indPag 1 maps to
    // ipPrazo, and tPag 03 maps to fpCartaoCredito.
    const char* pagAntigo = "<pag><tPag>01</tPag><vPag>10.00</vPag></pag>"
                            "<pag><indPag>1</indPag><tPag>03</tPag><vPag>5.00</vPag></pag>";
    // The 4.00 shape: payments are detPag children of one pag. indPag 0 maps to ipVista, tPag 17
    // maps to fpPagamentoInstantaneo, and vTroco sits beside the detPag elements.
    const char* pagNovo =
        "<pag><detPag><tPag>01</tPag><vPag>10.00</vPag></detPag>"
        "<detPag><indPag>0</indPag><tPag>17</tPag><vPag>5.00</vPag></detPag><vTroco>2.50</vTroco></pag>";
    const Caso casos[] = {
        // Before 3.00 there are no payments: the list and the change are left as they were.
        {"2.00",
         "2.00",
         pagAntigo,
         70000,
         {{ipNenhum, TFormaPagamento::fpOutro, 1, tiNaoInformado, kSemBandeira, ""}}},
        {"0 reads as 2.00",
         "0",
         pagAntigo,
         70000,
         {{ipNenhum, TFormaPagamento::fpOutro, 1, tiNaoInformado, kSemBandeira, ""}}},
        {"3.10 pag elements",
         "3.10",
         pagAntigo,
         70000,
         {{ipNenhum, TFormaPagamento::fpDinheiro, 100000, tiNaoInformado, kSemBandeira, ""},
          {TIndicadorPagamento::ipPrazo, TFormaPagamento::fpCartaoCredito, 50000, tiNaoInformado,
           kSemBandeira, ""}}},
        {"3.10 without payments", "3.10", "<total></total>", 70000, {}},
        {"4.00 detPag",
         "4.00",
         pagNovo,
         25000,
         {{ipNenhum, TFormaPagamento::fpDinheiro, 100000, tiNaoInformado, kSemBandeira, ""},
          {TIndicadorPagamento::ipVista, TFormaPagamento::fpPagamentoInstantaneo, 50000, tiNaoInformado,
           kSemBandeira, ""}}},
        // The old form in a 4.00 document: no payment, the change still read from the first pag.
        {"4.00 pag without detPag",
         "4.00",
         "<pag><tPag>01</tPag><vPag>10.00</vPag><vTroco>1.00</vTroco></pag>",
         10000,
         {}},
        // Without pag the change keeps its value.
        {"4.00 without pag", "4.00", "<total></total>", 70000, {}},
        // Payments are looked for in the whole document, also in a second pag group.
        {"4.00 detPag in two pag groups",
         "4.00",
         "<pag><detPag><tPag>02</tPag></detPag></pag><pag><detPag><tPag>99</tPag></detPag></pag>",
         0,
         {{ipNenhum, TFormaPagamento::fpCheque, 0, tiNaoInformado, kSemBandeira, ""},
          {ipNenhum, TFormaPagamento::fpOutro, 0, tiNaoInformado, kSemBandeira, ""}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto nfe = std::make_unique<TNFe>();
        // Presets that show whether a case replaced, cleared or kept the list and the change.
        nfe->pag.vTroco = Valor(70000);
        TpagCollectionItem& anterior = nfe->pag.New();
        anterior.tPag = TFormaPagamento::fpOutro;
        anterior.vPag = Valor(1);
        // The version is passed per case so the same bodies can be read under different layouts.
        LerDocumento(*nfe, c.corpo, c.versao);
        EXPECT_EQ(nfe->pag.vTroco.value, c.vTroco);
        ConferePagamentos(nfe->pag, c.pagamentos);
    }
}

// tpIntegra 2 maps to tiPagNaoIntegrado and 1 to tiPagIntegrado. tBand 02 maps to bcMasterCard and
// 99 to bcOutros. A detPag without tPag keeps the default fpDinheiro, and fields of an absent card
// stay at their defaults.
TEST(TotaisLeitura, PaymentCard) {
    struct Caso {
        const char* nome;
        const char* detPag;
        Pagamento esperado;
        const char* CNPJ;
    };
    const Caso casos[] = {
        {"full card",
         "<tPag>03</tPag><card><tpIntegra>2</tpIntegra><CNPJ>11</CNPJ><tBand>02</tBand><cAut>A1</cAut></"
         "card>",
         {ipNenhum, TFormaPagamento::fpCartaoCredito, 0, TtpIntegra::tiPagNaoIntegrado,
          TBandeiraCartao::bcMasterCard, "A1"},
         "11"},
        {"no card",
         "<tPag>04</tPag>",
         {ipNenhum, TFormaPagamento::fpCartaoDebito, 0, tiNaoInformado, kSemBandeira, ""},
         ""},
        {"card without brand",
         "<card><tpIntegra>1</tpIntegra></card>",
         {ipNenhum, TFormaPagamento::fpDinheiro, 0, TtpIntegra::tiPagIntegrado, kSemBandeira, ""},
         ""},
        // A brand outside the table is the first row's brand.
        {"brand 28",
         "<card><tBand>28</tBand></card>",
         {ipNenhum, TFormaPagamento::fpDinheiro, 0, tiNaoInformado, TBandeiraCartao::bcVisa, ""},
         ""},
        {"brand 99",
         "<card><tBand>99</tBand></card>",
         {ipNenhum, TFormaPagamento::fpDinheiro, 0, tiNaoInformado, TBandeiraCartao::bcOutros, ""},
         ""},
        // The card's CNPJ has no CPF alternative.
        {"card CPF",
         "<card><CPF>22</CPF></card>",
         {ipNenhum, TFormaPagamento::fpDinheiro, 0, tiNaoInformado, kSemBandeira, ""},
         ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto nfe = Ler(std::string("<pag><detPag>") + c.detPag + "</detPag></pag>");
        ConferePagamentos(nfe->pag, {c.esperado});
        // The guard keeps Items(0) from being called on an empty list. If the count is wrong,
        // ConferePagamentos has already reported it.
        if (nfe->pag.Count() == 1) {
            EXPECT_EQ(U8(nfe->pag.Items(0).CNPJ), c.CNPJ);
        }
    }
}

// Each payment's card is looked for inside its own element only.
TEST(TotaisLeitura, CardBelongsToItsPayment) {
    // Only the second detPag has a card, with tBand 06 mapping to bcElo. The first payment must
    // keep kSemBandeira, so a card is not taken from a later sibling.
    auto nfe =
        Ler("<pag><detPag><tPag>01</tPag></detPag><detPag><tPag>03</tPag><card><tBand>06</tBand></card>"
            "</detPag></pag>");
    ConferePagamentos(nfe->pag, {{ipNenhum, TFormaPagamento::fpDinheiro, 0, tiNaoInformado, kSemBandeira, ""},
                                 {ipNenhum, TFormaPagamento::fpCartaoCredito, 0, tiNaoInformado,
                                  TBandeiraCartao::bcElo, ""}});
}

// Defaults that the reading tests rely on when a group is absent: modFrete, cRegTrib, empty lists,
// zero change, and the fields a new payment item starts with.
TEST(TotaisDocumento, NewDocumentDefaults) {
    TNFe nfe;
    EXPECT_EQ(nfe.Total.ISSQNtot.cRegTrib, TRegTribISSQN::RTISSMicroempresaMunicipal);
    EXPECT_EQ(nfe.Transp.modFrete, TModalidadeFrete::mfContaEmitente);
    EXPECT_EQ(nfe.Transp.Vol.Count(), 0);
    EXPECT_EQ(nfe.Cobr.Dup.Count(), 0);
    EXPECT_EQ(nfe.pag.Count(), 0);
    EXPECT_EQ(nfe.pag.vTroco, Valor(0));
    const TpagCollectionItem& item = nfe.pag.New();
    EXPECT_EQ(item.indPag, TIndicadorPagamento::ipNenhum);
    // tBand is compared as its integer value, 255.
    EXPECT_EQ(static_cast<int>(item.tBand), 255);
    EXPECT_EQ(item.tPag, TFormaPagamento::fpDinheiro);
    EXPECT_EQ(item.tpIntegra, TtpIntegra::tiNaoInformado);
    EXPECT_EQ(nfe.Transp.Vol.New().Lacres.Count(), 0);
}

// Every text tag of transport, billing and payment but retTransp's CFOP turns its entities back into
// characters, each into its own field.
TEST(TotaisLeitura, EveryTextTagTurnsItsEntitiesBack) {
    // Each text holds a different numbered value, 1 to 23, so a tag read into the wrong field, or
    // decoded twice, gives a visible mismatch.
    auto nfe = Ler("<transp><modFrete>9</modFrete><vagao>v&amp;1</vagao><balsa>b&amp;2</balsa>"
                   "<transporta><CNPJ>j&amp;3</CNPJ><xNome>n&amp;4</xNome><IE>i&amp;5</IE>"
                   "<xEnder>e&amp;6</xEnder><xMun>m&amp;7</xMun><UF>u&amp;8</UF></transporta>"
                   "<veicTransp><placa>p&amp;9</placa><UF>f&amp;10</UF><RNTC>r&amp;11</RNTC></veicTransp>"
                   "<reboque><placa>p&amp;12</placa><UF>f&amp;13</UF><RNTC>r&amp;14</RNTC></reboque>"
                   "<vol><esp>s&amp;15</esp><marca>k&amp;16</marca><nVol>o&amp;17</nVol>"
                   "<lacres><nLacre>l&amp;18</nLacre></lacres></vol></transp>"
                   "<cobr><fat><nFat>t&amp;19</nFat></fat><dup><nDup>d&amp;20</nDup></dup></cobr>"
                   "<pag><detPag><xPag>x&amp;21</xPag><card><CNPJ>c&amp;22</CNPJ><cAut>a&amp;23</cAut></card>"
                   "</detPag></pag>");
    const TTransp& t = nfe->Transp;
    // These count checks come first so the Items(0) calls in the table below never index an empty
    // list.
    ASSERT_EQ(t.Reboque.Count(), 1);
    ASSERT_EQ(t.Vol.Count(), 1);
    ASSERT_EQ(t.Vol.Items(0).Lacres.Count(), 1);
    ASSERT_EQ(nfe->Cobr.Dup.Count(), 1);
    ASSERT_EQ(nfe->pag.Count(), 1);
    // Pointers into the loaded document pair each field with its expected decoded text. The table
    // stays valid while nfe is alive and the lists are not changed.
    const std::pair<const String*, const char*> campos[] = {
        {&t.vagao, "v&1"},
        {&t.balsa, "b&2"},
        {&t.Transporta.CNPJCPF, "j&3"},
        {&t.Transporta.xNome, "n&4"},
        {&t.Transporta.IE, "i&5"},
        {&t.Transporta.xEnder, "e&6"},
        {&t.Transporta.xMun, "m&7"},
        {&t.Transporta.UF, "u&8"},
        {&t.veicTransp.placa, "p&9"},
        {&t.veicTransp.UF, "f&10"},
        {&t.veicTransp.RNTC, "r&11"},
        {&t.Reboque.Items(0).placa, "p&12"},
        {&t.Reboque.Items(0).UF, "f&13"},
        {&t.Reboque.Items(0).RNTC, "r&14"},
        {&t.Vol.Items(0).esp, "s&15"},
        {&t.Vol.Items(0).marca, "k&16"},
        {&t.Vol.Items(0).nVol, "o&17"},
        {&t.Vol.Items(0).Lacres.Items(0).nLacre, "l&18"},
        {&nfe->Cobr.Fat.nFat, "t&19"},
        {&nfe->Cobr.Dup.Items(0).nDup, "d&20"},
        {&nfe->pag.Items(0).xPag, "x&21"},
        {&nfe->pag.Items(0).CNPJ, "c&22"},
        {&nfe->pag.Items(0).cAut, "a&23"},
    };
    for (const auto& [campo, esperado] : campos) {
        EXPECT_EQ(U8(*campo), esperado);
    }
}

} // namespace
