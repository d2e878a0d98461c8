// Every operation won by the built-in pilot through the controls (the canopy, throttle and
// steering, the look and move controls, Fire, Reload and the weapon row), one after another on
// one store, each win opening the next.
#include "game/autoplay/operation_pilot.h"
#include "game/core/pref_keys.h"
#include "gameplay_fixture.h"

namespace nr::game::test {
namespace {

TEST_F(GameplayScene, ThePilotWinsEveryOperationInTurn) {
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE("operation " + std::to_string(n));
    const OperationResult r = autoplay_operation(world, n, pilot_out(), 300);
    ASSERT_TRUE(r.won()) << operation_outcome_name(r.outcome) << " on " << r.task << "\n" << pilot_log.str();
    world.run_seconds(0.1);
    EXPECT_EQ(prefs->get_int(keys::kLevelsUnlocked), std::min(n + 1, 5)) << "the next one is open";
    std::printf("operation %d: %.1f s\n", n, r.seconds);
  }
  EXPECT_EQ(world.error_count(), 0u);
}

}  // namespace
}  // namespace nr::game::test
