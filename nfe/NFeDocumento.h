#pragma once
// The in-memory NF-e/NFC-e document: one class per XML group, one field per tag.
#include "nfe/NFeDocumentoFecho.h"
#include "nfe/NFeDocumentoIde.h"
#include "nfe/NFeDocumentoItens.h"
#include "nfe/NFeDocumentoPartes.h"
#include "nfe/NFeDocumentoTotais.h"

namespace nfe {

class TInfNFe {
public:
    String ID;
    double Versao = 0.0;
    // The stored version when above 0, else 2.0.
    double GetVersao() const { return Versao > 0 ? Versao : 2.0; }
};

// Members in creation order (the table order of the layout); each owned by value.
class TNFe {
public:
    TNFe();
    TNFe(const TNFe&) = delete;
    TNFe& operator=(const TNFe&) = delete;

    TInfNFe infNFe;
    TIde Ide;
    TEmit Emit;
    TAvulsa Avulsa;
    TDest Dest;
    TRetirada Retirada;
    TEntrega Entrega;
    TautXMLCollection autXML;
    TDetCollection Det;
    TTotal Total;
    TCobr Cobr;
    TpagCollection pag;
    TTransp Transp;
    TinfIntermed infIntermed;
    TInfAdic InfAdic;
    TExporta exporta;
    TCompra compra;
    TCana cana;
    TinfNFeSupl infNFeSupl;
    TSignature signature;
    TProcNFe procNFe;
    TinfRespTec infRespTec;
};

} // namespace nfe
