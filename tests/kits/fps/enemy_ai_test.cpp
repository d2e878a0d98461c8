// The enemy AI: sight and the last visible position, the patrol route, the chase, the shooting
// sequence that starts bursts, and a target that gets away.
#include <gtest/gtest.h>

#include "enemy_fixture.h"

namespace nr::test {
namespace {

// Steps a world holding one enemy and reads back the AI's state, its remembered target position,
// its waypoint index and the probe's count of bursts. The sight table covers a single step, while
// the other tests follow the AI over time from sight to chase, attack, search and back to patrol.
// Each test calls enemy() first, since that call also sets the probe pointer that the burst checks
// read.
struct SightCase {
  const char* name;
  Vec3 player;
  float enemy_yaw;
  enum { none, wall, trigger } between;
  bool player_shown;
  bool seen;
};

class Sight : public EnemyWorld, public ::testing::WithParamInterface<SightCase> {};

TEST_P(Sight, SeesWhatItShouldAndRemembersWhereOnlyWhenItDoes) {
  const SightCase& c = GetParam();
  AI& ai = enemy({0, 0, 0}, c.enemy_yaw);
  ai.attack_range = 0;  // watch only
  GameObject& p = player(c.player);
  p.set_active(c.player_shown);
  ai.set_chase_target(&p);
  // The wall spans x from -3 to 3, y from -1 to 3 and sits at z = 5, so it cuts the line to a
  // player straight ahead at z = 20. The trigger has the same shape, which leaves solidity as the
  // only difference.
  if (c.between == SightCase::wall) wall({0, 1, 5}, {6, 4, 0.5f});
  if (c.between == SightCase::trigger) wall({0, 1, 5}, {6, 4, 0.5f}, true);
  // No case puts the player here, so finding this value afterwards proves that the AI did not
  // write a position.
  const Vec3 before{-99, -99, -99};
  ai.lastVisibleTargetPosition = before;

  world.step();
  EXPECT_EQ(ai.sees_target(), c.seen);
  if (c.seen) {
    EXPECT_EQ(ai.lastVisibleTargetPosition, c.player);
    EXPECT_EQ(ai.state(), AIState::chase);
  } else {
    EXPECT_EQ(ai.lastVisibleTargetPosition, before);
    EXPECT_EQ(ai.state(), AIState::patrol);
  }
}

// The second case lies about 40 degrees to the left (10 across, 12 ahead). The two cases behind
// differ only in yaw, so they test the view direction and not the distance.
INSTANTIATE_TEST_SUITE_P(
    Cases, Sight,
    ::testing::Values(SightCase{"ahead", {0, 1, 20}, 0, SightCase::none, true, true},
                      SightCase{"ahead_left_in_view", {-10, 1, 12}, 0, SightCase::none, true, true},
                      SightCase{"behind_on_patrol", {0, 1, -20}, 0, SightCase::none, true, false},
                      SightCase{"behind_but_turned", {0, 1, -20}, 180, SightCase::none, true, true},
                      SightCase{"beyond_sight_range", {0, 1, 45}, 0, SightCase::none, true, false},
                      SightCase{"behind_a_wall", {0, 1, 20}, 0, SightCase::wall, true, false},
                      SightCase{"through_a_trigger_volume", {0, 1, 20}, 0, SightCase::trigger, true, true},
                      SightCase{"hidden_player", {0, 1, 20}, 0, SightCase::none, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyWorld, ALostTargetIsHuntedAtItsLastVisiblePositionThenGivenUp) {
  AI& ai = enemy({0, 0, 0});
  ai.attack_range = 0;
  ai.search_time = 2;
  GameObject& route = object("Route", {});
  // The only waypoint lies behind the enemy, so movement towards +z can come from the hunt but not
  // from the patrol.
  object("W0", {0, 0, -10}, 0, &route);
  ai.set_patrol_route(&route);
  GameObject& p = player({0, 1, 20});
  ai.set_chase_target(&p);
  // The wall covers x from -9 to -1 at z = 25. The first player position is in front of it, while
  // the line to (-5, 1, 30) crosses z = 25 at about x = -4.2 and is blocked.
  wall({-5, 1, 25}, {8, 4, 0.5f});

  world.step();
  ASSERT_TRUE(ai.sees_target());
  // The player steps behind the wall: the enemy runs to where he was last seen.
  p.transform().set_position({-5, 1, 30});
  world.step();
  const Vec3 last = ai.lastVisibleTargetPosition;
  EXPECT_FALSE(ai.sees_target());
  EXPECT_EQ(last, (Vec3{0, 1, 20}));
  run(1.5);
  EXPECT_EQ(ai.state(), AIState::chase);
  EXPECT_GT(ai.object().transform().position().z, 5) << "it runs towards the last visible position";
  EXPECT_EQ(ai.lastVisibleTargetPosition, last);
  // The target has now been out of sight for about 2.5 s, more than the search_time of 2; the
  // check before it came at 1.5 s.
  run(1.0);
  EXPECT_EQ(ai.state(), AIState::patrol) << "given up after search_time without sight";
  EXPECT_EQ(probe->fired, 0);
}

TEST_F(EnemyWorld, PatrolWalksTheRouteInOrderAndLoops) {
  AI& ai = enemy({0, 0, 0});
  ai.walk_speed = 10;
  GameObject& route = object("Route", {});
  object("A", {0, 0, 5}, 0, &route);
  object("B", {5, 0, 5}, 0, &route);
  object("C", {5, 0, 0}, 0, &route);
  ai.set_patrol_route(&route);
  std::vector<int> visited;
  // Only changes of the index are recorded. Reaching the fifth entry takes about 22 units of
  // walking, or 2.2 s at speed 10, which fits in the 240 steps at 60 per second.
  for (int f = 0; f < 240 && visited.size() < 5; ++f) {
    world.step();
    if (visited.empty() || visited.back() != ai.waypoint_index()) visited.push_back(ai.waypoint_index());
  }
  EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 0, 1}));
  EXPECT_NEAR(ai.object().transform().position().y, 0, 1e-5) << "it walks on its own level";
}

TEST_F(EnemyWorld, InRangeItStopsAndItsShootingSequenceStartsABurstEveryInterval) {
  AI& ai = enemy({0, 0, 0});
  ai.attack_range = 12;
  ai.reaction_time = 0.5f;
  ai.attack_interval = 1.0f;
  GameObject& p = player({0, 1, 10});
  ai.set_chase_target(&p);

  run(0.4);
  EXPECT_EQ(ai.state(), AIState::attack);
  EXPECT_EQ(probe->fired, 0) << "it takes reaction_time to aim";
  run(2.3);  // 2.7 s: bursts at 0.5, 1.5 and 2.5 s
  EXPECT_EQ(probe->fired, 3);
  for (const Vec3& a : probe->aimed_at) EXPECT_EQ(a, (Vec3{0, 1, 10}));

  // Out of sight the sequence stops at once: no burst at a target it cannot see.
  p.set_active(false);
  // Had the sequence gone on, its next burst would have come at 3.5 s, inside this wait that ends
  // at 4.2 s.
  run(1.5);
  EXPECT_EQ(probe->fired, 3);
  EXPECT_EQ(ai.state(), AIState::chase);
}

TEST_F(EnemyWorld, ATargetThatGetsAwayFasterThanTheEnemyRunsIsNeverAttacked) {
  AI& ai = enemy({0, 0, 0});
  ai.search_time = 2;
  GameObject& car = player({0, 1, 20});
  ai.set_chase_target(&car);
  world.step();
  ASSERT_EQ(ai.state(), AIState::chase);
  // The gap grows by 10 units per second from 20, so it reaches 45, which the sight table shows to
  // be out of range, after 2.5 s at the latest. That leaves 3.5 s for a search_time of 2.
  for (int f = 0; f < 60 * 6; ++f) {
    car.transform().translate({0, 0, 15.0f / 60});  // 15 units per second, the enemy runs 5
    world.step();
  }
  EXPECT_FALSE(ai.sees_target());
  EXPECT_EQ(ai.state(), AIState::patrol);
  EXPECT_EQ(probe->fired, 0);
}

TEST_F(EnemyWorld, ADisabledAIStopsShooting) {
  AI& ai = enemy({0, 0, 0});
  ai.reaction_time = 0;
  ai.attack_interval = 0.5f;
  GameObject& p = player({0, 1, 6});
  ai.set_chase_target(&p);
  // Shorter than attack_interval, so just the first burst has been fired when the AI is switched
  // off; the next was due at 0.5 s.
  run(0.3);
  ASSERT_EQ(probe->fired, 1);
  ai.set_enabled(false);  // a dead enemy's AI
  run(2);
  EXPECT_EQ(probe->fired, 1);
}

TEST_F(EnemyWorld, TheRouteAndTargetComeThroughNamedOperations) {
  AI& ai = enemy({0, 0, 0});
  GameObject& route = object("Route", {});
  GameObject& p = player({0, 1, 5});
  OpArg a;
  a.kind = ArgKind::object;
  a.object = &route;
  ai.type().find_op("set_patrol_route")->call(ai, a);
  a.object = &p;
  ai.type().find_op("set_chase_target")->call(ai, a);
  EXPECT_EQ(ai.waypointGroup.get(), &route);
  // One call sets all three references to the same object, so code reading any of them finds the
  // same player.
  EXPECT_EQ(ai.target.get(), &p);
  EXPECT_EQ(ai.playerTransform.get(), &p);
  EXPECT_EQ(ai.playerObj.get(), &p);
}

}  // namespace
}  // namespace nr::test
