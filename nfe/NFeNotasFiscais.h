#pragma once
// The document collection and the load road: a file's text becomes one NotaFiscal per document.
#include "nfe/NFeDocumento.h"
#include "nfe/NFeReader.h"
#include "rtl/Exceptions.h"

#include <memory>
#include <string_view>
#include <vector>

namespace nfe {

class ENFeException : public rtl::Exception {
    using Exception::Exception;
};

class TNFeComponent;

// The configuration a new document takes its defaults from.
struct TConfiguracoesNFe {
    TModeloDF ModeloDF = TModeloDF::moNFe;
    TVersaoDF VersaoDF = TVersaoDF::ve400;
    TTipoEmissao FormaEmissao = TTipoEmissao::teNormal;
    TTipoAmbiente Ambiente = TTipoAmbiente::taHomologacao;
};

class TNotasFiscais;

class NotaFiscal {
public:
    explicit NotaFiscal(TNotasFiscais& collection);
    NotaFiscal(const NotaFiscal&) = delete;
    NotaFiscal& operator=(const NotaFiscal&) = delete;

    // Stores the piece, decodes its entities, drops the namespace declaration and reads it; raises what
    // the reader raises.
    bool LerXML(const String& AXML);
    // The same on the piece's bytes in the ANSI code page, without making text of them first.
    bool LerXML(std::string_view AXML);
    void SetXMLOriginal(const String& AValue);

    TNFe NFe;
    TNFeR NFeR{NFe};
    const TConfiguracoesNFe& Configuracoes;
    String XMLOriginal;
    String XMLAssinado;
    String NomeArq;

private:
    // The namespace declaration goes and the text is read.
    void lerTexto(String texto);
};

class TNotasFiscais {
public:
    // ENFeException "AOwner deve ser do tipo TNFeComponent" without an owner.
    explicit TNotasFiscais(TNFeComponent* AOwner);
    TNotasFiscais(const TNotasFiscais&) = delete;
    TNotasFiscais& operator=(const TNotasFiscais&) = delete;

    NotaFiscal& Add();
    // EArgumentOutOfRangeException "Argument out of range" outside 0..Count-1.
    NotaFiscal& Items(int32_t Index) const;
    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    void Clear() { items_.clear(); }

    // EFOpenError when the file cannot be read; reader errors leave the item added for the failing piece and
    // set no NomeArq. True when the collection holds any item afterwards, earlier ones included.
    bool LoadFromFile(const String& CaminhoArquivo, bool AGerarNFe = false);
    // The text holds a file's bytes one character each; a text without "</NFe>" adds nothing.
    bool LoadFromString(const String& AXMLString, bool AGerarNFe = false);

    TNFeComponent* NFeComponent;
    const TConfiguracoesNFe& Configuracoes;

private:
    // Cuts the text, already narrowed to the ANSI code page, into documents and reads each.
    void lerDocumentos(std::string_view texto);

    std::vector<std::unique_ptr<NotaFiscal>> items_;
};

// The NF-e component of the main window: owns the collection and holds its configuration.
class TNFeComponent {
public:
    TNFeComponent() : NotasFiscais(this) {}
    TNFeComponent(const TNFeComponent&) = delete;
    TNFeComponent& operator=(const TNFeComponent&) = delete;

    TConfiguracoesNFe Configuracoes;
    TNotasFiscais NotasFiscais;
};

} // namespace nfe
