// Registration of the test colour component.
#include "anim_fixture.h"

namespace nr::test {
NR_REGISTER_COMPONENT(Tint)
}  // namespace nr::test
