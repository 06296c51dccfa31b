#include "nfe/NFeReader.h"

namespace nfe {

void TNFeR::LerTotais() {}

} // namespace nfe
