#include "nfe/NFeReader.h"

namespace nfe {

void TNFeR::LerIde() {}

} // namespace nfe
