// Session scripts: broken lines are named by number before anything runs; steps act on the
// world; failed expectations are reported and the run goes on.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/world.h"
#include "engine/prefs/preferences.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/scene_loader.h"
#include "engine/session/session_globals.h"
#include "engine/session/session_runner.h"

namespace nr::test {
namespace {

class Counter : public Component {
  NR_COMPONENT(Counter, Component)
 public:
  int total = 0;
  std::string last;
  Ref<GameObject> target;
  void Add(int n) { total += n; }
  void Say(std::string s) { last = s; }
  static void reflect(TypeBuilder<Counter>& t) {
    t.field("total", &Counter::total);
    t.field("last", &Counter::last);
    t.field("target", &Counter::target);
    t.op("Add", &Counter::Add);
    t.op("Say", &Counter::Say);
  }
};
NR_REGISTER_COMPONENT(Counter)

int chosen_level = 0;

class Sessions : public ::testing::Test {
 protected:
  void SetUp() override {
    world.add_service(Preferences::open(":memory:"));
    auto r = SceneLoader(world).load_text(
        R"({"objects": [{"name": "Hub", "components": [{"type": "Counter"}]}, {"name": "Door", "active": false}]})", "t");
    ASSERT_TRUE(r.ok());
    world.adopt(std::move(r.roots));
    SessionGlobals::add_variable("LevelSelection.levelSelected", &chosen_level);
  }
  World world;
  std::ostringstream out;
  SessionRunner runner{world, out};
};

struct BadLine {
  std::string script;
  const char* error;
};

TEST_F(Sessions, BrokenLinesAreReportedWithTheirNumberAndNothingRuns) {
  const BadLine cases[] = {
      {"frames 1\nfly away", "line 2: unknown command \"fly\""},
      {"\n\nwait", "line 3: usage: wait SECONDS   (unscaled seconds of frames)"},
      {"print \"unclosed", "line 1: unclosed quote"},
      {"call Hub", "line 1: usage: call PATH Type.Operation [ARGUMENT]"},
  };
  for (const BadLine& c : cases) {
    std::vector<std::string> errors;
    EXPECT_FALSE(runner.parse(c.script, errors));
    ASSERT_FALSE(errors.empty()) << c.script;
    EXPECT_EQ(errors[0], c.error);
  }
  EXPECT_EQ(world.time().frame_count, 0);
}

TEST_F(Sessions, StepsActOnTheWorldAndExpectationsHold) {
  bool ok = runner.run_text(R"(
    # comment lines and blank lines are skipped
    call Hub Counter.Add 3
    call Hub Counter.Add 4
    call Hub Counter.Say "two words"
    set Hub Counter.target Door
    activate Door
    global LevelSelection.levelSelected 5
    pref int Level 2
    frames 3
    expect field Hub Counter.total 7
    expect field Hub Counter.last "two words"
    expect field Hub Counter.target Door
    expect active Door
    expect global LevelSelection.levelSelected 5
    expect pref Level 2
    expect pref Missing null
  )");
  EXPECT_TRUE(ok) << out.str();
  EXPECT_EQ(chosen_level, 5);
  EXPECT_EQ(world.time().frame_count, 3);
}

TEST_F(Sessions, FailedStepsAreReportedAndTheRunGoesOn) {
  bool ok = runner.run_text("expect active Door\ncall Hub Counter.Add x\ncall Nowhere Counter.Add 1\ncall Hub Counter.Add 1\nexpect field Hub Counter.total 1");
  EXPECT_FALSE(ok);
  ASSERT_EQ(runner.failures().size(), 3u) << out.str();
  EXPECT_EQ(runner.failures()[0], "line 1: expect: \"Door\" is inactive");
  EXPECT_EQ(runner.failures()[1], "line 2: call: expected a whole number");
  EXPECT_EQ(runner.failures()[2], "line 3: call: no object at \"Nowhere\"");
}

// Probes from outside: each step ends, refuses what its value cannot hold, and says so.
TEST_F(Sessions, BadValuesFailTheirStepAndEveryStepEnds) {
  const BadLine cases[] = {
      {"until 1e300 NoSuchObject", "line 1: until: expected seconds from 0 to 3600"},
      {"wait 1e7", "line 1: wait: expected seconds from 0 to 3600"},
      {"pref float K 1e39", "line 1: pref: expected a finite 32-bit number"},
      {"timescale 1000000", "line 1: timescale: expected a scale from 0 to 100"},
      {"timescale 3e38", "line 1: timescale: expected a scale from 0 to 100"},
      {"seed 1e300", "line 1: seed: expected a seed"},
      {"move Door 1e39 0 0", "line 1: move: expected three numbers"},
      {"dump /dev/full", "line 1: dump: cannot write \"/dev/full\""},
      {"dump /nonexistent-folder/state.json", "line 1: dump: cannot write"},
      {"expect pref K " + std::string(30000, '[') + std::string(30000, ']'), "line 1: expect: \"K\" is not set"},
  };
  for (const BadLine& c : cases) {
    SessionRunner r(world, out);
    EXPECT_FALSE(r.run_text(c.script)) << c.script;
    ASSERT_EQ(r.failures().size(), 1u) << c.script;
    EXPECT_EQ(r.failures()[0].substr(0, std::string(c.error).size()), c.error);
  }
  EXPECT_FALSE(world.service<Preferences>()->has_key("K"));
  EXPECT_EQ(world.time().time_scale, 1.0f);
  EXPECT_LT(world.time().unscaled_time, 1.0) << "no step ran the clock";
}

TEST_F(Sessions, AScriptIsABoundedRegularFile) {
  const std::string big = ::testing::TempDir() + "/big.session";
  {
    std::ofstream f(big);
    f << std::string(SessionRunner::kMaxScriptBytes + 1, '#');
  }
  const std::pair<std::string, const char*> cases[] = {
      {::testing::TempDir(), "not a regular file"},
      {"/dev/zero", "not a regular file"},
      {"/no/such/script.session", "no such file"},
      {big, "larger than 1048576 bytes"},
  };
  for (const auto& [path, why] : cases) {
    std::string text, error;
    EXPECT_FALSE(SessionRunner::read_script(path, text, error)) << path;
    EXPECT_EQ(error, why) << path;
  }
}

}  // namespace
}  // namespace nr::test
