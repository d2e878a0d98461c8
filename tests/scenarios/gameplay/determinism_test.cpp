// Every level autoplayed twice gives the same state hash each second, and the hashes stored
// for it in data/hashes: a change of what a level does shows here first. When the change is
// meant, write the new hashes with NR_UPDATE_HASHES=1 and commit them with it.
#include <cinttypes>
#include <cstdio>

#include "engine/replay/state_hash_log.h"
#include "gameplay_fixture.h"

namespace nr::game::test {
namespace {

using Hashes = std::vector<StateHashLog::Entry>;

// A second world set up as the fixture's, for the second run.
struct AnotherRun : GameplayScene {
  AnotherRun() { SetUp(); }
  ~AnotherRun() override { TearDown(); }
  void TestBody() override {}
  World& the_world() { return world; }
  std::ostream& out() { return pilot_out(); }
};

Hashes autoplay_hashes(World& world, std::ostream& out, int level) {
  auto& log = static_cast<StateHashLog&>(world.add_service(std::make_unique<StateHashLog>()));
  const AutoplayResult r = autoplay_level(world, level, 0, out, 600);
  EXPECT_TRUE(r.won()) << outcome_name(r.outcome);
  return log.hashes();
}

std::string stored_path(int level) {
  return std::string(NR_TEST_DATA_DIR) + "/hashes/level_" + std::to_string(level) + ".json";
}

JsonValue to_json(const Hashes& h) {
  JsonValue a = JsonValue::array();
  for (const auto& [second, value] : h) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%" PRId64 " %016" PRIx64, second, value);
    a.push_back(JsonValue(buf));
  }
  return a;
}

class Determinism : public GameplayScene, public ::testing::WithParamInterface<int> {};

TEST_P(Determinism, AutoplayedTwiceTheLevelGivesTheSameAndTheStoredHashes) {
  const int level = GetParam();
  const Hashes first = autoplay_hashes(world, pilot_out(), level);
  Hashes second;
  {
    AnotherRun again;
    second = autoplay_hashes(again.the_world(), again.out(), level);
  }
  ASSERT_FALSE(first.empty());
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i)
    ASSERT_EQ(first[i], second[i]) << "the two runs part at second " << first[i].first;

  const JsonValue got = to_json(first);
  if (std::getenv("NR_UPDATE_HASHES")) {
    std::ofstream(stored_path(level), std::ios::trunc) << got.dump(0) << "\n";
    return;
  }
  std::string why;
  auto stored = JsonValue::parse_file(stored_path(level), &why);
  ASSERT_TRUE(stored) << why << " (write it with NR_UPDATE_HASHES=1)";
  for (size_t i = 0; i < std::min(stored->size(), got.size()); ++i)
    ASSERT_EQ((*stored)[i].as_string(), got[i].as_string()) << "level " << level << " plays otherwise than stored from second " << i + 1
                                    << "; if that is meant, write the hashes again with NR_UPDATE_HASHES=1";
  EXPECT_EQ(stored->size(), got.size()) << "the level lasts otherwise than stored";
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, Determinism, ::testing::Range(0, 10));

}  // namespace
}  // namespace nr::game::test
