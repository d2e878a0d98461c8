// Session scripts: broken lines are named by number before anything runs; steps act on the
// world; failed expectations are reported and the run goes on.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/scene_error.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/prefs/preferences.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/scene_loader.h"
#include "engine/session/session_globals.h"
#include "engine/session/session_runner.h"

namespace nr::test {
namespace {

// The component the scripts drive. It offers one field or operation for each kind of step under
// test: numbers, text, an object reference, an array, log lines, a failure and a sound.
class Counter : public Component {
  NR_COMPONENT(Counter, Component)
 public:
  int total = 0;
  std::string last;
  Ref<GameObject> target;
  std::vector<float> weights;
  int ticks = 0;
  bool began = false;
  void Add(int n) { total += n; }
  void Say(std::string s) { last = s; }
  void Shout() { log::info("shout {}", total); }
  // Two calls of this count as two errors, yet the text "broken" appears in the log only once, as
  // the long script below checks.
  void Break() { throw SceneError("broken"); }
  void Beep() {
    // Without an AudioSource on the object this does nothing, so only the sound test, which adds
    // one to Hub, hears it.
    if (auto* s = get_component<AudioSource>()) s->play_one_shot("beep");
  }
  void start() override { began = true; }
  void update() override {
    // Logs on exactly the thirtieth update and not again, so a script waiting for this line stops
    // with ticks at 30.
    if (++ticks == 30) log::info("tick 30");
  }
  // The strings given here are what a script writes after "Counter.", so renaming one breaks the
  // scripts even if the C++ member keeps its name.
  static void reflect(TypeBuilder<Counter>& t) {
    t.field("total", &Counter::total);
    t.field("last", &Counter::last);
    t.field("target", &Counter::target);
    t.field("weights", &Counter::weights);
    t.field("ticks", &Counter::ticks);
    t.field("began", &Counter::began);
    t.op("Add", &Counter::Add);
    t.op("Say", &Counter::Say);
    t.op("Shout", &Counter::Shout);
    t.op("Beep", &Counter::Beep);
    t.op("Break", &Counter::Break);
  }
};
NR_REGISTER_COMPONENT(Counter)

int chosen_level = 0;

// Fixture with two Counters: Hub runs from the first frame, while Door is loaded inactive, so its
// start() waits until a script activates it.
class Sessions : public ::testing::Test {
 protected:
  void SetUp() override {
    world.add_service(Preferences::open(":memory:"));
    auto r = SceneLoader(world).load_text(
        R"({"objects": [{"name": "Hub", "components": [{"type": "Counter"}]},
                        {"name": "Door", "active": false, "components": [{"type": "Counter"}]}]})", "t");
    ASSERT_TRUE(r.ok());
    world.adopt(std::move(r.roots));
    // The variable is registered by address. It sits at namespace scope, so the address stays
    // valid after this fixture is gone.
    SessionGlobals::add_variable("LevelSelection.levelSelected", &chosen_level);
  }
  World world;
  std::ostringstream out;
  // Must stay below world and out, because members are initialised in declaration order and the
  // runner is built from both.
  SessionRunner runner{world, out};
};

// A script and the message it must produce. The parse test compares the whole message, while the
// bad value test compares only its beginning.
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
  // The first script opens with a valid "frames 1", so a count of zero shows that parsing runs no
  // step, not even those ahead of the broken line.
  EXPECT_EQ(world.time().frame_count, 0);
}

TEST_F(Sessions, StepsActOnTheWorldAndExpectationsHold) {
  // The two Add calls sum to 3 + 4 = 7. Quotes keep "two words" together as one argument, and a
  // preference that was never set compares equal to null. Only "frames 3" moves the clock, hence
  // the frame count of 3 below.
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

// The lines of a script marked "# fails" are exactly the ones that fail.
void expect_failing_lines(SessionRunner& runner, const std::string& script, std::ostringstream& out) {
  std::vector<std::string> marked;
  int line = 0;
  std::istringstream in(script);
  for (std::string text; std::getline(in, text);) {
    ++line;
    // The mark does two jobs: this helper searches for it, and the runner skips it as a trailing
    // comment. Numbers start at 1 and include the empty first line of a raw string, matching the
    // runner's own count.
    if (text.find("# fails") != std::string::npos) marked.push_back("line " + std::to_string(line) + ":");
  }
  runner.run_text(script);
  std::vector<std::string> failed;
  for (const std::string& f : runner.failures()) failed.push_back(f.substr(0, f.find(':') + 1));
  EXPECT_EQ(failed, marked) << out.str();
}

// Order matters throughout, since each step builds on the state left by those above. Failed
// expectations do not count as errors: "expect errors 0" still holds after many of them, and only
// the two Break calls raise it to 2.
TEST_F(Sessions, ExpectationsSeeTypedTextsTolerantArraysPositionsTimeScaleAndLogCounts) {
  // Quoted "400" is text and does not match the number 400. Array elements may differ slightly, so
  // 0.10002 passes for 0.1 but 0.3 does not pass for 0.2, and the lengths must agree. A position
  // may carry a tolerance: z is 3, so 3.5 fails alone but passes with 1. The value kept as
  // "before" is 5, and the later Add makes it 6.
  expect_failing_lines(runner, R"(
    set Hub Counter.last "400"
    expect field Hub Counter.last "400"
    expect field Hub Counter.last 400            # fails
    set Hub Counter.weights [0.1,0.2]
    expect field Hub Counter.weights [0.10002,0.2]
    expect field Hub Counter.weights [0.1,0.3]   # fails
    expect field Hub Counter.weights [0.1]       # fails
    move Door 1 2 3
    expect position Door 1 2 3
    expect position Door 1 2 3.5                 # fails
    expect position Door 1 2 3.5 1
    timescale 0.5
    expect timescale 0.5
    expect timescale 1                           # fails
    call Hub Counter.Shout
    call Hub Counter.Shout
    expect log-count shout 2
    expect log-count shout 3                     # fails
    expect log-count shout many                  # fails
    call Hub Counter.Add 5
    call Hub Counter.Shout
    expect log-order "shout 0" "shout 5"
    expect log-order "shout 5" "shout 0"         # fails
    expect log-order "shout 0" never             # fails
    keep before Hub Counter.total
    expect same before Hub Counter.total
    call Hub Counter.Add 1
    expect changed before Hub Counter.total
    expect same before Hub Counter.total         # fails
    expect same never Hub Counter.total          # fails
    pref int Level 4
    expect service prefs Level 4
    expect service prefs Level 5                 # fails
    expect service prefs Missing null
    expect service nowhere Level 4               # fails
    expect errors 0
    call Hub Counter.Break                       # fails
    call Hub Counter.Break                       # fails
    expect log-count broken 1
    expect errors 2
    expect errors 1                              # fails
  )", out);
}

TEST_F(Sessions, UntilWaitsForAFieldALogLineOrAnObjectWhoseComponentsHaveStarted) {
  // A wait ends on the frame its condition comes true, so ticks is exactly 10 and then exactly 30
  // on the lines that follow. The three waits of 0.1 seconds can never be met and must time out
  // instead of hanging. Waiting for Door includes its start(), which is what sets began.
  expect_failing_lines(runner, R"(
    until 2 field Hub Counter.ticks 10
    expect field Hub Counter.ticks 10
    until 2 log "tick 30"
    expect field Hub Counter.ticks 30
    until 0.1 field Hub Counter.ticks 100000     # fails
    until 0.1 log "never said"                   # fails
    until 0.1 scene Elsewhere                    # fails
    activate Door
    until 1 Door
    expect field Door Counter.began true
  )", out);
}

TEST_F(Sessions, ParametersFillTheScriptAndAnUnknownOneIsAnError) {
  // The value is given as text and replaced before the step is read, so ${N} serves both as the
  // int argument of Add and as the number expected.
  runner.set_param("N", "3");
  EXPECT_TRUE(runner.run_text("call Hub Counter.Add ${N}\nexpect field Hub Counter.total ${N}")) << out.str();
  std::vector<std::string> errors;
  EXPECT_FALSE(runner.parse("call Hub Counter.Add ${M}", errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "line 1: no parameter \"M\" (give it with --param M=VALUE)");
}

TEST_F(Sessions, SoundsStartedAndSourcesPlayingCanBeExpectedAndAreInTheDump) {
  log::set_stderr(false);
  AudioSystemOptions o;
  o.preload = false;
  o.clip_folder = ::testing::TempDir();
  // The world takes ownership of the system; audio only refers to it, so the clips can be added
  // afterwards.
  auto& audio = static_cast<AudioSystem&>(world.add_service(std::make_unique<AudioSystem>(world, std::move(o))));
  // Both clips are built in memory, so the test needs no sound files and the clip folder can be
  // any existing directory.
  audio.library().add(AudioClip::make("beep", 1, 44100, std::vector<float>(44100, 0.5f)));
  audio.library().add(AudioClip::make("loop", 1, 44100, std::vector<float>(4410, 0.5f)));
  auto& src = world.find_path("Hub", false)->add_component<AudioSource>();
  // Door gets a source that is never played, which gives "expect silent Door" something to look
  // at.
  world.find_path("Door", true)->add_component<AudioSource>();
  src.play_one_shot("beep");  // before the script: not counted
  src.set_clip("loop");
  src.set_loop(true);
  // The loop also starts before the script. It still counts as playing, because that asks about
  // the present, but "expect sound loop" fails, because that counts only starts made during the
  // script.
  src.play();
  // Hub's one-shot does not show up as a playing clip, so "expect playing Hub beep" fails even
  // after it was started. Without a number, "expect sound beep" accepts the two starts; with a
  // number the count must match exactly.
  expect_failing_lines(runner, R"(
    frames 2
    expect playing Hub loop
    expect service AudioSystem playing.0.clip "loop"
    expect service AudioSystem playing.0.source "Door"   # fails
    expect playing Hub beep                      # fails
    expect silent Door
    expect silent Hub                            # fails
    expect sound loop                            # fails
    call Hub Counter.Beep
    call Hub Counter.Beep
    expect sound beep 2
    expect sound beep
    expect sound beep 3                          # fails
  )", out);
  const JsonValue dump = runner.state();
  const JsonValue* a = dump.find("services")->find("AudioSystem");
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->find("playing")->size(), 1u);
  EXPECT_EQ((*a->find("playing"))[0].find("source")->as_string(), "Hub");
  // The dump lists every start, including those before the script: one beep and the loop from the
  // setup, then two beeps from the calls, making 4.
  EXPECT_EQ(a->find("starts")->size(), 4u);
}

// Probes from outside: each step ends, refuses what its value cannot hold, and says so.
TEST_F(Sessions, BadValuesFailTheirStepAndEveryStepEnds) {
  // The values sit just past what their targets hold: 1e39 exceeds the largest float, about
  // 3.4e38, while 3e38 fits a float but not the range up to 100. Opening /dev/full works and only
  // writing fails, so dump has to check the write as well. The 30000 nested brackets must end in
  // an ordinary failure, not exhaust the stack.
  const BadLine cases[] = {
      {"until 1e300 NoSuchObject", "line 1: until: expected seconds from 0 to 3600"},
      {"wait 1e7", "line 1: wait: expected seconds from 0 to 3600"},
      {"pref float K 1e39", "line 1: pref: expected a finite 32-bit number"},
      {"timescale 1000000", "line 1: timescale: expected a scale from 0 to 100"},
      {"timescale 3e38", "line 1: timescale: expected a scale from 0 to 100"},
      {"seed 1e300", "line 1: seed: expected a seed"},
      {"global LevelSelection.levelSelected 4966666666666666666", "line 1: global: wrong type of value for LevelSelection.levelSelected"},
      {"move Door 1e39 0 0", "line 1: move: expected three numbers"},
      {"dump /dev/full", "line 1: dump: cannot write \"/dev/full\""},
      {"dump /nonexistent-folder/state.json", "line 1: dump: cannot write"},
      {"expect pref K " + std::string(30000, '[') + std::string(30000, ']'), "line 1: expect: \"K\" is not set"},
  };
  for (const BadLine& c : cases) {
    // A fresh runner keeps failures from one case out of the next. The world is shared on purpose,
    // so the checks after the loop cover the effects of all the cases together.
    SessionRunner r(world, out);
    EXPECT_FALSE(r.run_text(c.script)) << c.script;
    ASSERT_EQ(r.failures().size(), 1u) << c.script;
    // Only the beginning is compared, since some expected texts, such as "cannot write", stop
    // before the message does.
    EXPECT_EQ(r.failures()[0].substr(0, std::string(c.error).size()), c.error);
  }
  EXPECT_FALSE(world.service<Preferences>()->has_key("K"));
  EXPECT_EQ(world.time().time_scale, 1.0f);
  EXPECT_LT(world.time().unscaled_time, 1.0) << "no step ran the clock";
}

TEST_F(Sessions, AScriptIsABoundedRegularFile) {
  const std::string big = ::testing::TempDir() + "/big.session";
  {
    // The enclosing braces close the stream, so all bytes have reached the file before its size is
    // looked at. It holds one byte more than the limit, the smallest size that must be refused.
    std::ofstream f(big);
    f << std::string(SessionRunner::kMaxScriptBytes + 1, '#');
  }
  // /dev/zero never reaches an end, so it has to be refused for its kind before any attempt to
  // read it whole.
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
