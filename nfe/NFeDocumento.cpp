/*
 * Presets the emitter and recipient country to BRASIL, code 1058, and leaves the version at 0.
 */
#include "nfe/NFeDocumento.h"

namespace nfe {

TNFe::TNFe() {
    infNFe.Versao = 0;
    Emit.EnderEmit.xPais = u"BRASIL";
    Emit.EnderEmit.cPais = 1058;
    Dest.EnderDest.xPais = u"BRASIL";
    Dest.EnderDest.cPais = 1058;
}

} // namespace nfe
