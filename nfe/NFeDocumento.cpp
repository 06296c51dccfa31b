#include "nfe/NFeDocumento.h"

namespace nfe {

TNFe::TNFe() {
    infNFe.Versao = 0;
}

} // namespace nfe
