#pragma once
// Items (det): product with its detail lists; the taxes are in NFeDocumentoImpostos.h.
#include "nfe/NFeConversao.h"
#include "rtl/Contnrs.h"
#include "rtl/Currency.h"

namespace nfe {

class TDetCollectionItem {};
class TDetCollection : public rtl::TOwningObjectList<TDetCollectionItem> {};

} // namespace nfe
