// Every level of the gameplay scene won by the autoplay pilot, which plays as a player would
// (controls and taps only), with at least two medals; and no level's countdown is more than
// twice the pilot's time; and a person's pilot wins every level too.
#include "engine/scene/scene_loader.h"
#include "game/missions/level_view.h"
#include "gameplay_fixture.h"

namespace nr::game::test {
namespace {

class AutoplayLevel : public GameplayScene, public ::testing::WithParamInterface<int> {};

TEST_P(AutoplayLevel, ThePilotWinsItWithTwoMedalsOrMore) {
  const int level = GetParam();
  AutoplayResult r = autoplay_level(world, level, 0, pilot_out(), 600);
  ASSERT_TRUE(r.won()) << "level " << level << ": " << outcome_name(r.outcome) << "\n" << pilot_log.str();
  EXPECT_GE(r.medals, 2) << pilot_log.str();
  EXPECT_GT(r.time_used, 0);
  EXPECT_LE(r.total_time, 2 * r.time_used) << "the countdown is more than twice the pilot's time";
  std::printf("level %d: %.1f s of %.0f s, %d medals, +%.0f cash\n", level, double(r.time_used), double(r.total_time),
              r.medals, double(r.cash_earned));
}

// A good player: near the car's top speed, with the garage's first car.
TEST_P(AutoplayLevel, AGoodPlayerWinsItWithThreeMedals) {
  const int level = GetParam();
  AutoplayResult r = autoplay_level(world, level, 0, pilot_out(), 600, Autopilot::Style::bold());
  ASSERT_TRUE(r.won()) << "level " << level << ": " << outcome_name(r.outcome) << "\n" << pilot_log.str();
  EXPECT_EQ(r.medals, 3) << r.time_used << " s of " << r.total_time << " s";
  std::printf("level %d, a good player: %.1f s of %.0f s, %d medals\n", level, double(r.time_used),
              double(r.total_time), r.medals);
}

// A person on a keyboard: keys only, a quarter second late, 40 m of sight, led by the on-screen
// guide alone. Every level must be winnable so, within its time.
TEST_P(AutoplayLevel, APersonFollowingTheGuideWinsIt) {
  const int level = GetParam();
  AutoplayResult r = autoplay_level(world, level, 0, pilot_out(), 600, AutopilotStyle::person_like(7));
  ASSERT_TRUE(r.won()) << "level " << level << ": " << outcome_name(r.outcome) << "\n" << pilot_log.str();
  EXPECT_GE(r.medals, 1);
  std::printf("level %d, a person: %.1f s of %.0f s, %d medals\n", level, double(r.time_used), double(r.total_time),
              r.medals);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, AutoplayLevel, ::testing::Range(0, 10));

}  // namespace
}  // namespace nr::game::test
