/*
 * Holds the invoice's closing groups as plain field bags, plus the two procRef enumerations and
 * the code tables that pair each of their values with an XML code. The StrTo and ToStr functions
 * declared here read those tables through the generic helpers of NFeConversao.h. Repeating
 * elements are TOwningObjectList subclasses whose item classes carry the element's fields.
 * TProcNFe uses TTipoAmbiente from the identification header, which is why that header is
 * included.
 */
#pragma once
// Closing groups: intermediary, additional information, export, purchase, cane, technical contact,
// signature, supplement and authorisation protocol.
#include "nfe/NFeConversao.h"
#include "nfe/NFeDocumentoIde.h"
#include "rtl/Contnrs.h"
#include "rtl/Currency.h"
#include "rtl/SysUtils.h"

namespace nfe {

// Codes run 0 to 3 and then jump to 9, so ipOutros, ordinal 4, converts to "9", not "4".
enum class TIndicadorProcesso : uint8_t {
    ipSEFAZ,
    ipJusticaFederal,
    ipJusticaEstadual,
    ipSecexRFB,
    ipOutros
};
// Only three acts have codes (08, 10 and 12); taNenhum pairs with the empty code.
enum class TtpAto : uint8_t { taNenhum, taTermoAcordo, taRegimeEspecial, taAutorizacaoEspecifica };

inline constexpr TCodigo kTabelaindProc[] = {
    codeRow(u"0", TIndicadorProcesso::ipSEFAZ),           codeRow(u"1", TIndicadorProcesso::ipJusticaFederal),
    codeRow(u"2", TIndicadorProcesso::ipJusticaEstadual), codeRow(u"3", TIndicadorProcesso::ipSecexRFB),
    codeRow(u"9", TIndicadorProcesso::ipOutros),
};
// Codes are text with a leading zero, so tpAtoToStr(taTermoAcordo) gives "08".
inline constexpr TCodigo kTabelatpAto[] = {
    codeRow(u"", TtpAto::taNenhum),
    codeRow(u"08", TtpAto::taTermoAcordo),
    codeRow(u"10", TtpAto::taRegimeEspecial),
    codeRow(u"12", TtpAto::taAutorizacaoEspecifica),
};

// Unknown code: ipSEFAZ, ok false.
TIndicadorProcesso StrToindProc(bool& ok, StringView codigo);
String indProcToStr(TIndicadorProcesso value);
// Unknown code: taNenhum, ok false; the empty text is the code of taNenhum.
TtpAto StrTotpAto(bool& ok, StringView codigo);
String tpAtoToStr(TtpAto value);

class TinfIntermed {
public:
    String CNPJ;
    String idCadIntTran;
};

class TobsContCollectionItem {
public:
    String xCampo;
    String xTexto;
};
class TobsContCollection : public rtl::TOwningObjectList<TobsContCollectionItem> {};

class TobsFiscoCollectionItem {
public:
    String xCampo;
    String xTexto;
};
class TobsFiscoCollection : public rtl::TOwningObjectList<TobsFiscoCollectionItem> {};

// The defaults ipSEFAZ and taNenhum are ordinal 0 of their enums and the first rows of their
// tables, so an item never filled converts to "0" and the empty text.
class TprocRefCollectionItem {
public:
    String nProc;
    TIndicadorProcesso indProc = TIndicadorProcesso::ipSEFAZ;
    TtpAto tpAto = TtpAto::taNenhum;
};
class TprocRefCollection : public rtl::TOwningObjectList<TprocRefCollectionItem> {};

// Two free texts plus three repeating lists, each list empty until items are added.
class TInfAdic {
public:
    String infAdFisco;
    String infCpl;
    TobsContCollection obsCont;
    TobsFiscoCollection obsFisco;
    TprocRefCollection procRef;
};

class TExporta {
public:
    String UFembarq; // tag "UFEmbarq"
    String xLocEmbarq;
    String UFSaidaPais;
    String xLocExporta;
    String xLocDespacho;
};

class TCompra {
public:
    String xNEmp;
    String xPed;
    String xCont;
};

class TForDiaCollectionItem {
public:
    int32_t dia = 0;
    rtl::Currency qtde;
};
class TForDiaCollection : public rtl::TOwningObjectList<TForDiaCollectionItem> {};

class TDeducCollectionItem {
public:
    String xDed;
    rtl::Currency vDed;
};
class TDeducCollection : public rtl::TOwningObjectList<TDeducCollectionItem> {};

// qTotMes, qTotAnt and qTotGer are double, unlike the Currency values vFor, vTotDed and vLiqFor.
class TCana {
public:
    String safra;
    String ref;
    TForDiaCollection fordia; // tag "forDia"
    double qTotMes = 0.0;
    double qTotAnt = 0.0;
    double qTotGer = 0.0;
    TDeducCollection deduc;
    rtl::Currency vFor;
    rtl::Currency vTotDed;
    rtl::Currency vLiqFor;
};

class TinfRespTec {
public:
    String CNPJ;
    String xContato;
    String email;
    String fone;
    int32_t idCSRT = 0;
    String hashCSRT;
};

class TinfNFeSupl {
public:
    String qrCode;
    String urlChave;
};

class TSignature {
public:
    String URI;
    String DigestValue;
    String SignatureValue;
    String X509Certificate;
};

// The reader fills the protocol fields only; the paths, Versao and the XML texts stay empty.
class TProcNFe {
public:
    String PathNFe;
    String PathRetConsReciNFe;
    String PathRetConsSitNFe;
    // Ordinal 0, taProducao, whose code in kTabelaTpAmb is "1", not "0".
    TTipoAmbiente tpAmb = TTipoAmbiente::taProducao;
    String verAplic;
    String chNFe;
    // A TDateTime of 0.0 until a receipt time is stored.
    rtl::TDateTime dhRecbto = 0.0;
    String nProt;
    String digVal;
    int32_t cStat = 0;
    String xMotivo;
    String Versao;
    int32_t cMsg = 0;
    String xMsg;
    String XML_NFe;
    String XML_prot;
};

} // namespace nfe
