/*
 * Declares the party blocks of an invoice as plain field holders with no behaviour, plus the two
 * coded fields among them, TEmit::CRT and TDest::indIEDest. Each coded field has a constexpr table
 * pairing code text with an enum value, and the declared StrTo/ToStr pair converts through that
 * table. TenderEmit and TenderDest share TEndereco's fields. TLocal repeats the same address
 * fields rather than deriving from TEndereco, and adds its own party and contact fields.
 */
#pragma once
// Parties: issuer, tax-office issue, recipient, pick-up and delivery places, authorised downloaders.
#include "nfe/NFeConversao.h"
#include "rtl/Contnrs.h"
#include "rtl/Currency.h"
#include "rtl/SysUtils.h"

namespace nfe {

enum class TCRT : uint8_t { crtSimplesNacional, crtSimplesExcessoReceita, crtRegimeNormal };
enum class TindIEDest : uint8_t { inContribuinte, inIsento, inNaoContribuinte };

// crtRegimeNormal has two rows, one under the empty code and one under "3", so both codes read
// back as the same value.
inline constexpr TCodigo kTabelaCRT[] = {
    codeRow(u"", TCRT::crtRegimeNormal),
    codeRow(u"1", TCRT::crtSimplesNacional),
    codeRow(u"2", TCRT::crtSimplesExcessoReceita),
    codeRow(u"3", TCRT::crtRegimeNormal),
};
inline constexpr TCodigo kTabelaindIEDest[] = {
    codeRow(u"1", TindIEDest::inContribuinte),
    codeRow(u"2", TindIEDest::inIsento),
    codeRow(u"9", TindIEDest::inNaoContribuinte),
};

// Unknown codes give the first row's value (crtRegimeNormal, inContribuinte) with ok false.
TCRT StrToCRT(bool& ok, StringView codigo);
String CRTToStr(TCRT value);
TindIEDest StrToindIEDest(bool& ok, StringView codigo);
String indIEDestToStr(TindIEDest value);

// The address of the issuer (enderEmit) and of the recipient (enderDest).
class TEndereco {
public:
    String xLgr;
    String nro;
    String xCpl;
    String xBairro;
    int32_t cMun = 0;
    String xMun;
    String UF;
    int32_t CEP = 0;
    int32_t cPais = 0;
    String xPais;
    String fone;
};
class TenderEmit : public TEndereco {};
class TenderDest : public TEndereco {};

class TEmit {
public:
    String CNPJCPF;
    String xNome;
    String xFant;
    TenderEmit EnderEmit;
    String IE;
    String IEST;
    String IM;
    String CNAE;
    // Starts as crtRegimeNormal, the table's first row, which is also the value an unknown code
    // reads as.
    TCRT CRT = TCRT::crtRegimeNormal;
};

class TAvulsa {
public:
    String CNPJ;
    String xOrgao;
    String matr;
    String xAgente;
    String fone;
    String UF;
    String nDAR;
    rtl::TDateTime dEmi = 0;
    rtl::Currency vDAR;
    String repEmi;
    rtl::TDateTime dPag = 0;
};

class TDest {
public:
    String CNPJCPF;
    String idEstrangeiro;
    String xNome;
    TenderDest EnderDest;
    // Starts as inContribuinte, the same value an unknown code yields, so a default and a failed
    // read look alike unless ok is checked.
    TindIEDest indIEDest = TindIEDest::inContribuinte;
    String IE;
    String ISUF;
    String IM;
    String Email;
};

// The pick-up (retirada) and delivery (entrega) places.
class TLocal {
public:
    String CNPJCPF;
    String xNome;
    String xLgr;
    String nro;
    String xCpl;
    String xBairro;
    int32_t cMun = 0;
    String xMun;
    String UF;
    int32_t CEP = 0;
    int32_t cPais = 0;
    String xPais;
    String fone;
    String Email;
    String IE;
};
class TRetirada : public TLocal {};
class TEntrega : public TLocal {};

class TautXMLCollectionItem {
public:
    String CNPJCPF;
};
class TautXMLCollection : public rtl::TOwningObjectList<TautXMLCollectionItem> {};

} // namespace nfe
