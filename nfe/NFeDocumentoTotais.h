#pragma once
// Totals, transport, billing and payment.
#include "nfe/NFeConversao.h"
#include "rtl/Contnrs.h"
#include "rtl/Currency.h"

namespace nfe {

class TTotal {};
class TCobr {};
class TpagCollectionItem {};
class TpagCollection : public rtl::TOwningObjectList<TpagCollectionItem> {};
class TTransp {};

} // namespace nfe
