// Parties, totals, transport, billing and payment of real invoices, read through the load road.
#include "DocumentoTeste.h"
#include "EnderecoEsperado.h"
#include "nfe/NFeNotasFiscais.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace nfe;
using documento_teste::NotaDoArquivo;
using documento_teste::U8;
using documento_teste::Valor;
using endereco_teste::ConfereEndereco;

// A 4.00 consumer invoice read from a file that carries its protocol. Fields absent from the file
// are checked as the empty text, or as the enumeration value the reader leaves in place.
TEST(PartesTotaisPeers, NfceLayout400) {
    const NotaDoArquivo nota("ts-lib/complete-xml-production-protocoled.xml");
    const TNFe& nfe = nota.NFe();
    // The version is compared as a number, so the text 4.00 has to read as exactly 4.0.
    EXPECT_EQ(nfe.infNFe.GetVersao(), 4.0);

    EXPECT_EQ(U8(nfe.Emit.CNPJCPF), "03916076000583");
    EXPECT_EQ(U8(nfe.Emit.xNome), "devszweb2@zucchetti.com");
    EXPECT_EQ(U8(nfe.Emit.xFant), "devszweb2@zucchetti.com");
    EXPECT_EQ(U8(nfe.Emit.IE), "261471520");
    // Optional tags absent from the file read as the empty text, which is what these three lines
    // compare against.
    EXPECT_EQ(U8(nfe.Emit.IEST), "");
    EXPECT_EQ(U8(nfe.Emit.IM), "");
    EXPECT_EQ(U8(nfe.Emit.CNAE), "");
    EXPECT_EQ(nfe.Emit.CRT, TCRT::crtRegimeNormal);
    // ConfereEndereco checks the whole emitter address in one call. The postal code and the two
    // place codes are given as numbers, not as text.
    ConfereEndereco(nfe.Emit.EnderEmit, {"Rua Silvino Ciarini", "S/N", "teste", "Industriarios", 4204301,
                                         "Concordia", "SC", 89705110, 1058, "BRASIL", "99999999999"});

    EXPECT_EQ(U8(nfe.Dest.CNPJCPF), "03916076000583");
    EXPECT_EQ(U8(nfe.Dest.xNome), "TESTE saiudh uiashd uiahdhasu");
    // A 4.00 recipient without the indicator takes the table's first value.
    EXPECT_EQ(nfe.Dest.indIEDest, TindIEDest::inContribuinte);
    EXPECT_EQ(U8(nfe.Dest.IE), "");
    EXPECT_EQ(U8(nfe.Dest.Email), "");
    EXPECT_EQ(U8(nfe.Dest.EnderDest.nro), "S/N");
    EXPECT_EQ(nfe.Dest.EnderDest.CEP, 89705110);
    // The withdrawal and delivery groups are absent here, so their names stay empty.
    EXPECT_EQ(U8(nfe.Retirada.xNome), "");
    EXPECT_EQ(U8(nfe.Entrega.xNome), "");
    // ASSERT rather than EXPECT: with no authorized party, the Items(0) below would index past the
    // end.
    ASSERT_EQ(nfe.autXML.Count(), 1);
    EXPECT_EQ(U8(nfe.autXML.Items(0).CNPJCPF), "03916076000583");

    // Valor builds a Currency from its raw count in ten-thousandths, so Valor(100000) is 10.00 and
    // Valor(14900) is 1.49.
    const TICMSTot& tot = nfe.Total.ICMSTot;
    EXPECT_EQ(tot.vBC, Valor(0));
    EXPECT_EQ(tot.vProd, Valor(100000));
    EXPECT_EQ(tot.vDesc, Valor(0));
    EXPECT_EQ(tot.vNF, Valor(100000));
    EXPECT_EQ(tot.vTotTrib, Valor(14900));
    EXPECT_EQ(nfe.Total.ISSQNtot.cRegTrib, TRegTribISSQN::RTISSMicroempresaMunicipal);

    EXPECT_EQ(nfe.Transp.modFrete, TModalidadeFrete::mfSemFrete);
    EXPECT_EQ(nfe.Transp.Vol.Count(), 0);
    EXPECT_EQ(nfe.Transp.Reboque.Count(), 0);
    EXPECT_EQ(nfe.Cobr.Dup.Count(), 0);

    EXPECT_EQ(nfe.pag.vTroco, Valor(0));
    // Five payments, one for each entry of formas and in the same order. The ASSERT stops the test
    // before the loop could index past a shorter list.
    ASSERT_EQ(nfe.pag.Count(), 5);
    const TFormaPagamento formas[] = {TFormaPagamento::fpDinheiro, TFormaPagamento::fpCheque,
                                      TFormaPagamento::fpCartaoCredito, TFormaPagamento::fpCartaoDebito,
                                      TFormaPagamento::fpCreditoLoja};
    // SCOPED_TRACE adds the index to every failure inside the loop, so a mismatch names the
    // payment it came from.
    for (int32_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const TpagCollectionItem& p = nfe.pag.Items(i);
        EXPECT_EQ(p.indPag, TIndicadorPagamento::ipVista);
        EXPECT_EQ(p.tPag, formas[i]);
        EXPECT_EQ(p.vPag, Valor(100000));
        // None of these payments carries card data, so the brand is expected as kSemBandeira and
        // the integration kind as tiNaoInformado.
        EXPECT_EQ(p.tBand, kSemBandeira);
        EXPECT_EQ(p.tpIntegra, TtpIntegra::tiNaoInformado);
    }
}

// Layout 3.00: each payment is a pag element of its own, with its card.
TEST(PartesTotaisPeers, NfceLayout300WithCards) {
    // The file's two pag elements become two items of nfe.pag.
    const NotaDoArquivo nota("php-legacy-lib/exemploNFCe.xml");
    const TNFe& nfe = nota.NFe();
    EXPECT_EQ(U8(nfe.Emit.CNPJCPF), "04501136000136");
    EXPECT_EQ(U8(nfe.Emit.xNome), "L J GUERRA E CIA LTDA");
    EXPECT_EQ(U8(nfe.Emit.EnderEmit.xCpl), "01-1");
    EXPECT_EQ(U8(nfe.Emit.EnderEmit.xPais), "Brasil");
    EXPECT_EQ(U8(nfe.Dest.CNPJCPF), "00500113456");
    EXPECT_EQ(U8(nfe.Dest.EnderDest.xLgr), "RUA JOÃO PAULO I");
    EXPECT_EQ(nfe.Total.ICMSTot.vDesc, Valor(22000));
    EXPECT_EQ(nfe.Total.ICMSTot.vPIS, Valor(18400));
    // The two card payments checked below, 1414000 each, add up to this vNF of 2828000.
    EXPECT_EQ(nfe.Total.ICMSTot.vNF, Valor(2828000));
    EXPECT_EQ(nfe.Transp.modFrete, TModalidadeFrete::mfSemFrete);
    EXPECT_EQ(nfe.pag.vTroco, Valor(0));
    ASSERT_EQ(nfe.pag.Count(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const TpagCollectionItem& p = nfe.pag.Items(i);
        // Here the indicator is expected as ipNenhum, where the 4.00 test expects ipVista.
        EXPECT_EQ(p.indPag, TIndicadorPagamento::ipNenhum);
        EXPECT_EQ(p.tPag, TFormaPagamento::fpCartaoCredito);
        EXPECT_EQ(p.vPag, Valor(1414000));
        // A card without tpIntegra takes the empty code's value.
        EXPECT_EQ(p.tpIntegra, TtpIntegra::tiNaoInformado);
        EXPECT_EQ(U8(p.CNPJ), "60889128000422");
        EXPECT_EQ(p.tBand, TBandeiraCartao::bcMasterCard);
        EXPECT_EQ(U8(p.cAut), "110011");
    }
}

// A 2.00 invoice with carrier, volume and billing groups, read from a file named by its access
// key.
TEST(PartesTotaisPeers, NfeLayout200) {
    const NotaDoArquivo nota("php-legacy-lib/35101158716523000119550010000000011003000000-nfe.xml");
    const TNFe& nfe = nota.NFe();
    EXPECT_EQ(nfe.infNFe.GetVersao(), 2.0);

    EXPECT_EQ(U8(nfe.Emit.CNPJCPF), "58716523000119");
    EXPECT_EQ(U8(nfe.Emit.xNome), "FIMATEC TEXTIL LTDA");
    EXPECT_EQ(U8(nfe.Emit.xFant), "FIMATEC");
    EXPECT_EQ(U8(nfe.Emit.IE), "112006603110");
    EXPECT_EQ(U8(nfe.Emit.IM), "95095870");
    EXPECT_EQ(U8(nfe.Emit.CNAE), "0131380");
    EXPECT_EQ(nfe.Emit.CRT, TCRT::crtRegimeNormal);
    // Postal codes compare as numbers, so a code with a leading zero, such as 04207040, is given
    // as 4207040.
    ConfereEndereco(nfe.Emit.EnderEmit, {"RUA DOS PATRIOTAS", "897", "ARMAZEM 42", "IPIRANGA", 3550308,
                                         "Sao Paulo", "SP", 4207040, 1058, "BRASIL", "1120677300"});

    EXPECT_EQ(U8(nfe.Dest.CNPJCPF), "02536490000170");
    EXPECT_EQ(U8(nfe.Dest.xNome), "WARDY CONFECCOES LTDA");
    EXPECT_EQ(U8(nfe.Dest.IE), "115399484115");
    EXPECT_EQ(U8(nfe.Dest.Email), "wardy@wardy.com.br");
    // Before 3.00 the indicator is not read: the new document's value stays.
    EXPECT_EQ(nfe.Dest.indIEDest, TindIEDest::inContribuinte);
    ConfereEndereco(nfe.Dest.EnderDest, {"RUA PARAIBA", "73", "", "BRAS", 3550308, "Sao Paulo", "SP", 3013030,
                                         1058, "BRASIL", "1122910590"});
    EXPECT_EQ(nfe.autXML.Count(), 0);

    const TICMSTot& tot = nfe.Total.ICMSTot;
    EXPECT_EQ(tot.vBC, Valor(5887800));
    EXPECT_EQ(tot.vICMS, Valor(1059800));
    EXPECT_EQ(tot.vProd, Valor(8331200));
    EXPECT_EQ(tot.vPIS, Valor(145700));
    EXPECT_EQ(tot.vCOFINS, Valor(671100));
    EXPECT_EQ(tot.vNF, Valor(8331200));
    EXPECT_EQ(tot.vTotTrib, Valor(0));

    EXPECT_EQ(nfe.Transp.modFrete, TModalidadeFrete::mfContaDestinatario);
    EXPECT_EQ(U8(nfe.Transp.Transporta.xNome), "RETIRA");
    EXPECT_EQ(U8(nfe.Transp.Transporta.CNPJCPF), "");
    // ASSERT so that Items(0) is never reached on an empty volume list.
    ASSERT_EQ(nfe.Transp.Vol.Count(), 1);
    const TVolCollectionItem& vol = nfe.Transp.Vol.Items(0);
    // The number of volumes is a plain integer, while both weights are Currency: pesoL 464800 is
    // 46.48 and pesoB 500000 is 50.00.
    EXPECT_EQ(vol.qVol, 3);
    EXPECT_EQ(U8(vol.esp), "VOLUMES");
    EXPECT_EQ(vol.pesoL, Valor(464800));
    EXPECT_EQ(vol.pesoB, Valor(500000));
    EXPECT_EQ(vol.Lacres.Count(), 0);

    EXPECT_EQ(U8(nfe.Cobr.Fat.nFat), "0001");
    EXPECT_EQ(nfe.Cobr.Fat.vOrig, Valor(8831200));
    EXPECT_EQ(nfe.Cobr.Fat.vDesc, Valor(0));
    EXPECT_EQ(nfe.Cobr.Fat.vLiq, Valor(8831200));
    // ASSERT guards the three Items(0) reads that follow.
    ASSERT_EQ(nfe.Cobr.Dup.Count(), 1);
    EXPECT_EQ(U8(nfe.Cobr.Dup.Items(0).nDup), "0001-1");
    // The due date is compared as the value rtl::EncodeDate gives for it.
    EXPECT_EQ(nfe.Cobr.Dup.Items(0).dVenc, rtl::EncodeDate(2010, 12, 20));
    EXPECT_EQ(nfe.Cobr.Dup.Items(0).vDup, Valor(8831200));

    // No payment group before 3.00.
    EXPECT_EQ(nfe.pag.Count(), 0);
}

} // namespace
