#include "nfe/NFeNotasFiscais.h"

namespace nfe {

NotaFiscal::NotaFiscal(TNotasFiscais& collection) : Configuracoes(collection.Configuracoes) {}

bool NotaFiscal::LerXML(const String&) {
    return false;
}
void NotaFiscal::SetXMLOriginal(const String& AValue) {
    XMLOriginal = AValue;
}

TNotasFiscais::TNotasFiscais(TNFeComponent* AOwner)
    : NFeComponent(AOwner), Configuracoes(AOwner->Configuracoes) {}

NotaFiscal& TNotasFiscais::Add() {
    items_.push_back(std::make_unique<NotaFiscal>(*this));
    return *items_.back();
}

NotaFiscal& TNotasFiscais::Items(int32_t Index) const {
    return *items_.at(static_cast<size_t>(Index));
}

bool TNotasFiscais::LoadFromFile(const String&, bool) {
    return false;
}
bool TNotasFiscais::LoadFromString(const String&, bool) {
    return false;
}

} // namespace nfe
