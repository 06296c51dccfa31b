// The taxes, returned taxes and notes of an item, read from small documents.
#include "ItensTestDocumento.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace nfe;
using namespace itens_teste;

// Returns a reference into l, so the Leitura must outlive any use of the result.
const TImposto& Impostos(const Leitura& l) {
    return l.Item(0).Imposto;
}

// Wraps the tax groups in a minimal item with only cProd, then reads it with the options o.
Leitura LerImposto(std::string_view imposto, Opcoes o = {}) {
    return LerItem("<prod><cProd>1</cProd></prod><imposto>" + std::string(imposto) + "</imposto>", o);
}

TEST(ImpostosIcms, EachFormGivesItsCodes) {
    struct Caso {
        const char* nome;
        const char* icms;
        TCSTIcms cst;
        TCSOSNIcms csosn;
        // Expected amounts are ten-thousandths, as the cases pair them, e.g. "1.80" gives
        // Valor(18000) and "2" gives Valor(20000).
        rtl::Currency vICMS;
    };
    using enum TCSTIcms;
    using enum TCSOSNIcms;
    // The group and the CST decide together: ICMSPart with 10 or 90 and ICMSST with 41 or 60 give
    // their own codes, while other CSTs in these groups fall back to the plain code. ICMSPart wins
    // even when ICMSST comes first. CST 91, "sn" and 99 show the extra codes and the empty result
    // for an unknown code.
    const Caso casos[] = {
        {"ICMS00", "<ICMS00><orig>0</orig><CST>00</CST><vICMS>1.80</vICMS></ICMS00>", cst00, csosnVazio,
         Valor(18000)},
        {"ICMS02", "<ICMS02><orig>0</orig><CST>02</CST></ICMS02>", cst02, csosnVazio, Valor(0)},
        {"ICMS10", "<ICMS10><orig>0</orig><CST>10</CST><vICMS>2</vICMS></ICMS10>", cst10, csosnVazio,
         Valor(20000)},
        {"ICMS15", "<ICMS15><orig>0</orig><CST>15</CST></ICMS15>", cst15, csosnVazio, Valor(0)},
        {"ICMS20", "<ICMS20><orig>0</orig><CST>20</CST><vICMS>3.33</vICMS></ICMS20>", cst20, csosnVazio,
         Valor(33300)},
        {"ICMS30", "<ICMS30><orig>0</orig><CST>30</CST></ICMS30>", cst30, csosnVazio, Valor(0)},
        {"ICMS40 with 40", "<ICMS40><orig>0</orig><CST>40</CST></ICMS40>", cst40, csosnVazio, Valor(0)},
        {"ICMS40 with 41", "<ICMS40><orig>0</orig><CST>41</CST></ICMS40>", cst41, csosnVazio, Valor(0)},
        {"ICMS40 with 50", "<ICMS40><orig>0</orig><CST>50</CST></ICMS40>", cst50, csosnVazio, Valor(0)},
        {"ICMS51", "<ICMS51><orig>0</orig><CST>51</CST><vICMS>0.50</vICMS></ICMS51>", cst51, csosnVazio,
         Valor(5000)},
        {"ICMS53", "<ICMS53><orig>0</orig><CST>53</CST></ICMS53>", cst53, csosnVazio, Valor(0)},
        {"ICMS60", "<ICMS60><orig>0</orig><CST>60</CST></ICMS60>", cst60, csosnVazio, Valor(0)},
        {"ICMS61", "<ICMS61><orig>0</orig><CST>61</CST></ICMS61>", cst61, csosnVazio, Valor(0)},
        {"ICMS70", "<ICMS70><orig>0</orig><CST>70</CST><vICMS>7</vICMS></ICMS70>", cst70, csosnVazio,
         Valor(70000)},
        {"ICMS90", "<ICMS90><orig>0</orig><CST>90</CST></ICMS90>", cst90, csosnVazio, Valor(0)},
        {"ICMSPart 10", "<ICMSPart><orig>0</orig><CST>10</CST><vICMS>1</vICMS></ICMSPart>", cstPart10,
         csosnVazio, Valor(10000)},
        {"ICMSPart 90", "<ICMSPart><orig>0</orig><CST>90</CST></ICMSPart>", cstPart90, csosnVazio, Valor(0)},
        {"ICMSPart other", "<ICMSPart><orig>0</orig><CST>20</CST></ICMSPart>", cst20, csosnVazio, Valor(0)},
        {"ICMSST 41", "<ICMSST><orig>0</orig><CST>41</CST></ICMSST>", cstRep41, csosnVazio, Valor(0)},
        {"ICMSST 60", "<ICMSST><orig>0</orig><CST>60</CST></ICMSST>", cstRep60, csosnVazio, Valor(0)},
        {"ICMSST other", "<ICMSST><orig>0</orig><CST>90</CST></ICMSST>", cst90, csosnVazio, Valor(0)},
        {"ICMSPart wins over ICMSST",
         "<ICMSST><orig>0</orig><CST>10</CST></ICMSST><ICMSPart><CST>10</CST></ICMSPart>", cstPart10,
         csosnVazio, Valor(0)},
        {"ICMSSN101", "<ICMSSN101><orig>0</orig><CSOSN>101</CSOSN></ICMSSN101>", cstVazio, csosn101,
         Valor(0)},
        {"ICMSSN102", "<ICMSSN102><orig>0</orig><CSOSN>102</CSOSN></ICMSSN102>", cstVazio, csosn102,
         Valor(0)},
        {"ICMSSN201", "<ICMSSN201><orig>0</orig><CSOSN>201</CSOSN></ICMSSN201>", cstVazio, csosn201,
         Valor(0)},
        {"ICMSSN202", "<ICMSSN202><orig>0</orig><CSOSN>202</CSOSN></ICMSSN202>", cstVazio, csosn202,
         Valor(0)},
        {"ICMSSN500", "<ICMSSN500><orig>0</orig><CSOSN>500</CSOSN></ICMSSN500>", cstVazio, csosn500,
         Valor(0)},
        {"ICMSSN900", "<ICMSSN900><orig>0</orig><CSOSN>900</CSOSN><vICMS>9</vICMS></ICMSSN900>", cstVazio,
         csosn900, Valor(90000)},
        // Read as a number, so the leading zero is dropped before the look-up.
        {"CSOSN 0101", "<ICMSSN101><orig>0</orig><CSOSN>0101</CSOSN></ICMSSN101>", cstVazio, csosn101,
         Valor(0)},
        {"CST 91", "<ICMS90><CST>91</CST></ICMS90>", cstICMSOutraUF, csosnVazio, Valor(0)},
        {"CST SN in lower case", "<ICMS90><CST>sn</CST></ICMS90>", cstICMSSN, csosnVazio, Valor(0)},
        {"unknown CST", "<ICMS90><CST>99</CST></ICMS90>", cstVazio, csosnVazio, Valor(0)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case is wrapped in its ICMS tag and read into a fresh Leitura.
        const auto l = LerImposto("<ICMS>" + std::string(c.icms) + "</ICMS>");
        // CST and CSOSN are both checked, so a normal group must leave CSOSN empty and a
        // simple-national group must leave CST empty.
        EXPECT_EQ(Impostos(l).ICMS.CST, c.cst);
        EXPECT_EQ(Impostos(l).ICMS.CSOSN, c.csosn);
        EXPECT_EQ(Impostos(l).ICMS.vICMS, c.vICMS);
    }
}

// Pairs a tag with a pointer to the TICMS member it must fill, so one table drives both building
// the document and checking it.
struct CampoIcms {
    using Membro = Currency TICMS::*;
    const char* tag;
    Membro campo;
};

// Each tag gets its own amount (row n: n + n/100), so a field read from the wrong tag shows.
TEST(ImpostosIcms, EveryAmountTagIntoItsField) {
    const CampoIcms campos[] = {
        {"pRedBC", &TICMS::pRedBC},
        {"vBC", &TICMS::vBC},
        {"pICMS", &TICMS::pICMS},
        {"vICMSOp", &TICMS::vICMSOp},
        {"pDif", &TICMS::pDif},
        {"vICMSDif", &TICMS::vICMSDif},
        {"vICMS", &TICMS::vICMS},
        {"vBCFCP", &TICMS::vBCFCP},
        {"pFCP", &TICMS::pFCP},
        {"vFCP", &TICMS::vFCP},
        {"pMVAST", &TICMS::pMVAST},
        {"pRedBCST", &TICMS::pRedBCST},
        {"vBCST", &TICMS::vBCST},
        {"pICMSST", &TICMS::pICMSST},
        {"vICMSST", &TICMS::vICMSST},
        {"vBCFCPST", &TICMS::vBCFCPST},
        {"pFCPST", &TICMS::pFCPST},
        {"vFCPST", &TICMS::vFCPST},
        {"pBCOp", &TICMS::pBCOp},
        {"vBCSTRet", &TICMS::vBCSTRet},
        {"vICMSSTRet", &TICMS::vICMSSTRet},
        {"vICMSDeson", &TICMS::vICMSDeson},
        {"vBCFCPSTRet", &TICMS::vBCFCPSTRet},
        {"pFCPSTRet", &TICMS::pFCPSTRet},
        {"vFCPSTRet", &TICMS::vFCPSTRet},
        {"pST", &TICMS::pST},
        {"pCredSN", &TICMS::pCredSN},
        {"vCredICMSSN", &TICMS::vCredICMSSN},
        {"vBCSTDest", &TICMS::vBCSTDest},
        {"vICMSSTDest", &TICMS::vICMSSTDest},
        {"pRedBCEfet", &TICMS::pRedBCEfet},
        {"vBCEfet", &TICMS::vBCEfet},
        {"pICMSEfet", &TICMS::pICMSEfet},
        {"vICMSEfet", &TICMS::vICMSEfet},
        {"vICMSSTDeson", &TICMS::vICMSSTDeson},
        {"pFCPDif", &TICMS::pFCPDif},
        {"vFCPDif", &TICMS::vFCPDif},
        {"vFCPEfet", &TICMS::vFCPEfet},
        {"adRemICMS", &TICMS::adRemICMS},
        {"vICMSMono", &TICMS::vICMSMono},
        {"adRemICMSReten", &TICMS::adRemICMSReten},
        {"vICMSMonoReten", &TICMS::vICMSMonoReten},
        {"vICMSMonoDif", &TICMS::vICMSMonoDif},
        {"adRemICMSRet", &TICMS::adRemICMSRet},
        {"vICMSMonoRet", &TICMS::vICMSMonoRet},
        {"qBCMono", &TICMS::qBCMono},
        {"qBCMonoReten", &TICMS::qBCMonoReten},
        {"pRedAdRem", &TICMS::pRedAdRem},
        {"qBCMonoRet", &TICMS::qBCMonoRet},
        {"vICMSMonoOp", &TICMS::vICMSMonoOp},
        {"vICMSSubstituto", &TICMS::vICMSSubstituto},
    };
    // Fixed codes for the non-amount fields are written first, then one amount tag per row of
    // campos.
    std::string icms = "<ICMS><ICMS90><orig>5</orig><CST>90</CST><modBC>3</modBC><modBCST>6</modBCST>"
                       "<UFST>PR</UFST><motDesICMS>16</motDesICMS><motDesICMSST>90</motDesICMSST>"
                       "<motRedAdRem>9</motRedAdRem>";
    for (size_t i = 0; i < std::size(campos); ++i) {
        const std::string n = std::to_string(i + 1);
        // Row n is written as "n.n", e.g. row 5 is "5.5" and row 12 is "12.12".
        icms += "<" + std::string(campos[i].tag) + ">" + n + "." + n + "</" + campos[i].tag + ">";
    }
    icms += "</ICMS90></ICMS>";
    const auto l = LerImposto(icms);
    const TICMS& r = Impostos(l).ICMS;
    for (size_t i = 0; i < std::size(campos); ++i) {
        SCOPED_TRACE(campos[i].tag);
        const int64_t n = static_cast<int64_t>(i + 1);
        // A one-digit n after the point means n tenths, so it counts as n*10 hundredths; two
        // digits count as hundredths. E.g. n=5: 5.50 gives Valor(50000 + 50*100) = Valor(55000);
        // n=12: 12.12 gives Valor(121200).
        const int64_t centesimos = n < 10 ? n * 10 : n;
        // The pointer-to-member reads the field named by the row, so a tag stored in the wrong
        // field fails under that tag's trace.
        EXPECT_EQ(r.*campos[i].campo, Valor(n * 10000 + centesimos * 100));
    }
    EXPECT_EQ(r.orig, TOrigemMercadoria::oeNacionalConteudoImportacaoInferiorIgual40);
    EXPECT_EQ(r.modBC, TDeterminacaoBaseIcms::dbiValorOperacao);
    EXPECT_EQ(r.modBCST, TDeterminacaoBaseIcmsST::dbisValordaOperacao);
    EXPECT_EQ(U8(r.UFST), "PR");
    EXPECT_EQ(r.motDesICMS, TMotivoDesoneracaoICMS::mdiOlimpiadaRio2016);
    EXPECT_EQ(r.motDesICMSST, TMotivoDesoneracaoICMS::mdiSolicitadoFisco);
    EXPECT_EQ(r.motRedAdRem, TmotRedAdRem::motOutros);
}

TEST(ImpostosIcms, AbsentGroupKeepsConstructorValuesPresentEmptyGroupGetsEmptyCodes) {
    // The imposto holds only vTotTrib, so no ICMS group is present.
    const auto ausente = LerImposto("<vTotTrib>1.00</vTotTrib>");
    const TICMS& a = Impostos(ausente).ICMS;
    EXPECT_EQ(a.orig, TOrigemMercadoria::oeNacional);
    EXPECT_EQ(a.CST, TCSTIcms::cst00);
    EXPECT_EQ(a.modBC, TDeterminacaoBaseIcms::dbiMargemValorAgregado);
    EXPECT_EQ(a.modBCST, TDeterminacaoBaseIcmsST::dbisPrecoTabelado);
    EXPECT_EQ(a.motDesICMS, TMotivoDesoneracaoICMS::mdiTaxi);

    // ICMS40 is present but holds no tags, so each code field is read from an empty value.
    const auto vazio = LerImposto("<ICMS><ICMS40></ICMS40></ICMS>");
    const TICMS& v = Impostos(vazio).ICMS;
    EXPECT_EQ(v.orig, TOrigemMercadoria::oeVazio);
    EXPECT_EQ(v.CST, TCSTIcms::cstVazio);
    EXPECT_EQ(v.CSOSN, TCSOSNIcms::csosnVazio);
    EXPECT_EQ(v.modBC, TDeterminacaoBaseIcms::dbiNenhum);
    // These three enums are compared as raw integers.
    EXPECT_EQ(static_cast<int>(v.modBCST), 255);
    EXPECT_EQ(static_cast<int>(v.motDesICMS), 255);
    EXPECT_EQ(static_cast<int>(v.motDesICMSST), 255);
    EXPECT_EQ(v.motRedAdRem, TmotRedAdRem::motTranspColetivo);
}

TEST(ImpostosIcms, IcmsSharedWithTheDestinationState) {
    // Each amount differs, so a field read from the wrong tag shows up.
    const auto l = LerImposto("<ICMSUFDest><vBCUFDest>100.00</vBCUFDest><vBCFCPUFDest>100.01</vBCFCPUFDest>"
                              "<pFCPUFDest>2.00</pFCPUFDest><pICMSUFDest>18.00</pICMSUFDest>"
                              "<pICMSInter>12.00</pICMSInter><pICMSInterPart>100.00</pICMSInterPart>"
                              "<vFCPUFDest>2.01</vFCPUFDest><vICMSUFDest>6.02</vICMSUFDest>"
                              "<vICMSUFRemet>0.03</vICMSUFRemet></ICMSUFDest>");
    const TICMSUFDest& u = Impostos(l).ICMSUFDest;
    // 100.00 gives Valor(1000000), again in ten-thousandths.
    EXPECT_EQ(u.vBCUFDest, Valor(1000000));
    EXPECT_EQ(u.vBCFCPUFDest, Valor(1000100));
    EXPECT_EQ(u.pFCPUFDest, Valor(20000));
    EXPECT_EQ(u.pICMSUFDest, Valor(180000));
    EXPECT_EQ(u.pICMSInter, Valor(120000));
    EXPECT_EQ(u.pICMSInterPart, Valor(1000000));
    EXPECT_EQ(u.vFCPUFDest, Valor(20100));
    EXPECT_EQ(u.vICMSUFDest, Valor(60200));
    EXPECT_EQ(u.vICMSUFRemet, Valor(300));
}

TEST(ImpostosIpi, SituationCodeByGroupAndOperation) {
    struct Caso {
        const char* nome;
        const char* tpNF;
        const char* imposto;
        TCstIpi cst;
    };
    using enum TCstIpi;
    // With no IPI group the CST is ipi00. An IPITrib group with no CST gives ipi00 even on an
    // entry, so the group overrides the default for the operation. When both sub-groups are
    // present, IPINT's CST wins.
    const Caso casos[] = {
        {"no IPI", "1", "<vTotTrib>0</vTotTrib>", ipi00},
        // An entry defaults to 53 and an exit to 03, not the reverse.
        {"IPI alone on an entry", "0", "<IPI><cEnq>999</cEnq></IPI>", ipi53},
        {"IPI alone on an exit", "1", "<IPI><cEnq>999</cEnq></IPI>", ipi03},
        {"IPITrib", "1", "<IPI><cEnq>999</cEnq><IPITrib><CST>50</CST></IPITrib></IPI>", ipi50},
        {"IPITrib without CST", "0", "<IPI><cEnq>999</cEnq><IPITrib><vIPI>1</vIPI></IPITrib></IPI>", ipi00},
        {"IPINT", "0", "<IPI><cEnq>999</cEnq><IPINT><CST>52</CST></IPINT></IPI>", ipi52},
        {"IPITrib and IPINT", "1",
         "<IPI><cEnq>999</cEnq><IPITrib><CST>50</CST></IPITrib><IPINT><CST>55</CST></IPINT></IPI>", ipi55},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The temporary Leitura lives until the end of the full expression, so the reference
        // returned by Impostos stays valid for the comparison. The .tpNF option sets the
        // document's operation type.
        EXPECT_EQ(Impostos(LerImposto(c.imposto, {.tpNF = c.tpNF})).IPI.CST, c.cst);
    }
}

TEST(ImpostosIpi, TaxedIpiValues) {
    const auto l = LerImposto(
        "<IPI><clEnq>CL</clEnq><CNPJProd>11222333000181</CNPJProd><cSelo>SELO</cSelo><qSelo>12</qSelo>"
        "<cEnq>999</cEnq><IPITrib><CST>99</CST><vBC>100.00</vBC><qUnid>2.5</qUnid><vUnid>1.2345</vUnid>"
        "<pIPI>10.00</pIPI><vIPI>10.00</vIPI></IPITrib></IPI>");
    const TIPI& i = Impostos(l).IPI;
    EXPECT_EQ(U8(i.clEnq), "CL");
    EXPECT_EQ(U8(i.CNPJProd), "11222333000181");
    EXPECT_EQ(U8(i.cSelo), "SELO");
    // qSelo is read as an integer.
    EXPECT_EQ(i.qSelo, 12);
    EXPECT_EQ(U8(i.cEnq), "999");
    EXPECT_EQ(i.CST, TCstIpi::ipi99);
    EXPECT_EQ(i.vBC, Valor(1000000));
    EXPECT_EQ(i.qUnid, Valor(25000));
    // vUnid keeps all four decimal places, "1.2345" giving Valor(12345).
    EXPECT_EQ(i.vUnid, Valor(12345));
    EXPECT_EQ(i.pIPI, Valor(100000));
    EXPECT_EQ(i.vIPI, Valor(100000));
}

TEST(ImpostosOutros, ImportDuty) {
    const auto l =
        LerImposto("<II><vBC>500.00</vBC><vDespAdu>10.00</vDespAdu><vII>50.00</vII><vIOF>1.00</vIOF></II>");
    const TII& ii = Impostos(l).II;
    // The field is vBc, read from the vBC tag.
    EXPECT_EQ(ii.vBc, Valor(5000000));
    EXPECT_EQ(ii.vDespAdu, Valor(100000));
    EXPECT_EQ(ii.vII, Valor(500000));
    EXPECT_EQ(ii.vIOF, Valor(10000));
}

TEST(ImpostosPisCofins, EachForm) {
    struct Caso {
        const char* nome;
        const char* grupos;
        TCstPis pis;
        TCstCofins cofins;
        rtl::Currency vPIS;
        rtl::Currency vCOFINS;
    };
    // The forms are Aliq, Qtde, NT, Outr and SN. Each case pairs a PIS form with the matching
    // COFINS form and gives the CSTs and amounts each must yield.
    const Caso casos[] = {
        {"Aliq",
         "<PIS><PISAliq><CST>01</CST><vBC>10.00</vBC><pPIS>1.65</pPIS><vPIS>0.17</vPIS></PISAliq></PIS>"
         "<COFINS><COFINSAliq><CST>02</CST><vBC>10.00</vBC><pCOFINS>7.60</pCOFINS><vCOFINS>0.76</vCOFINS>"
         "</COFINSAliq></COFINS>",
         TCstPis::pis01, TCstCofins::cof02, Valor(1700), Valor(7600)},
        {"Qtde",
         "<PIS><PISQtde><CST>03</CST><qBCProd>2</qBCProd><vAliqProd>0.5</vAliqProd><vPIS>1.00</vPIS></"
         "PISQtde>"
         "</PIS><COFINS><COFINSQtde><CST>03</CST><qBCProd>2</qBCProd><vAliqProd>1</vAliqProd>"
         "<vCOFINS>2.00</vCOFINS></COFINSQtde></COFINS>",
         TCstPis::pis03, TCstCofins::cof03, Valor(10000), Valor(20000)},
        {"NT", "<PIS><PISNT><CST>07</CST></PISNT></PIS><COFINS><COFINSNT><CST>08</CST></COFINSNT></COFINS>",
         TCstPis::pis07, TCstCofins::cof08, Valor(0), Valor(0)},
        {"Outr",
         "<PIS><PISOutr><CST>99</CST><vBC>1</vBC><pPIS>1</pPIS><vPIS>0.01</vPIS></PISOutr></PIS>"
         "<COFINS><COFINSOutr><CST>98</CST><vCOFINS>0.02</vCOFINS></COFINSOutr></COFINS>",
         TCstPis::pis99, TCstCofins::cof98, Valor(100), Valor(200)},
        {"SN", "<PIS><PISSN><CST>49</CST></PISSN></PIS><COFINS><COFINSSN><CST>49</CST></COFINSSN></COFINS>",
         TCstPis::pis49, TCstCofins::cof49, Valor(0), Valor(0)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto l = LerImposto(c.grupos);
        EXPECT_EQ(Impostos(l).PIS.CST, c.pis);
        EXPECT_EQ(Impostos(l).PIS.vPIS, c.vPIS);
        EXPECT_EQ(Impostos(l).COFINS.CST, c.cofins);
        EXPECT_EQ(Impostos(l).COFINS.vCOFINS, c.vCOFINS);
        // vBCProd stays 0 in every form, even Qtde, where qBCProd is given.
        EXPECT_EQ(Impostos(l).COFINS.vBCProd, Valor(0));
    }
}

TEST(ImpostosPisCofins, QuantityFieldsAndSubstitution) {
    const auto l = LerImposto(
        "<PIS><PISQtde><CST>03</CST><qBCProd>2.5</qBCProd><vAliqProd>0.1234</vAliqProd></PISQtde></PIS>"
        "<PISST><vBC>20.00</vBC><pPIS>1.65</pPIS><qBCProd>3</qBCProd><vAliqProd>0.2</vAliqProd><vPIS>0.33</"
        "vPIS>"
        "<indSomaPISST>1</indSomaPISST></PISST>"
        "<COFINS><COFINSQtde><CST>03</CST><qBCProd>4.5</qBCProd><vAliqProd>0.5</vAliqProd></COFINSQtde></"
        "COFINS>"
        "<COFINSST><vBC>30.00</vBC><pCOFINS>7.60</pCOFINS><qBCProd>5</qBCProd><vAliqProd>0.3</vAliqProd>"
        "<vCOFINS>2.28</vCOFINS><indSomaCOFINSST>0</indSomaCOFINSST></COFINSST>");
    const TImposto& i = Impostos(l);
    // "2.5" gives Valor(25000) and "0.1234" gives Valor(1234).
    EXPECT_EQ(i.PIS.qBCProd, Valor(25000));
    EXPECT_EQ(i.PIS.vAliqProd, Valor(1234));
    EXPECT_EQ(i.PISST.vBc, Valor(200000));
    EXPECT_EQ(i.PISST.pPis, Valor(16500));
    EXPECT_EQ(i.PISST.qBCProd, Valor(30000));
    EXPECT_EQ(i.PISST.vAliqProd, Valor(2000));
    EXPECT_EQ(i.PISST.vPIS, Valor(3300));
    EXPECT_EQ(i.PISST.indSomaPISST, TIndSomaPISST::ispPISSTCompoe);
    EXPECT_EQ(i.COFINS.qBCProd, Valor(45000));
    EXPECT_EQ(i.COFINS.vAliqProd, Valor(5000));
    // COFINS.vBCProd stays 0 here as well.
    EXPECT_EQ(i.COFINS.vBCProd, Valor(0));
    EXPECT_EQ(i.COFINSST.vBC, Valor(300000));
    EXPECT_EQ(i.COFINSST.pCOFINS, Valor(76000));
    EXPECT_EQ(i.COFINSST.qBCProd, Valor(50000));
    EXPECT_EQ(i.COFINSST.vAliqProd, Valor(3000));
    EXPECT_EQ(i.COFINSST.vCOFINS, Valor(22800));
    // indSomaCOFINSST "0" gives iscCOFINSSTNaoCompoe and indSomaPISST "1" gives ispPISSTCompoe.
    EXPECT_EQ(i.COFINSST.indSomaCOFINSST, TIndSomaCOFINSST::iscCOFINSSTNaoCompoe);

    const auto semIndicador =
        LerImposto("<PISST><vPIS>1</vPIS></PISST><COFINSST><vCOFINS>1</vCOFINS></COFINSST>");
    EXPECT_EQ(Impostos(semIndicador).PISST.indSomaPISST, TIndSomaPISST::ispNenhum);
    EXPECT_EQ(Impostos(semIndicador).COFINSST.indSomaCOFINSST, TIndSomaCOFINSST::iscNenhum);
}

TEST(ImpostosOutros, ServiceTax) {
    const auto l = LerImposto(
        "<ISSQN><vBC>100.00</vBC><vAliq>5.00</vAliq><vISSQN>5.00</vISSQN><cMunFG>3550308</cMunFG>"
        "<cListServ>14.01</cListServ><cSitTrib>R</cSitTrib><vDeducao>1.00</vDeducao><vOutro>2.00</vOutro>"
        "<vDescIncond>3.00</vDescIncond><vDescCond>4.00</vDescCond><vISSRet>5.50</vISSRet><indISS>3</indISS>"
        "<cServico>SRV</cServico><cMun>3304557</cMun><cPais>1058</cPais><nProcesso>P-1</nProcesso>"
        "<indIncentivo>2</indIncentivo></ISSQN>");
    const TISSQN& s = Impostos(l).ISSQN;
    EXPECT_EQ(s.vBC, Valor(1000000));
    EXPECT_EQ(s.vAliq, Valor(50000));
    EXPECT_EQ(s.vISSQN, Valor(50000));
    EXPECT_EQ(s.cMunFG, 3550308);
    EXPECT_EQ(U8(s.cListServ), "14.01");
    // cSitTrib "R" gives ISSQNcSitTribRETIDA.
    EXPECT_EQ(s.cSitTrib, TISSQNcSitTrib::ISSQNcSitTribRETIDA);
    EXPECT_EQ(s.vDeducao, Valor(10000));
    EXPECT_EQ(s.vOutro, Valor(20000));
    EXPECT_EQ(s.vDescIncond, Valor(30000));
    EXPECT_EQ(s.vDescCond, Valor(40000));
    EXPECT_EQ(s.vISSRet, Valor(55000));
    EXPECT_EQ(s.indISS, TindISS::iiIsencao);
    EXPECT_EQ(U8(s.cServico), "SRV");
    EXPECT_EQ(s.cMun, 3304557);
    EXPECT_EQ(s.cPais, 1058);
    EXPECT_EQ(U8(s.nProcesso), "P-1");
    EXPECT_EQ(s.indIncentivo, TindIncentivo::iiNao);
    // iirSim is expected even though the document has no indISSRet tag.
    EXPECT_EQ(s.indISSRet, TindISSRet::iirSim);

    // An ISSQN group with only vBC shows the results for missing codes: empty cSitTrib, iiExigivel
    // and iiSim.
    const auto vazio = LerImposto("<ISSQN><vBC>1</vBC></ISSQN>");
    EXPECT_EQ(Impostos(vazio).ISSQN.cSitTrib, TISSQNcSitTrib::ISSQNcSitTribVazio);
    EXPECT_EQ(Impostos(vazio).ISSQN.indISS, TindISS::iiExigivel);
    EXPECT_EQ(Impostos(vazio).ISSQN.indIncentivo, TindIncentivo::iiSim);
}

TEST(ImpostosOutros, TotalTaxesReadEvenWithoutTheGroup) {
    EXPECT_EQ(Impostos(LerImposto("<vTotTrib>12.34</vTotTrib>")).vTotTrib, Valor(123400));
    // A vTotTrib placed inside prod instead of imposto is not read, so the total stays 0.
    const auto semImposto = LerItem("<prod><cProd>1</cProd><vTotTrib>9</vTotTrib></prod>");
    EXPECT_EQ(Impostos(semImposto).vTotTrib, Valor(0));
}

TEST(ImpostosDevolvidos, PercentageAndReturnedIpi) {
    const auto l =
        LerItem("<prod><cProd>1</cProd></prod><imposto><IPI><cEnq>999</cEnq><IPITrib><CST>50</CST>"
                "<vIPI>7.00</vIPI></IPITrib></IPI></imposto>"
                "<impostoDevol><pDevol>50.00</pDevol><IPI><vIPIDevol>3.50</vIPIDevol></IPI></impostoDevol>");
    // pDevol "50.00" gives Valor(500000); vIPIDevol is read from the IPI group inside
    // impostoDevol.
    EXPECT_EQ(l.Item(0).pDevol, Valor(500000));
    EXPECT_EQ(l.Item(0).vIPIDevol, Valor(35000));
    // Each IPI feeds only its own group.
    EXPECT_EQ(Impostos(l).IPI.vIPI, Valor(70000));
    EXPECT_EQ(Impostos(l).IPI.CST, TCstIpi::ipi50);

    const auto semIpi =
        LerItem("<prod><cProd>1</cProd></prod><impostoDevol><pDevol>10</pDevol><vIPIDevol>1</vIPIDevol>"
                "</impostoDevol>");
    EXPECT_EQ(semIpi.Item(0).pDevol, Valor(100000));
    EXPECT_EQ(semIpi.Item(0).vIPIDevol, Valor(0));
}

TEST(ImpostosObservacoes, ContributorAndTaxAuthorityNotes) {
    struct Caso {
        const char* nome;
        const char* obsItem;
        const char* contCampo;
        const char* contTexto;
        const char* fiscoCampo;
        const char* fiscoTexto;
    };
    // The cases show both notes, only the tax authority note, and a contributor note without the
    // xCampo attribute, where xCampo stays empty.
    const Caso casos[] = {
        {"both",
         "<obsCont xCampo=\"Lote\"><xTexto>L-1</xTexto></obsCont>"
         "<obsFisco xCampo=\"Processo\"><xTexto>P-2</xTexto></obsFisco>",
         "Lote", "L-1", "Processo", "P-2"},
        {"only obsFisco", "<obsFisco xCampo=\"Processo\"><xTexto>P-2</xTexto></obsFisco>", "", "", "Processo",
         "P-2"},
        {"obsCont without xCampo", "<obsCont><xTexto>sem campo</xTexto></obsCont>", "", "sem campo", "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto l =
            LerItem("<prod><cProd>1</cProd></prod><obsItem>" + std::string(c.obsItem) + "</obsItem>");
        // A missing note group leaves both its fields empty.
        EXPECT_EQ(U8(l.Item(0).obsCont.xCampo), c.contCampo);
        EXPECT_EQ(U8(l.Item(0).obsCont.xTexto), c.contTexto);
        EXPECT_EQ(U8(l.Item(0).obsFisco.xCampo), c.fiscoCampo);
        EXPECT_EQ(U8(l.Item(0).obsFisco.xTexto), c.fiscoTexto);
    }
}

// The text tags of the taxes turn their entities back into characters, each into its own field.
TEST(ImpostosOutros, EveryTextTagTurnsItsEntitiesBack) {
    struct Caso {
        const char* imposto;
        const char* tag;
        // Returns the single field under test, so each case checks one text.
        std::function<const String&(const TImposto&)> campo;
    };
    // The IPI and ISSQN documents repeat so each case checks one field against its own text,
    // showing no value lands in a neighbouring field.
    const Caso casos[] = {
        {"<ICMS><ICMS10><UFST>U&amp;1</UFST></ICMS10></ICMS>", "U&1",
         [](const TImposto& i) -> const String& { return i.ICMS.UFST; }},
        {"<IPI><clEnq>c&amp;1</clEnq><CNPJProd>p&amp;2</CNPJProd><cSelo>s&amp;3</cSelo><cEnq>e&amp;4</cEnq>"
         "</IPI>",
         "c&1", [](const TImposto& i) -> const String& { return i.IPI.clEnq; }},
        {"<IPI><clEnq>c&amp;1</clEnq><CNPJProd>p&amp;2</CNPJProd><cSelo>s&amp;3</cSelo><cEnq>e&amp;4</cEnq>"
         "</IPI>",
         "p&2", [](const TImposto& i) -> const String& { return i.IPI.CNPJProd; }},
        {"<IPI><clEnq>c&amp;1</clEnq><CNPJProd>p&amp;2</CNPJProd><cSelo>s&amp;3</cSelo><cEnq>e&amp;4</cEnq>"
         "</IPI>",
         "s&3", [](const TImposto& i) -> const String& { return i.IPI.cSelo; }},
        {"<IPI><clEnq>c&amp;1</clEnq><CNPJProd>p&amp;2</CNPJProd><cSelo>s&amp;3</cSelo><cEnq>e&amp;4</cEnq>"
         "</IPI>",
         "e&4", [](const TImposto& i) -> const String& { return i.IPI.cEnq; }},
        {"<ISSQN><cListServ>l&amp;1</cListServ><cServico>v&amp;2</cServico><nProcesso>n&amp;3</nProcesso>"
         "</ISSQN>",
         "l&1", [](const TImposto& i) -> const String& { return i.ISSQN.cListServ; }},
        {"<ISSQN><cListServ>l&amp;1</cListServ><cServico>v&amp;2</cServico><nProcesso>n&amp;3</nProcesso>"
         "</ISSQN>",
         "v&2", [](const TImposto& i) -> const String& { return i.ISSQN.cServico; }},
        {"<ISSQN><cListServ>l&amp;1</cListServ><cServico>v&amp;2</cServico><nProcesso>n&amp;3</nProcesso>"
         "</ISSQN>",
         "n&3", [](const TImposto& i) -> const String& { return i.ISSQN.nProcesso; }},
    };
    for (const Caso& c : casos) {
        // The expected decoded text labels the case, since it is unique to one field.
        SCOPED_TRACE(c.tag);
        const auto l = LerImposto(c.imposto);
        EXPECT_EQ(U8(c.campo(Impostos(l))), c.tag);
    }
}

} // namespace
