#include "nfe/NFeReader.h"

namespace nfe {

bool TNFeR::LerXml() {
    LerIde();
    LerPartes();
    LerItens();
    LerTotais();
    LerFecho();
    return true;
}

} // namespace nfe
