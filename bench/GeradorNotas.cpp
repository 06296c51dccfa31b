/*
 * Builds NF-e and NFC-e XML documents from a seeded random engine and writes them to a folder.
 * Proxima draws the layout, model and envelope. Gerar then draws the issuer, series, date, items
 * and random code, builds the access key with its check digit, and joins the ide, emit, dest, det,
 * total and signature blocks in the form each layout takes. Beside the text, each NotaGerada keeps
 * the values a reader should extract from it. GravarPasta runs one generator over consecutive
 * numbers, so the same seed gives the same sequence of files under the same standard library.
 */
#include "bench/GeradorNotas.h"

#include <array>
#include <cstdio>
#include <fstream>

namespace bench {
namespace {

// xNome is written into the XML as it stands. xNomeLido is the same name with its entities
// resolved, and is recorded as what a reader must find.
struct Emitente {
    const char* cnpj;
    const char* xNome; // UTF-8 as it stands in the file (entities included)
    const char* xNomeLido;
    const char* uf;
    int cUF;
    int cMun;
};

constexpr std::array<Emitente, 4> kEmitentes{{
    {"12345678000195", "Padaria S\xC3\xA3o Jo\xC3\xA3o &amp; Filhos LTDA",
     "Padaria S\xC3\xA3o Jo\xC3\xA3o & Filhos LTDA", "SP", 35, 3550308},
    {"98765432000110", "Mercado Cora\xC3\xA7\xC3\xA3o de Ma\xC3\xA7\xC3\xA3",
     "Mercado Cora\xC3\xA7\xC3\xA3o de Ma\xC3\xA7\xC3\xA3", "MG", 31, 3106200},
    {"11222333000181", "Auto Pe&ccedil;as Avenida ME",
     "Auto Pe\xC3\xA7"
     "as Avenida ME",
     "BA", 29, 2927408},
    {"55666777000144",
     "Farm\xC3\xA1"
     "cia Sa\xC3\xBA"
     "de &#233; Vida",
     "Farm\xC3\xA1"
     "cia Sa\xC3\xBA"
     "de &#233; Vida",
     "PR", 41, 4106902},
}};

// Names go into xProd unescaped, so any markup character must already be an entity, as in the last
// but one.
constexpr std::array<const char*, 6> kProdutos{"P\xC3\xA3o franc\xC3\xAAs kg",
                                               "Caf\xC3\xA9 torrado 500g",
                                               "Leite integral 1L",
                                               "A\xC3\xA7\xC3\xBA"
                                               "car cristal 5kg",
                                               "Filtro de \xC3\xB3leo &lt;motor&gt;",
                                               "Refrigerante lata 350ml"};

// The width is a minimum, not a limit: Digitos(7, 3) gives "007", and a number with more digits is
// not cut.
std::string Digitos(int64_t v, int largura) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*lld", largura, static_cast<long long>(v));
    return buf;
}

// Two decimals from whole cents: 12345 gives "123.45" and 5 gives "0.05".
std::string Dinheiro(int64_t centavos) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld.%02lld", static_cast<long long>(centavos / 100),
                  static_cast<long long>(centavos % 100));
    return buf;
}

// Weights run 2 to 9 from the rightmost digit and then start again at 2; the sum is taken mod 11,
// and a remainder of 0 or 1 gives 0. For "12": 2×2 + 1×3 = 7, 7 mod 11 = 7, so the digit is 11 − 7
// = 4.
int DigitoVerificador(const std::string& chave43) {
    int soma = 0;
    int peso = 2;
    for (auto it = chave43.rbegin(); it != chave43.rend(); ++it) {
        soma += (*it - '0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

// The return after the switch covers a value outside the three enumerators.
const char* Versao(Layout l) {
    switch (l) {
    case Layout::v200:
        return "2.00";
    case Layout::v310:
        return "3.10";
    case Layout::v400:
        return "4.00";
    }
    return "4.00";
}

} // namespace

NotaGerada GeradorNotas::Proxima(int nNF) {
    OpcoesNota o;
    // A draw of 0 to 5 gives 4.00, 6 or 7 gives 3.10, and 8 or 9 gives 2.00. Model 65 is only
    // drawn for the two later layouts, in three of four cases; the protocol envelope is used in
    // four of five.
    const int sorteio = Entre(0, 9);
    o.layout = sorteio < 6 ? Layout::v400 : (sorteio < 8 ? Layout::v310 : Layout::v200);
    o.nfce = o.layout != Layout::v200 && Entre(0, 3) != 0;
    o.nfeProc = Entre(0, 4) != 0;
    return Gerar(nNF, o);
}

// Gerar takes the options as given, so layout 2.00 with nfce set is only avoided by Proxima. The
// order of the Entre calls decides which draw feeds which value, so moving or adding a draw
// changes every later invoice for the seed.
NotaGerada GeradorNotas::Gerar(int nNF, const OpcoesNota& o) {
    NotaGerada n;
    const Emitente& e = kEmitentes[static_cast<size_t>(Entre(0, static_cast<int>(kEmitentes.size()) - 1))];
    const bool v2 = o.layout == Layout::v200;
    const bool v4 = o.layout == Layout::v400;
    const int modelo = o.nfce ? 65 : 55;
    n.serie = Entre(1, 3);
    n.nNF = nNF;
    n.ano = 2026;
    n.mes = Entre(1, 12);
    // Days stop at 28 so that the date is valid in every month.
    n.dia = Entre(1, 28);
    n.itens = o.itens > 0 ? o.itens : Entre(1, 30);
    n.xNomeUtf8 = e.xNomeLido;
    const int cNF = Entre(1, 99999999);
    const std::string aamm = Digitos(n.ano % 100, 2) + Digitos(n.mes, 2);
    // Key lengths: 2 + 4 + 14 + 2 + 3 + 9 + 1 + 8 = 43 digits, as long as each part fits its
    // width.
    std::string chave = Digitos(e.cUF, 2) + aamm + e.cnpj + Digitos(modelo, 2) + Digitos(n.serie, 3) +
                        Digitos(nNF, 9) + "1" + Digitos(cNF, 8);
    // The appended check digit makes 44 digits. substr(43) in ide reads it back as cDV.
    chave += static_cast<char>('0' + DigitoVerificador(chave));
    n.chave = chave;
    n.nome = chave + (o.nfeProc ? "-procNFe.xml" : "-nfe.xml");

    const std::string data = std::to_string(n.ano) + "-" + Digitos(n.mes, 2) + "-" + Digitos(n.dia, 2);
    const std::string hora =
        Digitos(Entre(0, 23), 2) + ":" + Digitos(Entre(0, 59), 2) + ":" + Digitos(Entre(0, 59), 2);

    std::string det;
    int64_t vProdTotal = 0;
    // Amounts are kept in whole cents: 3 × 1999 = 5997, written as "59.97". vTotTrib is one fifth
    // of that, truncated, giving 1199.
    for (int i = 1; i <= n.itens; ++i) {
        const int64_t qtd = Entre(1, 5);
        const int64_t unit = Entre(150, 25000);
        const int64_t vProd = qtd * unit;
        vProdTotal += vProd;
        const char* nomeProd =
            kProdutos[static_cast<size_t>(Entre(0, static_cast<int>(kProdutos.size()) - 1))];
        // Appending "00" gives the unit price four decimals: 1999 becomes "19.9900".
        det += "<det nItem=\"" + std::to_string(i) + "\"><prod><cProd>" + Digitos(1000 + i, 6) +
               "</cProd><cEAN>SEM GTIN</cEAN><xProd>" + nomeProd +
               "</xProd><NCM>19059090</NCM><CFOP>5102</CFOP>"
               "<uCom>UN</uCom><qCom>" +
               std::to_string(qtd) + ".0000</qCom><vUnCom>" + Dinheiro(unit) + "00</vUnCom><vProd>" +
               Dinheiro(vProd) + "</vProd><cEANTrib>SEM GTIN</cEANTrib><uTrib>UN</uTrib><qTrib>" +
               std::to_string(qtd) + ".0000</qTrib><vUnTrib>" + Dinheiro(unit) +
               "00</vUnTrib><indTot>1</indTot></prod>"
               "<imposto><vTotTrib>" +
               Dinheiro(vProd / 5) + "</vTotTrib><ICMS>";
        // Items rotate by i mod 3: item 1 gets ICMSSN102, item 2 ICMS60, item 3 ICMS00. For
        // ICMS00, 18% is truncated, so 5997 × 18 / 100 = 1079.
        if (i % 3 == 0) {
            det += "<ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>" + Dinheiro(vProd) +
                   "</vBC><pICMS>18.00</pICMS><vICMS>" + Dinheiro(vProd * 18 / 100) + "</vICMS></ICMS00>";
        } else if (i % 3 == 1) {
            det += "<ICMSSN102><orig>0</orig><CSOSN>102</CSOSN></ICMSSN102>";
        } else {
            det += "<ICMS60><orig>0</orig><CST>60</CST><vBCSTRet>0.00</vBCSTRet><vICMSSTRet>0.00</"
                   "vICMSSTRet></ICMS60>";
        }
        det += "</ICMS><PIS><PISNT><CST>07</CST></PISNT></PIS><COFINS><COFINSNT><CST>07</CST></COFINSNT></"
               "COFINS>"
               "</imposto></det>\n";
    }
    // The invoice total is just the sum of the item amounts, with no freight, discount or tax
    // added.
    n.vNFCentavos = vProdTotal;

    // indPag is written only for the layouts before 4.00.
    std::string ide = "<ide><cUF>" + std::to_string(e.cUF) + "</cUF><cNF>" + Digitos(cNF, 8) +
                      "</cNF><natOp>VENDA</natOp>" + (o.layout != Layout::v400 ? "<indPag>0</indPag>" : "") +
                      "<mod>" + std::to_string(modelo) + "</mod><serie>" + std::to_string(n.serie) +
                      "</serie><nNF>" + std::to_string(nNF) + "</nNF>";
    // Layout 2.00 has separate date and time fields; the later layouts have one date-time with a
    // fixed -03:00 offset.
    if (v2) {
        ide += "<dEmi>" + data + "</dEmi><dSaiEnt>" + data + "</dSaiEnt><hSaiEnt>" + hora + "</hSaiEnt>";
    } else {
        ide += "<dhEmi>" + data + "T" + hora + "-03:00</dhEmi>";
    }
    ide += "<tpNF>1</tpNF>";
    if (!v2) {
        ide += "<idDest>1</idDest>";
    }
    // tpImp is 4 for model 65 and 1 otherwise.
    ide += "<cMunFG>" + std::to_string(e.cMun) + "</cMunFG><tpImp>" + (o.nfce ? "4" : "1") +
           "</tpImp><tpEmis>1</tpEmis><cDV>" + chave.substr(43) + "</cDV><tpAmb>1</tpAmb><finNFe>1</finNFe>";
    if (!v2) {
        ide += std::string("<indFinal>1</indFinal><indPres>1</indPres>");
    }
    ide += "<procEmi>0</procEmi><verProc>Gerador 1.0</verProc></ide>";

    // The raw xNome, entities included, fills both xNome and xFant.
    const std::string emit =
        std::string("<emit><CNPJ>") + e.cnpj + "</CNPJ><xNome>" + e.xNome + "</xNome><xFant>" + e.xNome +
        "</xFant><enderEmit><xLgr>Rua das Ac\xC3\xA1"
        "cias</xLgr><nro>" +
        std::to_string(Entre(1, 2000)) + "</nro><xBairro>Centro</xBairro><cMun>" + std::to_string(e.cMun) +
        "</cMun><xMun>Cidade</xMun><UF>" + e.uf +
        "</UF><CEP>01001000</CEP><cPais>1058</cPais><xPais>BRASIL</xPais></enderEmit><IE>" +
        "123456789</IE><CRT>1</CRT></emit>";
    // The recipient block is written only for model 55.
    const std::string dest =
        o.nfce ? std::string()
               : "<dest><CNPJ>33000167000101</CNPJ><xNome>Cliente Jos\xC3\xA9 da Silva</xNome>"
                 "<enderDest><xLgr>Av. Brasil</xLgr><nro>10</nro><xBairro>Centro</xBairro>"
                 "<cMun>3304557</cMun><xMun>Rio de Janeiro</xMun><UF>RJ</UF><cPais>1058</cPais>"
                 "</enderDest><indIEDest>9</indIEDest></dest>";
    const std::string vNF = Dinheiro(n.vNFCentavos);
    // Only 4.00 carries vICMSDeson and vFCP.
    std::string total =
        "<total><ICMSTot><vBC>0.00</vBC><vICMS>0.00</vICMS>" +
        std::string(v4 ? "<vICMSDeson>0.00</vICMSDeson><vFCP>0.00</vFCP>" : "") +
        "<vBCST>0.00</vBCST><vST>0.00</vST><vProd>" + vNF +
        "</vProd><vFrete>0.00</vFrete><vSeg>0.00</vSeg><vDesc>0.00</vDesc><vII>0.00</vII><vIPI>0.00"
        "</vIPI><vPIS>0.00</vPIS><vCOFINS>0.00</vCOFINS><vOutro>0.00</vOutro><vNF>" +
        vNF + "</vNF></ICMSTot></total><transp><modFrete>9</modFrete></transp>";
    // In 4.00, payment goes in detPag with vTroco. In 3.10 it appears only for NFC-e, as a plain
    // tPag/vPag. Layout 2.00 has no payment group.
    if (v4) {
        total += "<pag><detPag><tPag>01</tPag><vPag>" + vNF + "</vPag></detPag><vTroco>0.00</vTroco></pag>";
    } else if (o.layout == Layout::v310 && o.nfce) {
        total += "<pag><tPag>01</tPag><vPag>" + vNF + "</vPag></pag>";
    }
    total += "<infAdic><infCpl>Volte sempre! Tributos aproximados R$ " + Dinheiro(n.vNFCentavos / 5) +
             "</infCpl></infAdic>";

    std::string supl;
    // The supplementary block with the QR code is written only for model 65 in 3.10 and 4.00.
    if (o.nfce && !v2) {
        supl =
            "<infNFeSupl><qrCode><![CDATA[https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=" + chave +
            "|2|1|1|ABCDEF0123456789]]></qrCode><urlChave>https://www.nfce.fazenda.sp.gov.br/consulta</"
            "urlChave>"
            "</infNFeSupl>";
    }
    // The signature text is the same for every invoice, except for the key in the Reference URI.
    const std::string assinatura =
        "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo><CanonicalizationMethod "
        "Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/><SignatureMethod "
        "Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/><Reference URI=\"#NFe" +
        chave +
        "\"><DigestValue>q1hF2y0nZ1pN9Yc0oF8kqz5p3Uo=</DigestValue></Reference></SignedInfo><SignatureValue>"
        "bQ2mH1cZk3sV0aLr9YtE8uWxP4nJ6gD5fR7hK2jL0pM=</SignatureValue><KeyInfo><X509Data><X509Certificate>"
        "MIIHZTCCBU2gAwIBAgIIQk1Yd2xQ</X509Certificate></X509Data></KeyInfo></Signature>";

    const std::string ns = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";
    // The newline before det, and the newline closing each det, put every item on its own line;
    // the rest stays on one line.
    std::string nfe = "<NFe " + ns + "><infNFe Id=\"NFe" + chave + "\" versao=\"" + Versao(o.layout) + "\">" +
                      ide + emit + dest + "\n" + det + total + "</infNFe>" + supl + assinatura + "</NFe>";
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    // The protocol repeats the key and the emission instant. Its nProt ends with nNF padded to 12
    // digits.
    if (o.nfeProc) {
        xml += "<nfeProc " + ns + " versao=\"" + Versao(o.layout) + "\">" + nfe + "<protNFe versao=\"" +
               Versao(o.layout) +
               "\"><infProt><tpAmb>1</tpAmb><verAplic>SP_NFE_PL_009</verAplic>"
               "<chNFe>" +
               chave + "</chNFe><dhRecbto>" + data + "T" + hora + "-03:00</dhRecbto><nProt>135" +
               Digitos(nNF, 12) +
               "</nProt><digVal>q1hF2y0nZ1pN9Yc0oF8kqz5p3Uo=</digVal><cStat>100</cStat><xMotivo>Autorizado o "
               "uso da "
               "NF-e</xMotivo></infProt></protNFe></nfeProc>";
    } else {
        xml += nfe;
    }
    n.xml = std::move(xml);
    return n;
}

// Returns one entry per file, in numbering order, each with its metadata but no text.
std::vector<NotaGerada> GravarPasta(const std::filesystem::path& pasta, int count, uint64_t seed,
                                    int primeiroNumero) {
    // Parent folders are created too, and an existing folder is not an error.
    std::filesystem::create_directories(pasta);
    GeradorNotas gerador(seed);
    std::vector<NotaGerada> notas;
    notas.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        NotaGerada n = gerador.Proxima(primeiroNumero + i);
        // The stream opens in binary mode, so the UTF-8 bytes and newlines are written unchanged,
        // and a file with the same name is truncated and replaced.
        std::ofstream(pasta / n.nome, std::ios::binary) << n.xml;
        // Cleared, a text would keep its memory while the list lives: a large folder's worth of it.
        n.xml = std::string();
        notas.push_back(std::move(n));
    }
    return notas;
}

} // namespace bench
