// Registration of the enemy tests' attack probe.
#include "enemy_fixture.h"

namespace nr::test {
NR_REGISTER_COMPONENT(AttackProbe)
}  // namespace nr::test
