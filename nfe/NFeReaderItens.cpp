#include "nfe/NFeReader.h"

namespace nfe {

void TNFeR::LerItens() {}

} // namespace nfe
