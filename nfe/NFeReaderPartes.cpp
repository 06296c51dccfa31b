#include "nfe/NFeReader.h"

namespace nfe {

void TNFeR::LerPartes() {}

} // namespace nfe
