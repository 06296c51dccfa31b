#pragma once
// Identification group (ide) with its referenced documents, their enumerations and code tables.
#include "nfe/NFeConversao.h"
#include "rtl/Contnrs.h"
#include "rtl/SysUtils.h"

namespace nfe {

enum class TTipoEmissao : uint8_t {
    teNormal,
    teContingencia,
    teSCAN,
    teDPEC,
    teFSDA,
    teSVCAN,
    teSVCRS,
    teSVCSP,
    teOffLine
};
enum class TTipoAmbiente : uint8_t { taProducao, taHomologacao };

class TIde {};

} // namespace nfe
