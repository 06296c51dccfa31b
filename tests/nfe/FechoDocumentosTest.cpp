// The closing groups of real invoices written by other tools.
#include "DocumentoTeste.h"
#include "nfe/NFeDocumento.h"
#include "nfe/NFeNotasFiscais.h"
#include "rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace nfe;
using documento_teste::NotaDoArquivo;
using documento_teste::U8;
using rtl::String;

// Compares on UTF-8 text, so long values such as signatures and certificates can be checked by
// their start alone.
bool Comeca(const String& s, std::string_view inicio) {
    return U8(s).starts_with(inicio);
}

bool Termina(const String& s, std::string_view fim) {
    return U8(s).ends_with(fim);
}

// The expected protocol fields, in the order ConfereProtocolo compares them.
struct Protocolo {
    TTipoAmbiente tpAmb;
    const char* verAplic;
    const char* chNFe;
    rtl::TDateTime dhRecbto;
    const char* nProt;
    const char* digVal;
    int32_t cStat;
    const char* xMotivo;
    int32_t cMsg;
    const char* xMsg;
};

void ConfereProtocolo(const TProcNFe& p, const Protocolo& e) {
    EXPECT_EQ(p.tpAmb, e.tpAmb);
    EXPECT_EQ(U8(p.verAplic), e.verAplic);
    EXPECT_EQ(U8(p.chNFe), e.chNFe);
    // The receipt time is a day count with a fraction, so it is compared as a double.
    EXPECT_DOUBLE_EQ(p.dhRecbto, e.dhRecbto);
    EXPECT_EQ(U8(p.nProt), e.nProt);
    EXPECT_EQ(U8(p.digVal), e.digVal);
    EXPECT_EQ(p.cStat, e.cStat);
    EXPECT_EQ(U8(p.xMotivo), e.xMotivo);
    EXPECT_EQ(p.cMsg, e.cMsg);
    EXPECT_EQ(U8(p.xMsg), e.xMsg);
    // The protocol's versao attribute is not read.
    EXPECT_EQ(U8(p.Versao), "");
}

// Reads a consumer-invoice fixture that has a supplement group, a protocol, a signature and
// additional information.
TEST(FechoDocumentos, AuthorisedNfceWithQrCode) {
    const NotaDoArquivo nfe("php-danfe-lib/NFCeProd1.xml");

    // The QR code text is kept whole as read, with its full query string and each '&' unescaped.
    EXPECT_EQ(U8(nfe->infNFeSupl.qrCode),
              "http://www.dfeportal.fazenda.pr.gov.br/dfe-portal/rest/servico/consultaNFCe?"
              "chNFe=41170410422724000187650010000000071000012588&nVersao=100&tpAmb=1"
              "&dhEmi=323031372d30342d32375431333a32353a34342d30333a3030&vNF=9.90&vICMS=0.00"
              "&digVal=642b4738654b6d58334e49477a49686264475335434c4d697347343d&cIdToken=000001"
              "&cHashQRCode=58AD28AB7ABF1E610486F4077B1D6064BF64BB39");
    // urlChave is kept as written, with no scheme added.
    EXPECT_EQ(U8(nfe->infNFeSupl.urlChave), "www.notamspremiada.ms.gov.br/consulta");

    ConfereProtocolo(nfe->procNFe,
                     {TTipoAmbiente::taProducao, "PR-v3_4_0", "41170410422724000187650010000000071000012588",
                      rtl::EncodeDate(2017, 4, 27) + rtl::EncodeTime(13, 25, 46, 0), "141170488039743",
                      "d+G8eKmX3NIGzIhbdGS5CLMisG4=", 100, "Autorizado o uso da NF-e", 200,
                      "NOTA MS PREMIADA | DEZENAS: ( 07 09 30 34 36 41 56 60 ) | "
                      "www.notamspremiada.ms.gov.br"});

    const TSignature& s = nfe->signature;
    EXPECT_EQ(U8(s.URI), "#NFe41170410422724000187650010000000071000012588");
    // The signature's DigestValue equals the digVal in this file's protocol.
    EXPECT_EQ(U8(s.DigestValue), "d+G8eKmX3NIGzIhbdGS5CLMisG4=");
    // Only the ends are compared, and the << prints the whole value when a check fails.
    EXPECT_TRUE(Comeca(s.SignatureValue, "W0Zul6gKYAk38eW56H0PlA")) << U8(s.SignatureValue);
    EXPECT_TRUE(Termina(s.SignatureValue, "SPT4pxldm2R5avuQQ==")) << U8(s.SignatureValue);
    EXPECT_TRUE(Comeca(s.X509Certificate, "MIIHgjCCBWqgAwIBAgIE"));
    EXPECT_TRUE(Termina(s.X509Certificate, "YG6POmAxh2hapOsW6dMG"));

    EXPECT_EQ(U8(nfe->InfAdic.infCpl), "Valor aproximado de tributos R$ 1,41 (14.24%) - Fonte IBPT");
    // This fixture has only free-text information, so the observation list stays empty.
    EXPECT_EQ(nfe->InfAdic.obsCont.Count(), 0);
}

TEST(FechoDocumentos, AuthorisedNfeWithObservationsPurchaseAndTechnicalContact) {
    const NotaDoArquivo nfe("php-danfe-lib/mod55-nfe_5.xml");

    const TInfAdic& a = nfe->InfAdic;
    EXPECT_EQ(U8(a.infAdFisco), "SAIDA COM SUSPENSAO DO IPI CONFORME ART 29 DA LEI 10.637");
    EXPECT_TRUE(Comeca(a.infCpl, "DOCUMENTO EMITIDO POR EMPRESA OPTANTE PELO SIMPLES NACIONAL;"));
    // Two observations with the same xCampo stay two items, in file order.
    ASSERT_EQ(a.obsCont.Count(), 2);
    EXPECT_EQ(U8(a.obsCont.Items(0).xCampo), "email");
    EXPECT_EQ(U8(a.obsCont.Items(0).xTexto), "ciclano@hotmail.com");
    EXPECT_EQ(U8(a.obsCont.Items(1).xCampo), "email");
    EXPECT_EQ(U8(a.obsCont.Items(1).xTexto), "beltrano@hotmail.com");
    EXPECT_EQ(a.obsFisco.Count(), 0);
    EXPECT_EQ(a.procRef.Count(), 0);

    // Purchase tags absent from the file read as empty strings.
    EXPECT_EQ(U8(nfe->compra.xNEmp), "");
    EXPECT_EQ(U8(nfe->compra.xPed), "123456789");
    EXPECT_EQ(U8(nfe->compra.xCont), "");

    const TinfRespTec& r = nfe->infRespTec;
    EXPECT_EQ(U8(r.CNPJ), "43728245000142");
    EXPECT_EQ(U8(r.xContato), "suporte");
    EXPECT_EQ(U8(r.email), "suporteemissores@sebraesp.com.br");
    EXPECT_EQ(U8(r.fone), "08005700800");
    // This file has no CSRT, so idCSRT reads as 0 and hashCSRT as empty.
    EXPECT_EQ(r.idCSRT, 0);
    EXPECT_EQ(U8(r.hashCSRT), "");

    EXPECT_EQ(U8(nfe->signature.URI), "#NFe35220430057049000141550010000076381418267635");
    EXPECT_EQ(U8(nfe->signature.DigestValue), "kh+7f45MvLVmHxrzWij/qh7aXF8=");
    // The certificate is compared whole here, so in this fixture it is short text.
    EXPECT_EQ(U8(nfe->signature.X509Certificate), "MIIIJzCCBg+gAw");

    // cMsg 0 with an empty xMsg means this protocol carries no message.
    ConfereProtocolo(nfe->procNFe,
                     {TTipoAmbiente::taProducao, "SP_NFE_PL009_V4",
                      "35220499999999000191550010000076381418267635",
                      rtl::EncodeDate(2022, 4, 5) + rtl::EncodeTime(10, 21, 53, 0), "135220439686576",
                      "kh+7f45MvLVmHxrzWij/qh7aXF8=", 100, "Autorizado o uso da NF-e", 0, ""});

    // No supplement in an NF-e.
    EXPECT_EQ(U8(nfe->infNFeSupl.qrCode), "");
}

// Reads an invoice that has no signature or protocol but does have export, purchase, cane and
// additional-information groups.
TEST(FechoDocumentos, UnsignedNfeWithExportAndCane) {
    const NotaDoArquivo nfe("java-lib/nota.xml");

    const TInfAdic& a = nfe->InfAdic;
    ASSERT_EQ(a.obsCont.Count(), 1);
    EXPECT_EQ(U8(a.obsCont.Items(0).xCampo), "kRkrK4FGWOn27RSjYjMB");
    EXPECT_EQ(U8(a.obsCont.Items(0).xTexto), "ML73tIXUvsLEMijwgwjHVRfpP6upxiuipvEcQcSp8fpV402GXe3nXEHXJKJo");
    ASSERT_EQ(a.obsFisco.Count(), 1);
    EXPECT_EQ(U8(a.obsFisco.Items(0).xCampo), "kRkrK4FGWOn27RSjYjMB");
    ASSERT_EQ(a.procRef.Count(), 1);
    EXPECT_EQ(U8(a.procRef.Items(0).nProc), "SziSRSIRZvYWlxcbmmJfRZsLgVHaHTurUL9ea1kwFe7fssrxTVSK6uaFwGO5");
    // tpAto reads as taNenhum here.
    EXPECT_EQ(a.procRef.Items(0).indProc, TIndicadorProcesso::ipJusticaFederal);
    EXPECT_EQ(a.procRef.Items(0).tpAto, TtpAto::taNenhum);

    // Only the exit-state and export-place tags are filled in this file, and the embark tags read
    // as empty.
    EXPECT_EQ(U8(nfe->exporta.UFembarq), "");
    EXPECT_EQ(U8(nfe->exporta.xLocEmbarq), "");
    EXPECT_EQ(U8(nfe->exporta.UFSaidaPais), "RS");
    EXPECT_EQ(U8(nfe->exporta.xLocExporta), "xEb99u9TExujbhMIcO9u9ycsZAg2gtKzIFgsUogoVjuyDAhnlkZz3I5Hpccm");
    EXPECT_EQ(U8(nfe->exporta.xLocDespacho), "xEb99u9TExujbhMIcO9u9ycsZAg2gtKzIFgsUogoVjuyDAhnlkZz3I5Hpccm");
    EXPECT_EQ(U8(nfe->compra.xNEmp), "abcefghijklmnopqrstuvx");

    const TCana& c = nfe->cana;
    EXPECT_EQ(U8(c.ref), "06/2013");
    // The daily supply stands before the month's totals here.
    ASSERT_EQ(c.fordia.Count(), 1);
    EXPECT_EQ(c.fordia.Items(0).dia, 15);
    // qtde is a Currency, so the expected 3 is built with FromInt.
    EXPECT_EQ(c.fordia.Items(0).qtde, rtl::Currency::FromInt(3));
    // qTotMes is a double and keeps its seventh decimal place.
    EXPECT_DOUBLE_EQ(c.qTotMes, 30.0000001);
    // vTotDed holds raw ten-thousandths, so 20007000 stands for 2000.7000.
    EXPECT_EQ(c.vTotDed, rtl::Currency::FromRaw(20007000));
    EXPECT_EQ(c.deduc.Count(), 0);

    // With no signature and no protocol in the file, these fields stay empty and cStat stays 0.
    EXPECT_EQ(U8(nfe->signature.URI), "");
    EXPECT_EQ(U8(nfe->signature.DigestValue), "");
    EXPECT_EQ(U8(nfe->procNFe.nProt), "");
    EXPECT_EQ(nfe->procNFe.cStat, 0);
}

} // namespace
