#include "nfe/NFeNotasFiscais.h"

#include "nfe/NFeUtilXml.h"
#include "rtl/CodePage.h"
#include "rtl/FileIO.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace nfe {

namespace {

constexpr StringView kNamespaceNFe = u" xmlns=\"http://www.portalfiscal.inf.br/nfe\"";

const TConfiguracoesNFe& configuracoesDoDono(const TNFeComponent* AOwner) {
    if (AOwner == nullptr) {
        throw ENFeException(u"AOwner deve ser do tipo TNFeComponent");
    }
    return AOwner->Configuracoes;
}

// The first occurrence of a closing tag in the rest of the text; a position found earlier stays valid while
// the rest has not passed it, so a file of many documents is searched once, not once per document.
class TBuscaAdiante {
public:
    TBuscaAdiante(std::string_view texto, std::string_view alvo) : texto_(texto), alvo_(alvo) {}

    size_t Em(size_t inicio) {
        if (!buscou_ || (pos_ != std::string_view::npos && pos_ < inicio)) {
            pos_ = rtl::FindText(texto_, alvo_, inicio);
            buscou_ = true;
        }
        return pos_;
    }

private:
    std::string_view texto_;
    std::string_view alvo_;
    size_t pos_ = 0;
    bool buscou_ = false;
};

size_t pulaBrancos(std::string_view texto, size_t inicio) {
    while (inicio < texto.size() && static_cast<unsigned char>(texto[inicio]) <= 32) {
        ++inicio;
    }
    return inicio;
}

} // namespace

NotaFiscal::NotaFiscal(TNotasFiscais& collection) : Configuracoes(collection.Configuracoes) {
    NFe.Ide.modelo = rtl::StrToInt(ModeloDFToStr(Configuracoes.ModeloDF));
    NFe.infNFe.Versao = VersaoDFToDbl(Configuracoes.VersaoDF);
    NFe.Ide.tpNF = TTipoNFe::tnSaida;
    NFe.Ide.indPag = TIndicadorPagamento::ipVista;
    NFe.Ide.verProc = u"UtilitarioXML";
    NFe.Ide.tpAmb = Configuracoes.Ambiente;
    NFe.Ide.tpEmis = Configuracoes.FormaEmissao;
    NFe.Emit.EnderEmit.xPais = u"BRASIL";
    NFe.Emit.EnderEmit.cPais = 1058;
    NFe.Emit.EnderEmit.nro = u"SEM NUMERO";
    NFe.Dest.EnderDest.xPais = u"BRASIL";
    NFe.Dest.EnderDest.cPais = 1058;
}

bool NotaFiscal::LerXML(const String& AXML) {
    SetXMLOriginal(AXML);
    const bool utf8 = XmlEhUTF8(AXML);
    // Narrowing and reading back in the ANSI code page leaves a text read from a file as it is.
    lerTexto(utf8 ? ParseText(rtl::NativeToAnsi(AXML), true, true) : DecodificarEntidades(TextoAnsi(AXML)));
    return true;
}

// Bytes read in the code page narrow back to themselves, so TextoAnsi and the narrowing have nothing to do.
bool NotaFiscal::LerXML(std::string_view AXML) {
    const bool utf8 = XmlEhUTF8(AXML);
    XMLOriginal = utf8 ? rtl::AnsiToNative(AXML) : ConverteXMLtoUTF8(AXML);
    XMLAssinado = XmlEstaAssinado(AXML) ? XMLOriginal : String();
    lerTexto(utf8 ? ParseText(AXML, true, true) : DecodificarEntidades(AXML));
    return true;
}

void NotaFiscal::lerTexto(String texto) {
    RemoverOcorrencias(texto, kNamespaceNFe);
    NFeR.Leitor.Arquivo = std::move(texto);
    NFeR.LerXml();
}

void NotaFiscal::SetXMLOriginal(const String& AValue) {
    XMLOriginal = ConverteXMLtoUTF8(AValue);
    XMLAssinado = XmlEstaAssinado(XMLOriginal) ? XMLOriginal : String();
}

TNotasFiscais::TNotasFiscais(TNFeComponent* AOwner)
    : NFeComponent(AOwner), Configuracoes(configuracoesDoDono(AOwner)) {}

NotaFiscal& TNotasFiscais::Add() {
    items_.push_back(std::make_unique<NotaFiscal>(*this));
    return *items_.back();
}

NotaFiscal& TNotasFiscais::Items(int32_t Index) const {
    if (Index < 0 || Index >= Count()) {
        throw rtl::EArgumentOutOfRangeException(rtl::kArgumentOutOfRange);
    }
    return *items_[static_cast<size_t>(Index)];
}

// The document writer that AGerarNFe would run is not part of this program.
bool TNotasFiscais::LoadFromFile(const String& CaminhoArquivo, [[maybe_unused]] bool AGerarNFe) {
    // The stream read keeps no more than a 32-bit length, so a huge file is not read past it.
    constexpr auto kMaxLido = static_cast<size_t>(std::numeric_limits<int32_t>::max());
    AnsiString bytes = rtl::ReadAllBytes(CaminhoArquivo, kMaxLido);
    const auto tamanho = static_cast<int32_t>(bytes.size());
    bytes = ReadStrFromStream(std::move(bytes), tamanho);
    const int32_t primeiro = Count();
    lerDocumentos(PrepararBytesXML(std::move(bytes)));
    if (Count() == 0) {
        return false;
    }
    for (int32_t i = primeiro; i < Count(); ++i) {
        Items(i).NomeArq = CaminhoArquivo;
    }
    return true;
}

bool TNotasFiscais::LoadFromString(const String& AXMLString, [[maybe_unused]] bool AGerarNFe) {
    lerDocumentos(rtl::NativeToAnsi(ConverteXMLtoNativeString(AXMLString)));
    return Count() > 0;
}

// A piece runs through the first "</nfeProc>" (else "</procNFe>") of the rest, wherever it stands, or else
// through the next "</NFe>"; what follows the last "</NFe>" is dropped.
void TNotasFiscais::lerDocumentos(std::string_view texto) {
    TBuscaAdiante fimNFe(texto, "</NFe>");
    TBuscaAdiante fimNfeProc(texto, "</nfeProc>");
    TBuscaAdiante fimProcNFe(texto, "</procNFe>");
    size_t inicio = 0;
    for (size_t n = fimNFe.Em(inicio); n != std::string_view::npos; n = fimNFe.Em(inicio)) {
        size_t p = fimNfeProc.Em(inicio);
        if (p == std::string_view::npos) {
            p = fimProcNFe.Em(inicio);
        }
        const size_t fim = p != std::string_view::npos ? p + 10 : n + 6;
        const std::string_view peca = texto.substr(inicio, fim - inicio);
        inicio = pulaBrancos(texto, fim);
        Add().LerXML(peca);
    }
}

} // namespace nfe
