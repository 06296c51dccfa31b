#pragma once
// Parties: issuer, tax-office issue, recipient, pick-up and delivery places, authorised downloaders.
#include "nfe/NFeConversao.h"
#include "rtl/Contnrs.h"

namespace nfe {

class TEmit {};
class TAvulsa {};
class TDest {};
class TRetirada {};
class TEntrega {};
class TautXMLCollectionItem {};
class TautXMLCollection : public rtl::TOwningObjectList<TautXMLCollectionItem> {};

} // namespace nfe
