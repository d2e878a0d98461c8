// Once a level has run for a second, a step of the world allocates nothing: levels 0 (driving),
// 4 and 6 (on foot) are autoplayed, and the soldier fires on the weapon range, and every
// allocation inside those steps is reported with the code it came from. Sites still known to allocate are listed below; each is
// named in the test's output so it stays in sight.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scene/scene_manager.h"
#include "game/autoplay/autopilot.h"
#include "game/menus/level_selection.h"
#include "game/menus/vehicle_selection.h"
#include "tests/game/combat/weapon_range_fixture.h"
#include "tests/support/alloc/alloc_counter.h"
#include "tests/support/playing_world.h"

namespace nr::test {
namespace {

// Known exceptions: sites that still allocate while a level plays, each a frame the allocating
// stack passes through. They allocate when something happens (an object shown, a body entering a
// volume's bounds, a sequence started, a text changed), not on every step.
const char* const kKnownSites[] = {
    // A started sequence's frame.
    "nr::SequenceRunner::start",
    // Colliders and bodies joining the physics as their objects are activated: their records,
    // shapes and broadphase entries are built anew.
    "nr::PhysicsWorld::Impl::add_collider",
    "nr::PhysicsWorld::Impl::add_rigidbody",
    "nr::PhysicsWorld::Impl::attach",
    "nr::PhysicsWorld::Impl::build_",
    // The physics library's own bookkeeping: a new pair's collision algorithm and its first
    // tests, the broadphase tree's stacks, the islands of bodies that touch and the solver's
    // pools, each growing to the most met so far.
    "btCollisionDispatcher::findAlgorithm",
    "btCompoundCollisionAlgorithm::",
    "btSimulationIslandManager::",
    "btSequentialImpulseConstraintSolver::",
    "btDbvt::",
    "btHashedOverlappingPairCache::",
    // Names met for the first time.
    "nr::Name::Name",
    // The game's and the interface's own, on events: the start of the level, a vehicle's wheels,
    // the guide's way, texts, sounds and animations set.
    "nr::game::StartingEffect::StartEffect",
    "nr::VehicleController::",
    "nr::game::DestinationGuide::load_way",
    "nr::game::DoorScript::on_trigger_enter",
    "nr::UiSystem::visit",
    "nr::Text::set_text",
    "nr::AudioSource::set_clip",
    "nr::Animator::",
    "nr::Animation::",  // a clip's channels, bound at its first play
    // Firing: a shot's hits and effects, a spent case from the pool joining the physics, a
    // target falling, the empty clip's line in the log.
    "nr::game::WeaponBehavior::",
    "nr::FallingTarget::",
    // A query's result list growing to the most hits seen.
    "std::vector<nr::RaycastHit",
    // The preferences write each commit's statement text.
    "nr::Preferences::",
};

bool known(const std::string& stack) {
  for (const char* k : kKnownSites)
    if (stack.find(k) != std::string::npos) return true;
  return false;
}

// The innermost frame of our own code: where the allocation is to be mended.
std::string site_of(const std::string& stack) {
  std::istringstream in(stack);
  std::string line;
  while (std::getline(in, line))
    if (line.find("nr::") != std::string::npos && line.find("nr::alloc::") == std::string::npos) return line;
  return stack.substr(0, stack.find('\n'));
}

struct Found {
  uint64_t steps = 0, allocations = 0, known = 0;
  std::map<std::string, std::pair<int, std::string>> unknown;  // site: count, first stack
  std::map<std::string, int> known_sites;
};

// One step of `world`, with every allocation in it sorted into the known sites or not.
void counted_step(World& world, Found& f) {
  alloc::start_sites();
  alloc::Counter counted;
  world.step();
  const uint64_t n = counted.taken();
  std::vector<std::string> stacks = alloc::stop_sites();
  ++f.steps;
  f.allocations += n;
  for (const std::string& s : stacks) {
    if (known(s)) {
      ++f.known;
      ++f.known_sites[site_of(s)];
      continue;
    }
    auto& u = f.unknown[site_of(s)];
    if (u.first++ == 0) u.second = s;
  }
}

std::string unknown_sites(const Found& f) {
  std::string report;
  for (auto& [site, u] : f.unknown) report += "\n" + std::to_string(u.first) + " at " + site + "\n" + u.second;
  return report;
}

Found play(int level, double seconds) {
  log::set_stderr(false);
  auto world = make_playing_world();
  game::LevelSelection::levelSelected = level;
  game::LevelSelection::isTimeUp = false;
  game::VehicleSelection::selectedVehicle = 0;
  Found f;
  EXPECT_TRUE(world->scenes().load_now("GamePlay"));
  std::stringstream out;
  game::Autopilot pilot(*world, out);
  const double end = world->time().unscaled_time + seconds;
  while (pilot.result().outcome == game::AutoplayResult::Outcome::playing && world->time().unscaled_time < end) {
    pilot.think();
    if (world->time().time_since_level_load <= 1)
      world->step();
    else
      counted_step(*world, f);
  }
  pilot.release();
  log::set_stderr(true);
  return f;
}

class StepAllocations : public ::testing::TestWithParam<int> {};

TEST_P(StepAllocations, NoStepAfterTheFirstSecondAllocates) {
  const int level = GetParam();
  Found f = play(level, 60);
  ASSERT_GT(f.steps, 0u) << "level " << level << " ended within its first second";
  for (auto& [site, n] : f.known_sites)
    std::printf("level %d: known allocation site (%d): %s\n", level, n, site.c_str());
  EXPECT_TRUE(f.unknown.empty()) << "level " << level << ": allocations in steps after the first second:"
                                 << unknown_sites(f);
}

INSTANTIATE_TEST_SUITE_P(DrivingAndOnFoot, StepAllocations, ::testing::Values(0, 4, 6));

}  // namespace
}  // namespace nr::test

namespace nr::game::test {
namespace {

// The soldier firing on the weapon range: the rifle held down for its whole clip, and again
// after the reload.
class FiringAllocations : public WeaponRange {};

TEST_F(FiringAllocations, NoStepOfHeldFireAllocates) {
  run(2.5);
  tap("1");
  run(1.0);
  ASSERT_EQ(inv->currentWeapon, 0);
  const int before = weapon(0).shots_fired();
  nr::test::Found f;
  input->press_pointer();
  for (int i = 0; i < 60 * 8; ++i) nr::test::counted_step(*world, f);
  input->release_pointer();
  EXPECT_GT(weapon(0).shots_fired(), before + 10) << "the rifle fired";
  for (auto& [site, n] : f.known_sites) std::printf("firing: known allocation site (%d): %s\n", n, site.c_str());
  EXPECT_TRUE(f.unknown.empty()) << "allocations in steps of held fire:" << nr::test::unknown_sites(f);
}

}  // namespace
}  // namespace nr::game::test
