#pragma once
// The document reader: fills one TNFe from the text its scanner holds.
#include "nfe/NFeDocumento.h"
#include "nfe/NFeLeitor.h"

namespace nfe {

class TNFeR {
public:
    explicit TNFeR(TNFe& nfe) : NFe(nfe) {}
    TNFeR(const TNFeR&) = delete;
    TNFeR& operator=(const TNFeR&) = delete;

    // Precondition: Leitor.Arquivo holds one prepared document. Returns true or raises; catches nothing.
    bool LerXml();

    TLeitor Leitor;
    TNFe& NFe;

private:
    // Each step reads its groups in document order; one source file per group family.
    void LerIde();    // NFeReaderIde.cpp
    void LerPartes(); // NFeReaderPartes.cpp: emit, avulsa, dest, retirada, entrega, autXML
    void LerItens();  // NFeReaderItens.cpp: det loop with prod, imposto, impostoDevol, obsItem
    void LerTotais(); // NFeReaderTotais.cpp: total, transp, cobr, pag
    void LerFecho();  // NFeReaderFecho.cpp: infIntermed .. protNFe

    // The quote character of the document's attributes, found by the frame, used by the item loop.
    char16_t aspas_ = u'"';
};

} // namespace nfe
