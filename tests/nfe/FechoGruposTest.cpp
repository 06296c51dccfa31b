// The closing groups read from small documents: present, absent, and the failures they raise.
#include "DocumentoTeste.h"
#include "ExpectThrowMsg.h"
#include "nfe/NFeDocumento.h"
#include "nfe/NFeReader.h"
#include "rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

namespace {

using namespace nfe;
using documento_teste::Documento;
using documento_teste::Ler;
using documento_teste::LerTexto;
using documento_teste::U8;
using rtl::String;

// An authorised document: the envelope carries the document and, after it, the protocol.
String Processo(std::u16string_view corpo, std::u16string_view protocolo) {
    // The protocol text is added after the wrapped document and before the closing tag, so readers
    // that search the whole text still find a signature or protocol placed after the document's
    // own content.
    String texto = u"<nfeProc versao=\"4.00\">" + Documento(corpo);
    texto += protocolo;
    texto += u"</nfeProc>";
    return texto;
}

// One expected list item, as narrow texts compared with the U8 form of the item's xCampo and
// xTexto.
struct Observacao {
    const char* xCampo;
    const char* xTexto;
};

// The observations of a list, in order: as many as expected, each with its field name and text.
template <class Lista>
void ExpectObservacoes(const Lista& lista, std::initializer_list<Observacao> esperadas) {
    // An ASSERT returns only from this helper, so Items(i) is never called past the end; callers
    // wrap it in ASSERT_NO_FATAL_FAILURE when the test itself must stop on a count mismatch.
    ASSERT_EQ(lista.Count(), static_cast<int32_t>(esperadas.size()));
    // The index walks the list in step with the expected values, so order is checked too:
    // {"a","um"},{"b","dois"} means item 0 is "a" and item 1 is "b".
    int32_t i = 0;
    for (const Observacao& o : esperadas) {
        EXPECT_EQ(U8(lista.Items(i).xCampo), o.xCampo);
        EXPECT_EQ(U8(lista.Items(i).xTexto), o.xTexto);
        ++i;
    }
}

TEST(FechoTabelas, CodesInTableOrderAndUnknownCodes) {
    struct Caso {
        const char* nome;
        std::u16string_view codigo;
        TIndicadorProcesso indProc;
        bool indProcOk;
        TtpAto tpAto;
        bool tpAtoOk;
    };
    // Each code goes through both converters. The flags say which table knows it. When a table
    // rejects a code, the expected value is its first enumerator: ipSEFAZ for the origin and
    // taNenhum for the act.
    const Caso casos[] = {
        {"0", u"0", TIndicadorProcesso::ipSEFAZ, true, TtpAto::taNenhum, false},
        {"1", u"1", TIndicadorProcesso::ipJusticaFederal, true, TtpAto::taNenhum, false},
        {"2", u"2", TIndicadorProcesso::ipJusticaEstadual, true, TtpAto::taNenhum, false},
        {"3", u"3", TIndicadorProcesso::ipSecexRFB, true, TtpAto::taNenhum, false},
        {"9", u"9", TIndicadorProcesso::ipOutros, true, TtpAto::taNenhum, false},
        // The empty text is a code of the act table only.
        {"empty", u"", TIndicadorProcesso::ipSEFAZ, false, TtpAto::taNenhum, true},
        {"08", u"08", TIndicadorProcesso::ipSEFAZ, false, TtpAto::taTermoAcordo, true},
        {"10", u"10", TIndicadorProcesso::ipSEFAZ, false, TtpAto::taRegimeEspecial, true},
        {"12", u"12", TIndicadorProcesso::ipSEFAZ, false, TtpAto::taAutorizacaoEspecifica, true},
        // Codes are texts: 8 is not 08.
        {"8", u"8", TIndicadorProcesso::ipSEFAZ, false, TtpAto::taNenhum, false},
        {"4", u"4", TIndicadorProcesso::ipSEFAZ, false, TtpAto::taNenhum, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The flag starts opposite to the expected result, so each case proves the converter
        // writes it. For "08", ok starts true and must end false for indProc, then starts false
        // and must end true for tpAto.
        bool ok = !c.indProcOk;
        EXPECT_EQ(StrToindProc(ok, c.codigo), c.indProc);
        EXPECT_EQ(ok, c.indProcOk);
        ok = !c.tpAtoOk;
        EXPECT_EQ(StrTotpAto(ok, c.codigo), c.tpAto);
        EXPECT_EQ(ok, c.tpAtoOk);
    }
    EXPECT_EQ(U8(indProcToStr(TIndicadorProcesso::ipOutros)), "9");
    EXPECT_EQ(U8(tpAtoToStr(TtpAto::taTermoAcordo)), "08");
    // taNenhum maps back to the empty text, the same code the "empty" case accepts.
    EXPECT_EQ(U8(tpAtoToStr(TtpAto::taNenhum)), "");
}

TEST(FechoGrupos, PresentGroupsFillTheirFields) {
    auto nfe = Ler(u"<infIntermed><CNPJ>12345678000199</CNPJ><idCadIntTran>loja&amp;cia</idCadIntTran>"
                   u"</infIntermed>"
                   u"<infAdic><infAdFisco>fisco</infAdFisco><infCpl>complemento</infCpl></infAdic>"
                   u"<compra><xNEmp>E1</xNEmp><xPed>P2</xPed><xCont>C3</xCont></compra>"
                   u"<infRespTec><CNPJ>11222333000144</CNPJ><xContato>Ana</xContato>"
                   u"<email>a@b.c</email><fone>1133334444</fone><idCSRT>01</idCSRT>"
                   u"<hashCSRT>aGFzaA==</hashCSRT></infRespTec>");
    EXPECT_EQ(U8(nfe->infIntermed.CNPJ), "12345678000199");
    // The "&amp;" in the source comes back as a single "&".
    EXPECT_EQ(U8(nfe->infIntermed.idCadIntTran), "loja&cia");
    EXPECT_EQ(U8(nfe->InfAdic.infAdFisco), "fisco");
    EXPECT_EQ(U8(nfe->InfAdic.infCpl), "complemento");
    EXPECT_EQ(U8(nfe->compra.xNEmp), "E1");
    EXPECT_EQ(U8(nfe->compra.xPed), "P2");
    EXPECT_EQ(U8(nfe->compra.xCont), "C3");
    EXPECT_EQ(U8(nfe->infRespTec.CNPJ), "11222333000144");
    EXPECT_EQ(U8(nfe->infRespTec.xContato), "Ana");
    EXPECT_EQ(U8(nfe->infRespTec.email), "a@b.c");
    EXPECT_EQ(U8(nfe->infRespTec.fone), "1133334444");
    // idCSRT is read as an integer, so the text "01" becomes 1.
    EXPECT_EQ(nfe->infRespTec.idCSRT, 1);
    EXPECT_EQ(U8(nfe->infRespTec.hashCSRT), "aGFzaA==");
}

TEST(FechoGrupos, MissingTagsOfAPresentGroupWriteEmptyValues) {
    TNFe nfe;
    nfe.infIntermed.CNPJ = u"antes";
    nfe.compra.xPed = u"antes";
    nfe.infRespTec.idCSRT = 7;
    // These values are set before reading so the test can show that a present group overwrites all
    // of its fields, and not only the tags it contains. vFor 5 becomes Currency{} because cana is
    // present without a vFor tag.
    nfe.cana.vFor = rtl::Currency::FromInt(5);
    // An intermediary identified by CPF: only CNPJ is looked for.
    LerTexto(nfe,
             Documento(u"<infIntermed><CPF>12345678901</CPF></infIntermed><compra><xNEmp>E</xNEmp></compra>"
                       u"<infRespTec><CNPJ>1</CNPJ></infRespTec><cana><safra>2020</safra></cana>"));
    EXPECT_EQ(U8(nfe.infIntermed.CNPJ), "");
    EXPECT_EQ(U8(nfe.compra.xPed), "");
    EXPECT_EQ(nfe.infRespTec.idCSRT, 0);
    // cana is present but has no vFor, so the 5 set earlier is reset to the default currency
    // value.
    EXPECT_EQ(nfe.cana.vFor, rtl::Currency{});
    EXPECT_EQ(U8(nfe.cana.safra), "2020");
}

TEST(FechoGrupos, AbsentGroupsKeepWhatTheyHeld) {
    // Each closing group and each of its lists gets a value first. The document holds only ide and
    // no protocol, so every check below expects the earlier value to survive, list counts
    // included.
    TNFe nfe;
    nfe.infIntermed.CNPJ = u"i";
    nfe.InfAdic.infCpl = u"c";
    nfe.InfAdic.obsCont.New().xTexto = u"o";
    nfe.InfAdic.obsFisco.New();
    nfe.InfAdic.procRef.New();
    nfe.exporta.UFSaidaPais = u"SP";
    nfe.compra.xPed = u"p";
    nfe.cana.safra = u"s";
    nfe.cana.fordia.New().dia = 3;
    nfe.cana.deduc.New();
    nfe.infRespTec.fone = u"f";
    nfe.infNFeSupl.qrCode = u"q";
    nfe.procNFe.nProt = u"n";
    nfe.procNFe.cStat = 100;
    // Even the protocol fields nProt and cStat survive, because this text has no protocol after
    // the document.
    LerTexto(nfe, Documento(u"<ide><nNF>1</nNF></ide>"));

    EXPECT_EQ(U8(nfe.infIntermed.CNPJ), "i");
    EXPECT_EQ(U8(nfe.InfAdic.infCpl), "c");
    ASSERT_EQ(nfe.InfAdic.obsCont.Count(), 1);
    EXPECT_EQ(U8(nfe.InfAdic.obsCont.Items(0).xTexto), "o");
    EXPECT_EQ(nfe.InfAdic.obsFisco.Count(), 1);
    EXPECT_EQ(nfe.InfAdic.procRef.Count(), 1);
    EXPECT_EQ(U8(nfe.exporta.UFSaidaPais), "SP");
    EXPECT_EQ(U8(nfe.compra.xPed), "p");
    EXPECT_EQ(U8(nfe.cana.safra), "s");
    ASSERT_EQ(nfe.cana.fordia.Count(), 1);
    EXPECT_EQ(nfe.cana.fordia.Items(0).dia, 3);
    EXPECT_EQ(nfe.cana.deduc.Count(), 1);
    EXPECT_EQ(U8(nfe.infRespTec.fone), "f");
    EXPECT_EQ(U8(nfe.infNFeSupl.qrCode), "q");
    EXPECT_EQ(U8(nfe.procNFe.nProt), "n");
    EXPECT_EQ(nfe.procNFe.cStat, 100);
}

TEST(FechoGrupos, NewDocumentWithoutClosingGroupsHoldsDefaults) {
    // A fresh TNFe read from a document without closing groups shows the defaults: tpAmb is
    // taProducao, the numbers are zero, the strings are empty and the lists hold nothing.
    auto nfe = Ler(u"<ide><nNF>1</nNF></ide>");
    const TProcNFe& p = nfe->procNFe;
    EXPECT_EQ(p.tpAmb, TTipoAmbiente::taProducao);
    EXPECT_EQ(p.dhRecbto, 0.0);
    EXPECT_EQ(p.cStat, 0);
    EXPECT_EQ(p.cMsg, 0);
    // Pointers let one loop check all twelve strings of the protocol record.
    for (const String* s : {&p.PathNFe, &p.PathRetConsReciNFe, &p.PathRetConsSitNFe, &p.verAplic, &p.chNFe,
                            &p.nProt, &p.digVal, &p.xMotivo, &p.Versao, &p.xMsg, &p.XML_NFe, &p.XML_prot}) {
        EXPECT_TRUE(s->empty());
    }
    EXPECT_TRUE(nfe->signature.URI.empty());
    EXPECT_TRUE(nfe->signature.DigestValue.empty());
    EXPECT_EQ(nfe->InfAdic.obsCont.Count(), 0);
    EXPECT_EQ(nfe->cana.fordia.Count(), 0);
}

TEST(FechoInfAdic, ListsAreReadInDocumentOrderFromTheirOwnStartTags) {
    // Attributes are taken in double or single quotes, and an obsCont without xCampo gives an
    // empty field. The procRef items mix known and unknown codes for both tables.
    auto nfe = Ler(u"<infAdic><infCpl>x</infCpl>"
                   u"<obsCont xCampo=\"um\"><xTexto>primeiro</xTexto></obsCont>"
                   u"<obsCont xCampo='dois'><xTexto>segundo</xTexto></obsCont>"
                   u"<obsCont><xTexto>sem campo</xTexto></obsCont>"
                   u"<obsFisco xCampo=\"f\"><xTexto>fisco</xTexto></obsFisco>"
                   u"<procRef><nProc>P1</nProc><indProc>9</indProc></procRef>"
                   u"<procRef><nProc>P2</nProc><indProc>4</indProc><tpAto>08</tpAto></procRef>"
                   u"<procRef><nProc>P3</nProc><indProc>1</indProc><tpAto>8</tpAto></procRef>"
                   u"<procRef><nProc>P4</nProc><indProc>3</indProc><tpAto>12</tpAto></procRef>"
                   u"</infAdic>");
    const TInfAdic& a = nfe->InfAdic;
    // ASSERT_NO_FATAL_FAILURE turns a count mismatch inside the helper into a stop for this test,
    // so the procRef checks do not run on a wrong list.
    ASSERT_NO_FATAL_FAILURE(
        ExpectObservacoes(a.obsCont, {{"um", "primeiro"}, {"dois", "segundo"}, {"", "sem campo"}}));
    ASSERT_NO_FATAL_FAILURE(ExpectObservacoes(a.obsFisco, {{"f", "fisco"}}));

    struct Esperado {
        const char* nProc;
        TIndicadorProcesso indProc;
        TtpAto tpAto;
    };
    // The expected codes follow the table test. Origin "4" falls back to ipSEFAZ, act "8" falls
    // back to taNenhum, and a missing tpAto also gives taNenhum.
    const Esperado procRef[] = {
        {"P1", TIndicadorProcesso::ipOutros, TtpAto::taNenhum},
        {"P2", TIndicadorProcesso::ipSEFAZ, TtpAto::taTermoAcordo}, // 4 is no origin code
        {"P3", TIndicadorProcesso::ipJusticaFederal, TtpAto::taNenhum},
        {"P4", TIndicadorProcesso::ipSecexRFB, TtpAto::taAutorizacaoEspecifica},
    };
    ASSERT_EQ(a.procRef.Count(), 4);
    for (int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(procRef[i].nProc);
        EXPECT_EQ(U8(a.procRef.Items(i).nProc), procRef[i].nProc);
        EXPECT_EQ(a.procRef.Items(i).indProc, procRef[i].indProc);
        EXPECT_EQ(a.procRef.Items(i).tpAto, procRef[i].tpAto);
    }
}

// Without a "</obsCont>" each item number skips only a few characters, so the elements are found again and
// again, as many times as their text is long: each is one item.
TEST(FechoInfAdic, ElementFoundAgainForTheNextNumbersIsOneItem) {
    // 5000 characters after each item give the reader many positions from which to find the same
    // element again.
    const String longo(5000, u'x');
    auto nfe = Ler(u"<infAdic><obsCont xCampo=\"a\"><xTexto>um</xTexto>" + longo +
                   u"<obsCont xCampo=\"b\"><xTexto>dois</xTexto>" + longo + u"</obsCont:fim></infAdic>");
    // Despite the repeated finds, the list holds exactly two items, "a" and "b".
    ExpectObservacoes(nfe->InfAdic.obsCont, {{"a", "um"}, {"b", "dois"}});
}

TEST(FechoInfAdic, PresentGroupReplacesItsListsAndIgnoresObservationsOfTheItems) {
    // Stale items in all three lists show the clearing. The item-level obsCont and obsFisco use
    // the same tag names, yet none of them lands in the document's lists.
    TNFe nfe;
    nfe.InfAdic.obsCont.New();
    nfe.InfAdic.obsFisco.New();
    nfe.InfAdic.procRef.New();
    LerTexto(nfe, Documento(u"<det nItem=\"1\"><prod><cProd>1</cProd></prod>"
                            u"<obsItem><obsCont xCampo=\"item\"><xTexto>do item</xTexto></obsCont>"
                            u"<obsFisco xCampo=\"item\"><xTexto>do item</xTexto></obsFisco></obsItem></det>"
                            u"<infAdic><infCpl>sem observacoes</infCpl></infAdic>"));
    EXPECT_EQ(U8(nfe.InfAdic.infCpl), "sem observacoes");
    // The present infAdic empties its lists even though it contains no list tags.
    EXPECT_EQ(nfe.InfAdic.obsCont.Count(), 0);
    EXPECT_EQ(nfe.InfAdic.obsFisco.Count(), 0);
    EXPECT_EQ(nfe.InfAdic.procRef.Count(), 0);
}

TEST(FechoExporta, EitherLayoutLeavesTheOtherTagsEmpty) {
    struct Caso {
        const char* nome;
        std::u16string_view corpo;
        const char* UFembarq;
        const char* xLocEmbarq;
        const char* UFSaidaPais;
        const char* xLocExporta;
        const char* xLocDespacho;
    };
    // Each case fills one export layout only. The "velho" values set before reading must become
    // empty whenever they belong to the other layout: in "older", UFSaidaPais goes from "velho" to
    // "".
    const Caso casos[] = {
        {"older", u"<exporta><UFEmbarq>PR</UFEmbarq><xLocEmbarq>Paranagua</xLocEmbarq></exporta>", "PR",
         "Paranagua", "", "", ""},
        {"newer",
         u"<exporta><UFSaidaPais>SP</UFSaidaPais><xLocExporta>Santos</xLocExporta>"
         u"<xLocDespacho>Campinas</xLocDespacho></exporta>",
         "", "", "SP", "Santos", "Campinas"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TNFe nfe;
        nfe.exporta.UFembarq = u"velho";
        nfe.exporta.UFSaidaPais = u"velho";
        LerTexto(nfe, Documento(c.corpo));
        EXPECT_EQ(U8(nfe.exporta.UFembarq), c.UFembarq);
        EXPECT_EQ(U8(nfe.exporta.xLocEmbarq), c.xLocEmbarq);
        EXPECT_EQ(U8(nfe.exporta.UFSaidaPais), c.UFSaidaPais);
        EXPECT_EQ(U8(nfe.exporta.xLocExporta), c.xLocExporta);
        EXPECT_EQ(U8(nfe.exporta.xLocDespacho), c.xLocDespacho);
    }
}

TEST(FechoCana, ValuesDailySuppliesAndDeductions) {
    String corpo = u"<cana><safra>2013/2014</safra><ref>06/2013</ref>";
    // Days 1 to 31 each carry a quantity of ten times the day, so day 31 has qtde 310.
    for (int dia = 1; dia <= 31; ++dia) {
        corpo += u"<forDia dia=\"" + rtl::IntToStr(dia) + u"\"><qtde>" + rtl::IntToStr(dia * 10) +
                 u"</qtde></forDia>";
    }
    corpo +=
        u"<qTotMes>1234.5678901</qTotMes><qTotAnt>10</qTotAnt><qTotGer>1244.5678901</qTotGer>"
        u"<vFor>900.00</vFor><vTotDed>20.70</vTotDed><vLiqFor>879.30</vLiqFor>"
        u"<deduc><xDed>frete</xDed><vDed>20.50</vDed></deduc><deduc><xDed>taxa</xDed><vDed>0.2</vDed></deduc>"
        u"</cana>";
    auto nfe = Ler(corpo);
    const TCana& c = nfe->cana;
    EXPECT_EQ(U8(c.safra), "2013/2014");
    EXPECT_EQ(U8(c.ref), "06/2013");
    // The quantities are doubles and keep all seven decimals of 1234.5678901.
    EXPECT_DOUBLE_EQ(c.qTotMes, 1234.5678901);
    EXPECT_DOUBLE_EQ(c.qTotAnt, 10.0);
    EXPECT_DOUBLE_EQ(c.qTotGer, 1244.5678901);
    EXPECT_EQ(c.vFor, rtl::Currency::FromInt(900));
    // A Currency raw value counts ten-thousandths, as these pairs show: FromRaw(207000) is 20.70
    // and FromRaw(8793000) is 879.30.
    EXPECT_EQ(c.vTotDed, rtl::Currency::FromRaw(207000));
    EXPECT_EQ(c.vLiqFor, rtl::Currency::FromRaw(8793000));
    ASSERT_EQ(c.fordia.Count(), 31);
    for (int32_t i = 0; i < 31; ++i) {
        EXPECT_EQ(c.fordia.Items(i).dia, i + 1);
        EXPECT_EQ(c.fordia.Items(i).qtde, rtl::Currency::FromInt((i + 1) * 10));
    }
    ASSERT_EQ(c.deduc.Count(), 2);
    EXPECT_EQ(U8(c.deduc.Items(0).xDed), "frete");
    EXPECT_EQ(c.deduc.Items(0).vDed, rtl::Currency::FromRaw(205000));
    EXPECT_EQ(U8(c.deduc.Items(1).xDed), "taxa");
    // vDed "0.2" becomes raw 2000, that is, 0.2 times 10000.
    EXPECT_EQ(c.deduc.Items(1).vDed, rtl::Currency::FromRaw(2000));
}

TEST(FechoCana, DailyQuantityGoesToTheNearestTenThousandth) {
    // The first quantity has five decimals, the second uses a comma as its decimal sign, and the
    // second day has blanks inside its quotes.
    auto nfe = Ler(u"<cana><forDia dia=\"1\"><qtde>10.12346</qtde></forDia>"
                   u"<forDia dia=' 2 '><qtde>0,00004</qtde></forDia></cana>");
    ASSERT_EQ(nfe->cana.fordia.Count(), 2);
    // 10.12346 times 10000 is 101234.6, which rounds up to raw 101235.
    EXPECT_EQ(nfe->cana.fordia.Items(0).qtde, rtl::Currency::FromRaw(101235));
    EXPECT_EQ(nfe->cana.fordia.Items(1).dia, 2);
    // 0,00004 is read with its comma as the decimal sign. It is 0.4 ten-thousandths and rounds to
    // 0, while the day " 2 " loses its blanks.
    EXPECT_EQ(nfe->cana.fordia.Items(1).qtde, rtl::Currency::FromRaw(0));
}

// The day's name is passed without "=", so the attribute is found with a blank before its "=" too.
TEST(FechoCana, DayReadWithABlankBeforeItsEqualsSign) {
    auto nfe = Ler(
        u"<cana><forDia dia =\"3\"><qtde>1</qtde></forDia><forDia dia= '4'><qtde>2</qtde></forDia></cana>");
    ASSERT_EQ(nfe->cana.fordia.Count(), 2);
    EXPECT_EQ(nfe->cana.fordia.Items(0).dia, 3);
    EXPECT_EQ(nfe->cana.fordia.Items(1).dia, 4);
    EXPECT_EQ(nfe->cana.fordia.Items(1).qtde, rtl::Currency::FromInt(2));
}

TEST(FechoCana, DayThatIsNoNumberRaisesAndKeepsTheItemAppended) {
    struct Caso {
        const char* nome;
        std::u16string_view forDia;
    };
    // Each case makes the second day's dia text fail the integer conversion: it is absent, empty
    // or letters.
    const Caso casos[] = {
        {"missing", u"<forDia><qtde>5</qtde></forDia>"},
        {"empty", u"<forDia dia=\"\"><qtde>5</qtde></forDia>"},
        {"letters", u"<forDia dia=\"dez\"><qtde>5</qtde></forDia>"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TNFe nfe;
        // The deduc item and the CNPJ set beforehand show what the failure leaves untouched, since
        // both come after the bad day in the text.
        nfe.cana.deduc.New().xDed = u"antes";
        nfe.infRespTec.CNPJ = u"antes";
        String corpo = u"<infAdic><infCpl>lido</infCpl></infAdic><cana><safra>s</safra>"
                       u"<forDia dia=\"1\"><qtde>2</qtde></forDia>";
        corpo += c.forDia;
        corpo += u"<deduc><xDed>d</xDed></deduc></cana><infRespTec><CNPJ>depois</CNPJ></infRespTec>";
        // The reader is built over nfe directly, so the document can be inspected after LerXml
        // throws.
        TNFeR leitor(nfe);
        leitor.Leitor.Arquivo = Documento(corpo);
        EXPECT_THROW_MSG(leitor.LerXml(), rtl::EVariantTypeCastError,
                         u"Could not convert variant of type (UnicodeString) into type (Integer)");
        // What was read before the failing day stays; nothing after it is written.
        EXPECT_EQ(U8(nfe.InfAdic.infCpl), "lido");
        EXPECT_EQ(U8(nfe.cana.safra), "s");
        ASSERT_EQ(nfe.cana.fordia.Count(), 2);
        EXPECT_EQ(nfe.cana.fordia.Items(0).dia, 1);
        // The failing item is already in the list with dia 0 and the default qtde, so its quantity
        // was not read either.
        EXPECT_EQ(nfe.cana.fordia.Items(1).dia, 0);
        EXPECT_EQ(nfe.cana.fordia.Items(1).qtde, rtl::Currency{});
        ASSERT_EQ(nfe.cana.deduc.Count(), 1);
        // The deduc list still holds the item from before reading, so the cana lists had not yet
        // been replaced when the day failed.
        EXPECT_EQ(U8(nfe.cana.deduc.Items(0).xDed), "antes");
        EXPECT_EQ(U8(nfe.infRespTec.CNPJ), "antes");
    }
}

TEST(FechoAssinatura, ReadFromTheWholeTextAndEmptiedWhenUnsigned) {
    TNFe nfe;
    // The Signature sits in the protocol part, after the document inside the envelope, and is
    // still found there.
    LerTexto(
        nfe,
        Processo(
            u"<ide><nNF>1</nNF></ide>",
            u"<Signature><SignedInfo><Reference URI=\"#NFe35220499999999000191550010000076381418267635\">"
            u"<DigestValue>abc=</DigestValue></Reference></SignedInfo>"
            u"<SignatureValue>sig</SignatureValue><KeyInfo><X509Data>"
            u"<X509Certificate>MIIcert</X509Certificate></X509Data></KeyInfo></Signature>"
            u"<protNFe><infProt><digVal>prot=</digVal></infProt></protNFe>"));
    EXPECT_EQ(U8(nfe.signature.URI), "#NFe35220499999999000191550010000076381418267635");
    EXPECT_EQ(U8(nfe.signature.DigestValue), "abc=");
    EXPECT_EQ(U8(nfe.signature.SignatureValue), "sig");
    EXPECT_EQ(U8(nfe.signature.X509Certificate), "MIIcert");
    // The protocol's digVal is a separate field from the signature's DigestValue. Both are read,
    // each with its own value.
    EXPECT_EQ(U8(nfe.procNFe.digVal), "prot=");

    // The signature step runs for every document, so a second, unsigned one clears the four values.
    LerTexto(nfe, Documento(u"<ide><nNF>2</nNF></ide>"));
    EXPECT_EQ(U8(nfe.signature.URI), "");
    EXPECT_EQ(U8(nfe.signature.DigestValue), "");
    EXPECT_EQ(U8(nfe.signature.SignatureValue), "");
    EXPECT_EQ(U8(nfe.signature.X509Certificate), "");
}

// The reference is looked for as written "Reference URI=": any other spacing leaves the value empty.
TEST(FechoAssinatura, ReferenceUriOnlyWrittenWithOneBlankAndNoneBeforeTheEqualsSign) {
    struct Caso {
        std::u16string_view referencia;
        const char* esperado;
    };
    // Only the first two spellings match, with either quote sign. A blank around "=", two blanks,
    // or a line break leave URI empty.
    const Caso casos[] = {
        {u"<Reference URI=\"#NFe1\">", "#NFe1"}, {u"<Reference URI='#NFe2'>", "#NFe2"},
        {u"<Reference URI = \"#NFe3\">", ""},    {u"<Reference  URI=\"#NFe4\">", ""},
        {u"<Reference\nURI=\"#NFe5\">", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.esperado);
        String assinatura = u"<Signature><SignedInfo>";
        assinatura += c.referencia;
        assinatura += u"<DigestValue>d</DigestValue></Reference></SignedInfo></Signature>";
        TNFe nfe;
        LerTexto(nfe, Processo(u"<ide><nNF>1</nNF></ide>", assinatura));
        EXPECT_EQ(U8(nfe.signature.URI), c.esperado);
        // DigestValue is read in every case, so only URI depends on how the reference is spaced.
        EXPECT_EQ(U8(nfe.signature.DigestValue), "d");
    }
}

TEST(FechoSupl, QrCodeLosesTheDelimitersOfUpToTwoCdataSections) {
    struct Caso {
        const char* nome;
        std::u16string_view qrCode;
        const char* esperado;
    };
    // Entities stay as written inside a CDATA section and are decoded outside one. The delimiters
    // of the first two sections are removed, while a third keeps its own: "ab<![CDATA[c]]>".
    const Caso casos[] = {
        {"plain", u"https://sefaz/qr?p=1|2", "https://sefaz/qr?p=1|2"},
        {"one section", u"<![CDATA[https://sefaz/qr?chNFe=1&nVersao=100]]>",
         "https://sefaz/qr?chNFe=1&nVersao=100"},
        {"entity kept inside a section", u"<![CDATA[a&amp;b]]>", "a&amp;b"},
        {"entity outside", u"a&amp;b", "a&b"},
        {"two sections", u"<![CDATA[a]]><![CDATA[b]]>", "ab"},
        {"third section keeps its delimiters", u"<![CDATA[a]]><![CDATA[b]]><![CDATA[c]]>", "ab<![CDATA[c]]>"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        String corpo = u"<infNFeSupl><qrCode>";
        corpo += c.qrCode;
        corpo += u"</qrCode><urlChave>www.sefaz/consulta</urlChave></infNFeSupl>";
        auto nfe = Ler(corpo);
        EXPECT_EQ(U8(nfe->infNFeSupl.qrCode), c.esperado);
        // urlChave, read after qrCode in every case, shows the CDATA content does not disturb the
        // next tag.
        EXPECT_EQ(U8(nfe->infNFeSupl.urlChave), "www.sefaz/consulta");
    }
}

TEST(FechoProtocolo, FieldsCodesAndReceiptTime) {
    struct Caso {
        const char* nome;
        std::u16string_view tpAmb;
        TTipoAmbiente esperado;
    };
    // Codes "1" and "2" map to their environments. An unknown "3" or a missing tag gives
    // taProducao, overwriting the taHomologacao set before reading.
    const Caso casos[] = {
        {"production", u"1", TTipoAmbiente::taProducao},
        {"test", u"2", TTipoAmbiente::taHomologacao},
        {"unknown", u"3", TTipoAmbiente::taProducao},
        {"missing", u"", TTipoAmbiente::taProducao},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TNFe nfe;
        nfe.procNFe.tpAmb = TTipoAmbiente::taHomologacao;
        String protocolo = u"<protNFe versao=\"4.00\"><infProt>";
        if (!c.tpAmb.empty()) {
            protocolo += u"<tpAmb>" + String(c.tpAmb) + u"</tpAmb>";
        }
        protocolo +=
            u"<verAplic>SP_NFE_PL009_V4</verAplic><chNFe>3522</chNFe>"
            u"<dhRecbto>2019-05-20T10:11:12-03:00</dhRecbto><nProt>135220439686576</nProt>"
            u"<digVal>kh+7f45=</digVal><cStat>1.00</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo>"
            u"<cMsg>-200</cMsg><xMsg>msg &lt;1&gt;</xMsg></infProt></protNFe>";
        LerTexto(nfe, Processo(u"<ide><nNF>1</nNF></ide>", protocolo));
        const TProcNFe& p = nfe.procNFe;
        EXPECT_EQ(p.tpAmb, c.esperado);
        EXPECT_EQ(U8(p.verAplic), "SP_NFE_PL009_V4");
        EXPECT_EQ(U8(p.chNFe), "3522");
        // The offset is dropped: the wall-clock time as written.
        EXPECT_DOUBLE_EQ(p.dhRecbto, rtl::EncodeDate(2019, 5, 20) + rtl::EncodeTime(10, 11, 12, 0));
        EXPECT_EQ(U8(p.nProt), "135220439686576");
        EXPECT_EQ(U8(p.digVal), "kh+7f45=");
        EXPECT_EQ(p.cStat, 100); // integers keep only their digits
        EXPECT_EQ(U8(p.xMotivo), "Autorizado o uso da NF-e");
        // The minus sign of "-200" is dropped the same way, leaving 200.
        EXPECT_EQ(p.cMsg, 200);
        // xMsg decodes its entities: "&lt;1&gt;" becomes "<1>".
        EXPECT_EQ(U8(p.xMsg), "msg <1>");
        // The protNFe versao attribute is not copied into Versao, which stays empty.
        EXPECT_TRUE(p.Versao.empty());
    }
}

TEST(FechoProtocolo, MalformedReceiptTimeRaises) {
    struct Caso {
        const char* nome;
        std::u16string_view dhRecbto;
        const char16_t* mensagem;
    };
    // A month or hour out of range fails when it is encoded, while a date with no time part fails
    // on converting an empty text to an integer.
    const Caso casos[] = {
        {"month 13", u"2019-13-20T10:11:12", u"Invalid argument to date encode"},
        {"hour 25", u"2019-05-20T25:11:12", u"Invalid argument to time encode"},
        {"date only", u"2019-05-20", u"'' is not a valid integer value"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TNFe nfe;
        TNFeR leitor(nfe);
        leitor.Leitor.Arquivo = Processo(u"<infNFeSupl><qrCode>q</qrCode></infNFeSupl>",
                                         u"<protNFe><infProt><nProt>1</nProt><dhRecbto>" +
                                             String(c.dhRecbto) + u"</dhRecbto></infProt></protNFe>");
        EXPECT_THROW_MSG(leitor.LerXml(), rtl::EConvertError, c.mensagem);
        // qrCode, read before the protocol, keeps its value after the throw.
        EXPECT_EQ(U8(nfe.infNFeSupl.qrCode), "q");
        // nProt stays empty although it comes before dhRecbto in the text, so no protocol field is
        // written once the time fails to parse.
        EXPECT_EQ(U8(nfe.procNFe.nProt), "");
    }
}

TEST(FechoVersao, ClosingGroupsDoNotDependOnTheLayoutVersion) {
    // Each version is passed to Ler, and the same closing groups must read the same way for all
    // four.
    for (std::u16string_view versao : {u"1.10", u"2.00", u"3.10", u"4.00"}) {
        SCOPED_TRACE(U8(String(versao)));
        auto nfe = Ler(u"<exporta><UFEmbarq>RS</UFEmbarq></exporta><infRespTec><idCSRT>2</idCSRT>"
                       u"</infRespTec><infNFeSupl><urlChave>u</urlChave></infNFeSupl>",
                       versao);
        // The version read back is the number its text stands for, so "3.10" gives 3.1.
        EXPECT_DOUBLE_EQ(nfe->infNFe.GetVersao(), rtl::StrToFloat(String(versao)));
        EXPECT_EQ(U8(nfe->exporta.UFembarq), "RS");
        EXPECT_EQ(nfe->infRespTec.idCSRT, 2);
        EXPECT_EQ(U8(nfe->infNFeSupl.urlChave), "u");
    }
}

// Every text tag of the closing groups turns its entities back into characters, each into its own field.
TEST(FechoGrupos, EveryTextTagTurnsItsEntitiesBack) {
    TNFe nfe;
    LerTexto(nfe,
             Processo(u"<infAdic><infAdFisco>f&amp;1</infAdFisco><infCpl>c&amp;2</infCpl>"
                      u"<procRef><nProc>p&amp;3</nProc></procRef></infAdic>"
                      u"<exporta><UFSaidaPais>u&amp;4</UFSaidaPais><xLocExporta>x&amp;5</xLocExporta>"
                      u"<xLocDespacho>d&amp;6</xLocDespacho></exporta>"
                      u"<compra><xNEmp>e&amp;7</xNEmp><xPed>p&amp;8</xPed><xCont>c&amp;9</xCont></compra>"
                      u"<cana><safra>s&amp;10</safra><ref>r&amp;11</ref>"
                      u"<deduc><xDed>x&amp;12</xDed></deduc></cana>"
                      u"<infRespTec><CNPJ>j&amp;13</CNPJ><xContato>a&amp;14</xContato>"
                      u"<email>m&amp;15</email><fone>t&amp;16</fone><hashCSRT>h&amp;17</hashCSRT>"
                      u"</infRespTec>"
                      u"<infNFeSupl><qrCode>q&amp;18</qrCode><urlChave>k&amp;19</urlChave></infNFeSupl>",
                      u"<protNFe><infProt><verAplic>v&amp;20</verAplic><chNFe>n&amp;21</chNFe>"
                      u"<nProt>o&amp;22</nProt><digVal>g&amp;23</digVal><xMotivo>y&amp;24</xMotivo>"
                      u"<xMsg>z&amp;25</xMsg></infProt></protNFe>"));
    // Each text field is paired with its expected decoded value. Tags 3 and 12 sit in list items
    // and are checked after the loop, and idCSRT is left out because it is an integer.
    const std::pair<const String*, const char*> campos[] = {
        {&nfe.InfAdic.infAdFisco, "f&1"},   {&nfe.InfAdic.infCpl, "c&2"},
        {&nfe.exporta.UFSaidaPais, "u&4"},  {&nfe.exporta.xLocExporta, "x&5"},
        {&nfe.exporta.xLocDespacho, "d&6"}, {&nfe.compra.xNEmp, "e&7"},
        {&nfe.compra.xPed, "p&8"},          {&nfe.compra.xCont, "c&9"},
        {&nfe.cana.safra, "s&10"},          {&nfe.cana.ref, "r&11"},
        {&nfe.infRespTec.CNPJ, "j&13"},     {&nfe.infRespTec.xContato, "a&14"},
        {&nfe.infRespTec.email, "m&15"},    {&nfe.infRespTec.fone, "t&16"},
        {&nfe.infRespTec.hashCSRT, "h&17"}, {&nfe.infNFeSupl.qrCode, "q&18"},
        {&nfe.infNFeSupl.urlChave, "k&19"}, {&nfe.procNFe.verAplic, "v&20"},
        {&nfe.procNFe.chNFe, "n&21"},       {&nfe.procNFe.nProt, "o&22"},
        {&nfe.procNFe.digVal, "g&23"},      {&nfe.procNFe.xMotivo, "y&24"},
        {&nfe.procNFe.xMsg, "z&25"},
    };
    for (const auto& [campo, esperado] : campos) {
        EXPECT_EQ(U8(*campo), esperado);
    }
    ASSERT_EQ(nfe.InfAdic.procRef.Count(), 1);
    EXPECT_EQ(U8(nfe.InfAdic.procRef.Items(0).nProc), "p&3");
    ASSERT_EQ(nfe.cana.deduc.Count(), 1);
    EXPECT_EQ(U8(nfe.cana.deduc.Items(0).xDed), "x&12");
}

} // namespace
