#include "nfe/NFeReader.h"

namespace nfe {

void TNFeR::LerFecho() {}

} // namespace nfe
