// The parties read from small documents: present and absent groups, replacements and version gates.
#include "DocumentoTeste.h"
#include "EnderecoEsperado.h"
#include "ExpectThrowMsg.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace nfe;
using documento_teste::Ler;
using documento_teste::LerDocumento;
using documento_teste::U8;
using documento_teste::Valor;
using endereco_teste::ConfereEndereco;

// An issuer with every field filled, an escaped ampersand in xNome, and a CEP written with a
// hyphen and a leading zero.
constexpr std::string_view kEmit = R"(<emit><CNPJ>12345678000199</CNPJ><xNome>Padaria &amp; Cia</xNome>
<xFant>Padaria</xFant><enderEmit><xLgr>Rua A</xLgr><nro>10</nro><xCpl>Loja 2</xCpl><xBairro>Centro</xBairro>
<cMun>3550308</cMun><xMun>Sao Paulo</xMun><UF>SP</UF><CEP>01310-100</CEP><cPais>1058</cPais><xPais>Brasil</xPais>
<fone>1133334444</fone></enderEmit><IE>111222333444</IE><IEST>555</IEST><IM>777</IM><CNAE>1091101</CNAE>
<CRT>1</CRT></emit>)";

// xNome comes back with &amp; turned into &, and CRT 1 maps to crtSimplesNacional.
TEST(PartesLeitura, EmitFillsEveryFieldAndItsAddress) {
    auto nfe = Ler(kEmit);
    const TEmit& emit = nfe->Emit;
    EXPECT_EQ(U8(emit.CNPJCPF), "12345678000199");
    EXPECT_EQ(U8(emit.xNome), "Padaria & Cia");
    EXPECT_EQ(U8(emit.xFant), "Padaria");
    EXPECT_EQ(U8(emit.IE), "111222333444");
    EXPECT_EQ(U8(emit.IEST), "555");
    EXPECT_EQ(U8(emit.IM), "777");
    EXPECT_EQ(U8(emit.CNAE), "1091101");
    EXPECT_EQ(emit.CRT, TCRT::crtSimplesNacional);
    // Only the digits count: the hyphen and the leading zero are lost.
    ConfereEndereco(emit.EnderEmit, {"Rua A", "10", "Loja 2", "Centro", 3550308, "Sao Paulo", "SP", 1310100,
                                     1058, "Brasil", "1133334444"});
}

// CNPJ is taken when both tags are present. A CNPJ that is a single space falls back to CPF, and a
// group with neither tag gives an empty field.
TEST(PartesLeitura, CnpjOrCpf) {
    struct Caso {
        const char* nome;
        const char* corpo;
        const char* esperado;
    };
    const Caso casos[] = {
        {"both", "<emit><CNPJ>11</CNPJ><CPF>22</CPF></emit>", "11"},
        {"blank CNPJ", "<emit><CNPJ> </CNPJ><CPF>22</CPF></emit>", "22"},
        {"CPF only", "<emit><CPF>22</CPF></emit>", "22"},
        {"neither", "<emit><xNome>X</xNome></emit>", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(U8(Ler(c.corpo)->Emit.CNPJCPF), c.esperado);
    }
}

// A missing or empty CRT, code 3 and the code 4, which lies outside the table, all give
// crtRegimeNormal. Only 1 and 2 give the Simples values.
TEST(PartesLeitura, CrtCodes) {
    struct Caso {
        const char* nome;
        const char* corpo;
        TCRT esperado;
    };
    const Caso casos[] = {
        {"missing", "<emit><xNome>X</xNome></emit>", TCRT::crtRegimeNormal},
        {"empty", "<emit><CRT></CRT></emit>", TCRT::crtRegimeNormal},
        {"1", "<emit><CRT>1</CRT></emit>", TCRT::crtSimplesNacional},
        {"2", "<emit><CRT>2</CRT></emit>", TCRT::crtSimplesExcessoReceita},
        {"3", "<emit><CRT>3</CRT></emit>", TCRT::crtRegimeNormal},
        {"outside the table", "<emit><CRT>4</CRT></emit>", TCRT::crtRegimeNormal},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto nfe = std::make_unique<TNFe>();
        // CRT starts at a value other than the expected one, so a reading that leaves the field
        // untouched cannot pass by chance.
        nfe->Emit.CRT = c.esperado == TCRT::crtSimplesNacional ? TCRT::crtSimplesExcessoReceita
                                                               : TCRT::crtSimplesNacional;
        LerDocumento(*nfe, c.corpo);
        EXPECT_EQ(nfe->Emit.CRT, c.esperado);
    }
}

// The issuer's and the recipient's addresses get Brazil for a missing country; the places do not.
TEST(PartesLeitura, CountryReplacementInAddressesOnly) {
    // pais is one fragment of country tags that is put into all four groups, so each case compares
    // the addresses with the places on the same input.
    struct Caso {
        const char* nome;
        const char* pais;
        int32_t cPaisEndereco;
        const char* xPaisEndereco;
        int32_t cPaisLocal;
        const char* xPaisLocal;
    };
    const Caso casos[] = {
        {"missing", "", 1058, "BRASIL", 0, ""},
        {"empty and zero", "<cPais>0</cPais><xPais></xPais>", 1058, "BRASIL", 0, ""},
        {"zeros", "<cPais>0000</cPais><xPais> </xPais>", 1058, "BRASIL", 0, ""},
        {"foreign", "<cPais>1600</cPais><xPais>CHINA</xPais>", 1600, "CHINA", 1600, "CHINA"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::string pais = c.pais;
        auto nfe = std::make_unique<TNFe>();
        // These seeds, 7 and "X", show that reading overwrites the country. In the "zeros" case, a
        // code of 0000 and a name of one space give 1058 and BRASIL in both addresses, and 0 and
        // an empty name in pickup and delivery.
        nfe->Emit.EnderEmit.cPais = 7;
        nfe->Dest.EnderDest.xPais = u"X";
        nfe->Retirada.cPais = 7;
        nfe->Entrega.xPais = u"X";
        // Only emit and retirada get an xLgr. The entrega group holds nothing but the country
        // fragment and is still read, as the 0 it gives shows.
        LerDocumento(*nfe, "<emit><enderEmit><xLgr>A</xLgr>" + pais + "</enderEmit></emit><dest><enderDest>" +
                               pais + "</enderDest></dest><retirada><xLgr>B</xLgr>" + pais +
                               "</retirada><entrega>" + pais + "</entrega>");
        EXPECT_EQ(nfe->Emit.EnderEmit.cPais, c.cPaisEndereco);
        EXPECT_EQ(U8(nfe->Emit.EnderEmit.xPais), c.xPaisEndereco);
        EXPECT_EQ(nfe->Dest.EnderDest.cPais, c.cPaisEndereco);
        EXPECT_EQ(U8(nfe->Dest.EnderDest.xPais), c.xPaisEndereco);
        EXPECT_EQ(nfe->Retirada.cPais, c.cPaisLocal);
        EXPECT_EQ(U8(nfe->Retirada.xPais), c.xPaisLocal);
        EXPECT_EQ(nfe->Entrega.cPais, c.cPaisLocal);
        EXPECT_EQ(U8(nfe->Entrega.xPais), c.xPaisLocal);
    }
}

// An emit group without enderEmit leaves the seeded number "S/N" and the address's default Brazil
// values as they were, while xNome is still read.
TEST(PartesLeitura, EmitWithoutAddressKeepsTheAddress) {
    auto nfe = std::make_unique<TNFe>();
    nfe->Emit.EnderEmit.nro = u"S/N";
    LerDocumento(*nfe, "<emit><xNome>Loja</xNome></emit>");
    EXPECT_EQ(U8(nfe->Emit.xNome), "Loja");
    EXPECT_EQ(U8(nfe->Emit.EnderEmit.nro), "S/N");
    EXPECT_EQ(nfe->Emit.EnderEmit.cPais, 1058);
    EXPECT_EQ(U8(nfe->Emit.EnderEmit.xPais), "BRASIL");
}

// Without an emit group, the issuer's name and CRT keep their earlier values.
TEST(PartesLeitura, NoEmitKeepsTheIssuer) {
    auto nfe = std::make_unique<TNFe>();
    nfe->Emit.xNome = u"Antes";
    nfe->Emit.CRT = TCRT::crtSimplesNacional;
    LerDocumento(*nfe, "<dest><xNome>Cliente</xNome></dest>");
    EXPECT_EQ(U8(nfe->Emit.xNome), "Antes");
    EXPECT_EQ(nfe->Emit.CRT, TCRT::crtSimplesNacional);
}

// The CPF tag is present here too, but the next test shows it is not taken. The dates are written
// as year-month-day, and vDAR uses a dot for thousands and a comma for decimals.
TEST(PartesLeitura, AvulsaFillsEveryField) {
    auto nfe =
        Ler("<avulsa><CNPJ>11</CNPJ><CPF>22</CPF><xOrgao>SEFAZ</xOrgao><matr>9</matr><xAgente>Ana</xAgente>"
            "<fone>55</fone><UF>RS</UF><nDAR>D1</nDAR><dEmi>2019-02-28</dEmi><vDAR>1.234,56</vDAR>"
            "<repEmi>R1</repEmi><dPag>2019-03-01</dPag></avulsa>");
    const TAvulsa& avulsa = nfe->Avulsa;
    EXPECT_EQ(U8(avulsa.CNPJ), "11");
    EXPECT_EQ(U8(avulsa.xOrgao), "SEFAZ");
    EXPECT_EQ(U8(avulsa.matr), "9");
    EXPECT_EQ(U8(avulsa.xAgente), "Ana");
    EXPECT_EQ(U8(avulsa.fone), "55");
    EXPECT_EQ(U8(avulsa.UF), "RS");
    EXPECT_EQ(U8(avulsa.nDAR), "D1");
    EXPECT_EQ(avulsa.dEmi, rtl::EncodeDate(2019, 2, 28));
    EXPECT_EQ(avulsa.vDAR, Valor(12345600));
    EXPECT_EQ(U8(avulsa.repEmi), "R1");
    EXPECT_EQ(avulsa.dPag, rtl::EncodeDate(2019, 3, 1));
}

TEST(PartesLeitura, AvulsaTakesOnlyTheCnpjTag) {
    EXPECT_EQ(U8(Ler("<avulsa><CPF>22</CPF></avulsa>")->Avulsa.CNPJ), "");
}

// 30 February cannot be encoded, so EConvertError ends the whole reading. nDAR, read before the
// date, is kept. vDAR, after it, stays at Valor(0), and the later retirada group is never reached.
TEST(PartesLeitura, ImpossibleAvulsaDateEndsTheReading) {
    auto nfe = std::make_unique<TNFe>();
    EXPECT_THROW_MSG(LerDocumento(*nfe,
                                  "<avulsa><nDAR>D1</nDAR><dEmi>2019-02-30</dEmi><vDAR>5</vDAR></avulsa>"
                                  "<retirada><xNome>Depois</xNome></retirada>"),
                     rtl::EConvertError, u"Invalid argument to date encode");
    EXPECT_EQ(U8(nfe->Avulsa.nDAR), "D1");
    EXPECT_EQ(nfe->Avulsa.vDAR, Valor(0));
    EXPECT_EQ(U8(nfe->Retirada.xNome), "");
}

// A recipient with CPF only, no xCpl and no country tags, so its address gets the Brazil
// replacement.
constexpr std::string_view kDest = R"(<dest><CPF>12345678909</CPF><idEstrangeiro>E1</idEstrangeiro>
<xNome>Cliente</xNome><enderDest><xLgr>Rua B</xLgr><nro>2</nro><xBairro>Bela Vista</xBairro><cMun>4314902</cMun>
<xMun>Porto Alegre</xMun><UF>RS</UF><CEP>90000000</CEP><fone>5133</fone></enderDest><indIEDest>2</indIEDest>
<IE>ISENTO</IE><ISUF>123</ISUF><IM>456</IM><email>c@x.com</email></dest>)";

// indIEDest 2 maps to inIsento, and the CEP is read as the number 90000000.
TEST(PartesLeitura, DestFillsEveryFieldAndItsAddress) {
    auto nfe = Ler(kDest);
    const TDest& dest = nfe->Dest;
    EXPECT_EQ(U8(dest.CNPJCPF), "12345678909");
    EXPECT_EQ(U8(dest.idEstrangeiro), "E1");
    EXPECT_EQ(U8(dest.xNome), "Cliente");
    EXPECT_EQ(dest.indIEDest, TindIEDest::inIsento);
    EXPECT_EQ(U8(dest.IE), "ISENTO");
    EXPECT_EQ(U8(dest.ISUF), "123");
    EXPECT_EQ(U8(dest.IM), "456");
    EXPECT_EQ(U8(dest.Email), "c@x.com");
    ConfereEndereco(dest.EnderDest, {"Rua B", "2", "", "Bela Vista", 4314902, "Porto Alegre", "RS", 90000000,
                                     1058, "BRASIL", "5133"});
}

TEST(PartesLeitura, DestVersionGatesAndRecipientIndicator) {
    struct Caso {
        const char* nome;
        const char* versao;
        const char* corpo;
        TindIEDest indIEDest;
        const char* idEstrangeiro;
        const char* IM;
        const char* Email;
    };
    const Caso casos[] = {
        // Before 3.00 the three newer tags are not read, the e-mail is.
        {"2.00", "2.00",
         "<dest><idEstrangeiro>E</idEstrangeiro><indIEDest>2</indIEDest><IM>9</IM><email>e</email></dest>",
         TindIEDest::inIsento, "antes", "antes", "e"},
        // A version of 0 reads as 2.00.
        {"0", "0", "<dest><indIEDest>9</indIEDest><IM>9</IM></dest>", TindIEDest::inIsento, "antes", "antes",
         ""},
        {"3.00", "3.00", "<dest><idEstrangeiro>E</idEstrangeiro><indIEDest>9</indIEDest><IM>9</IM></dest>",
         TindIEDest::inNaoContribuinte, "E", "9", ""},
        {"3.10 without indIEDest", "3.10", "<dest><xNome>X</xNome></dest>", TindIEDest::inContribuinte, "",
         "", ""},
        {"4.00 unknown code", "4.00", "<dest><indIEDest>5</indIEDest></dest>", TindIEDest::inContribuinte, "",
         "", ""},
        {"no dest", "4.00", "<emit><xNome>X</xNome></emit>", TindIEDest::inNaoContribuinte, "antes", "antes",
         "antes"},
        {"no dest before 3.00", "2.00", "", TindIEDest::inNaoContribuinte, "antes", "antes", "antes"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto nfe = std::make_unique<TNFe>();
        nfe->Dest.indIEDest = TindIEDest::inIsento;
        nfe->Dest.idEstrangeiro = u"antes";
        nfe->Dest.IM = u"antes";
        nfe->Dest.Email = u"antes";
        nfe->Dest.EnderDest.nro = u"antes";
        // No case has an enderDest, so the seeded number must survive in every version.
        LerDocumento(*nfe, c.corpo, c.versao);
        EXPECT_EQ(nfe->Dest.indIEDest, c.indIEDest);
        EXPECT_EQ(U8(nfe->Dest.idEstrangeiro), c.idEstrangeiro);
        EXPECT_EQ(U8(nfe->Dest.IM), c.IM);
        EXPECT_EQ(U8(nfe->Dest.Email), c.Email);
        EXPECT_EQ(U8(nfe->Dest.EnderDest.nro), "antes");
    }
}

// The pickup place is read with its full address, and the hyphen is dropped from its CEP, giving
// 80000000. The delivery place's empty CNPJ falls back to CPF, and its missing xLgr reads as
// empty.
TEST(PartesLeitura, RetiradaAndEntregaFillEveryField) {
    auto nfe = Ler(
        "<retirada><CNPJ>11</CNPJ><xNome>Deposito</xNome><xLgr>Rua C</xLgr><nro>3</nro><xCpl>Fundos</xCpl>"
        "<xBairro>Industrial</xBairro><cMun>4106902</cMun><xMun>Curitiba</xMun><UF>PR</UF>"
        "<CEP>80000-000</CEP><cPais>1058</cPais><xPais>BRASIL</xPais><fone>41</fone>"
        "<email>d@x.com</email><IE>999</IE></retirada>"
        "<entrega><CNPJ></CNPJ><CPF>22</CPF><xNome>Casa</xNome><cMun>12</cMun></entrega>");
    const TRetirada& r = nfe->Retirada;
    EXPECT_EQ(U8(r.CNPJCPF), "11");
    EXPECT_EQ(U8(r.xNome), "Deposito");
    ConfereEndereco(
        r, {"Rua C", "3", "Fundos", "Industrial", 4106902, "Curitiba", "PR", 80000000, 1058, "BRASIL", "41"});
    EXPECT_EQ(U8(r.Email), "d@x.com");
    EXPECT_EQ(U8(r.IE), "999");
    const TEntrega& e = nfe->Entrega;
    EXPECT_EQ(U8(e.CNPJCPF), "22");
    EXPECT_EQ(U8(e.xNome), "Casa");
    EXPECT_EQ(e.cMun, 12);
    EXPECT_EQ(U8(e.xLgr), "");
}

// Unlike autXML, the avulsa, pickup and delivery groups left out of the document keep whatever
// their fields held.
TEST(PartesLeitura, AbsentPlacesKeepTheirFields) {
    auto nfe = std::make_unique<TNFe>();
    nfe->Retirada.xNome = u"R";
    nfe->Entrega.cMun = 5;
    nfe->Avulsa.nDAR = u"A";
    LerDocumento(*nfe, "<emit><xNome>X</xNome></emit>");
    EXPECT_EQ(U8(nfe->Retirada.xNome), "R");
    EXPECT_EQ(nfe->Entrega.cMun, 5);
    EXPECT_EQ(U8(nfe->Avulsa.nDAR), "A");
}

// The seeded entry "antigo" is gone in every case, even with no autXML at all, so the list is
// cleared before reading. Each entry takes CNPJ, or CPF when the CNPJ is absent or empty.
TEST(PartesLeitura, AutXmlList) {
    struct Caso {
        const char* nome;
        const char* corpo;
        std::vector<std::string> esperado;
    };
    const Caso casos[] = {
        {"none: the list is emptied", "<emit><xNome>X</xNome></emit>", {}},
        {"one", "<autXML><CNPJ>11</CNPJ></autXML>", {"11"}},
        {"several, in document order",
         "<autXML><CPF>22</CPF></autXML><autXML><CNPJ>33</CNPJ></autXML><autXML><CNPJ></CNPJ><CPF>44</CPF></"
         "autXML>",
         {"22", "33", "44"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto nfe = std::make_unique<TNFe>();
        nfe->autXML.New().CNPJCPF = u"antigo";
        LerDocumento(*nfe, c.corpo);
        // Checking the count with ASSERT first keeps the index loop within the list.
        ASSERT_EQ(nfe->autXML.Count(), static_cast<int32_t>(c.esperado.size()));
        for (int32_t i = 0; i < nfe->autXML.Count(); ++i) {
            EXPECT_EQ(U8(nfe->autXML.Items(i).CNPJCPF), c.esperado[static_cast<size_t>(i)]);
        }
    }
}

// A new TNFe already holds Brazil and 1058 in both addresses, crtRegimeNormal and inContribuinte.
// The places start with no country, and the autXML list starts empty.
TEST(PartesDocumento, NewDocumentAddressDefaults) {
    TNFe nfe;
    EXPECT_EQ(U8(nfe.Emit.EnderEmit.xPais), "BRASIL");
    EXPECT_EQ(nfe.Emit.EnderEmit.cPais, 1058);
    EXPECT_EQ(U8(nfe.Dest.EnderDest.xPais), "BRASIL");
    EXPECT_EQ(nfe.Dest.EnderDest.cPais, 1058);
    EXPECT_EQ(nfe.Emit.CRT, TCRT::crtRegimeNormal);
    EXPECT_EQ(nfe.Dest.indIEDest, TindIEDest::inContribuinte);
    EXPECT_EQ(nfe.Retirada.cPais, 0);
    EXPECT_EQ(U8(nfe.Entrega.xPais), "");
    EXPECT_EQ(nfe.autXML.Count(), 0);
}

// Every text field of the parties is text read with its entities turned back into characters; each tag
// holds its own value, so a field that takes a neighbour's tag shows.
TEST(PartesLeitura, EveryTextFieldTurnsItsEntitiesBack) {
    using Grupo = documento_teste::GrupoDeTextos<TNFe>;
    using Campo = Grupo::Campo;
    // Builds a field from a tag name, a member pointer and a function that picks the address out
    // of the document. The same member list then serves enderEmit, enderDest and the retirada
    // fields.
    const auto endereco = [](const char* tag, auto membro, auto ender) {
        return Campo{tag, [membro, ender](const TNFe& n) -> const String& { return ender(n).*membro; }};
    };
    const auto enderEmit = [](const TNFe& n) -> const TEndereco& { return n.Emit.EnderEmit; };
    const auto enderDest = [](const TNFe& n) -> const TEndereco& { return n.Dest.EnderDest; };
    const auto retirada = [](const TNFe& n) -> const TRetirada& { return n.Retirada; };
    // Each group gives its opening and closing tags and every text field with the function that
    // reads it back. Dest is listed under CPF, and retirada mixes its own fields with
    // address-style ones.
    const Grupo grupos[] = {
        {"<emit>",
         "</emit>",
         {{"CNPJ", [](const TNFe& n) -> const String& { return n.Emit.CNPJCPF; }},
          {"xNome", [](const TNFe& n) -> const String& { return n.Emit.xNome; }},
          {"xFant", [](const TNFe& n) -> const String& { return n.Emit.xFant; }},
          {"IE", [](const TNFe& n) -> const String& { return n.Emit.IE; }},
          {"IEST", [](const TNFe& n) -> const String& { return n.Emit.IEST; }},
          {"IM", [](const TNFe& n) -> const String& { return n.Emit.IM; }},
          {"CNAE", [](const TNFe& n) -> const String& { return n.Emit.CNAE; }}}},
        {"<emit><enderEmit>",
         "</enderEmit></emit>",
         {endereco("xLgr", &TEndereco::xLgr, enderEmit), endereco("nro", &TEndereco::nro, enderEmit),
          endereco("xCpl", &TEndereco::xCpl, enderEmit), endereco("xBairro", &TEndereco::xBairro, enderEmit),
          endereco("xMun", &TEndereco::xMun, enderEmit), endereco("UF", &TEndereco::UF, enderEmit),
          endereco("xPais", &TEndereco::xPais, enderEmit), endereco("fone", &TEndereco::fone, enderEmit)}},
        {"<avulsa>",
         "</avulsa>",
         {{"CNPJ", [](const TNFe& n) -> const String& { return n.Avulsa.CNPJ; }},
          {"xOrgao", [](const TNFe& n) -> const String& { return n.Avulsa.xOrgao; }},
          {"matr", [](const TNFe& n) -> const String& { return n.Avulsa.matr; }},
          {"xAgente", [](const TNFe& n) -> const String& { return n.Avulsa.xAgente; }},
          {"fone", [](const TNFe& n) -> const String& { return n.Avulsa.fone; }},
          {"UF", [](const TNFe& n) -> const String& { return n.Avulsa.UF; }},
          {"nDAR", [](const TNFe& n) -> const String& { return n.Avulsa.nDAR; }},
          {"repEmi", [](const TNFe& n) -> const String& { return n.Avulsa.repEmi; }}}},
        {"<dest>",
         "</dest>",
         {{"CPF", [](const TNFe& n) -> const String& { return n.Dest.CNPJCPF; }},
          {"idEstrangeiro", [](const TNFe& n) -> const String& { return n.Dest.idEstrangeiro; }},
          {"xNome", [](const TNFe& n) -> const String& { return n.Dest.xNome; }},
          {"IE", [](const TNFe& n) -> const String& { return n.Dest.IE; }},
          {"ISUF", [](const TNFe& n) -> const String& { return n.Dest.ISUF; }},
          {"IM", [](const TNFe& n) -> const String& { return n.Dest.IM; }},
          {"email", [](const TNFe& n) -> const String& { return n.Dest.Email; }}}},
        {"<dest><enderDest>",
         "</enderDest></dest>",
         {endereco("xLgr", &TEndereco::xLgr, enderDest), endereco("nro", &TEndereco::nro, enderDest),
          endereco("xCpl", &TEndereco::xCpl, enderDest), endereco("xBairro", &TEndereco::xBairro, enderDest),
          endereco("xMun", &TEndereco::xMun, enderDest), endereco("UF", &TEndereco::UF, enderDest),
          endereco("xPais", &TEndereco::xPais, enderDest), endereco("fone", &TEndereco::fone, enderDest)}},
        {"<retirada>",
         "</retirada>",
         {{"CNPJ", [](const TNFe& n) -> const String& { return n.Retirada.CNPJCPF; }},
          {"xNome", [](const TNFe& n) -> const String& { return n.Retirada.xNome; }},
          endereco("xLgr", &TRetirada::xLgr, retirada),
          endereco("nro", &TRetirada::nro, retirada),
          endereco("xCpl", &TRetirada::xCpl, retirada),
          endereco("xBairro", &TRetirada::xBairro, retirada),
          endereco("xMun", &TRetirada::xMun, retirada),
          endereco("UF", &TRetirada::UF, retirada),
          endereco("xPais", &TRetirada::xPais, retirada),
          endereco("fone", &TRetirada::fone, retirada),
          {"email", [](const TNFe& n) -> const String& { return n.Retirada.Email; }},
          {"IE", [](const TNFe& n) -> const String& { return n.Retirada.IE; }}}},
    };
    // Each group is read as one document built from it. Each field is compared with its expected
    // text, and the tag is streamed into the message so a failure names the field.
    for (const Grupo& g : grupos) {
        SCOPED_TRACE(g.abre);
        auto nfe = Ler(g.Corpo());
        for (const Campo& c : g.campos) {
            EXPECT_EQ(U8(c.campo(*nfe)), Grupo::Esperado(c)) << c.tag;
        }
    }
}

} // namespace
