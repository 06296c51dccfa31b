#pragma once
// Closing groups: intermediary, additional information, export, purchase, cane, technical contact,
// signature, supplement and authorisation protocol.
#include "nfe/NFeConversao.h"
#include "rtl/Contnrs.h"
#include "rtl/Currency.h"
#include "rtl/SysUtils.h"

namespace nfe {

class TinfIntermed {};
class TInfAdic {};
class TExporta {};
class TCompra {};
class TCana {};
class TinfNFeSupl {};
class TSignature {};
class TProcNFe {};
class TinfRespTec {};

} // namespace nfe
