// Registers the stand-ins under the names the services look for.
#include "stand_ins.h"

namespace nr::test {

NR_REGISTER_COMPONENT(GeneralController)
NR_REGISTER_COMPONENT(CustomLoading)

}  // namespace nr::test
