// Replays: the state hash sees what a player would notice and nothing else; a replay file reads
// back what was written and refuses what it cannot play; a run recorded with taps, clicks and
// controls plays again with the same hash each second, and a replay that is fed something else
// names the first second that differs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/random/random.h"
#include "engine/reflect/type_builder.h"
#include "engine/replay/recording_clock.h"
#include "engine/replay/replay_clock.h"
#include "engine/replay/replay_file.h"
#include "engine/replay/replay_player.h"
#include "engine/replay/replay_recorder.h"
#include "engine/replay/state_hash.h"
#include "engine/replay/state_hash_log.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"

namespace nr::test {
namespace {

// Drives forward by the throttle with a little of the world's randomness; counts taps.
class Rover : public Component {
  NR_COMPONENT(Rover, Component)
 public:
  NR_FIELD(int, taps, "taps of the Go button") = 0;
  NR_FIELD(float, speed, "metres a second at full throttle") = 4.0f;
  // Adds 1 plus a random draw, so taps is not a plain count. The draw also moves the world's
  // generator on, so a tap that is lost or comes in another frame changes what later frames draw,
  // and with it the state hash.
  void Tap() { taps += 1 + int(world().random().range(0, 3)); }
  // Uses the Input service without a null check, so it must be added before the world steps, as
  // Played does. The random part is drawn even at throttle 0, so the generator advances on each
  // update.
  void update() override {
    const float throttle = world().service<Input>()->axis("Throttle");
    Vec3 p = object().transform().position();
    p.z += throttle * speed * world().time().delta_time + world().random().range(0.0f, 0.001f);
    object().transform().set_position(p);
  }
  // The name "Tap" is what the button's onClick entry in kScene refers to; the two must match.
  static void reflect(TypeBuilder<Rover>& t) { t.op("Tap", &Rover::Tap); }
};
NR_REGISTER_COMPONENT(Rover)

constexpr const char* kScene = R"({"objects": [
  {"name": "Rover", "components": [{"type": "Rover"}]},
  {"name": "Canvas", "components": [{"type": "Canvas", "fields": {"referenceResolution": [800, 600]}}], "children": [
    {"name": "Go", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "offsetMin": [100, 100], "offsetMax": [300, 200]}},
      {"type": "Image"},
      {"type": "Button", "fields": {"onClick": [{"target": "Rover", "component": "Rover", "operation": "Tap"}]}}]}]}]})";

// A world with the services that both recording and replay need. Loading is a separate call, so
// that a recorder or a player can be attached before the scene's objects exist. The raw pointers
// refer to services handed over to the world, so they must not be used after it is gone.
struct Played {
  explicit Played(std::unique_ptr<Clock> clock, uint64_t seed) : world(make_options(std::move(clock), seed)) {
    log::set_stderr(false);
    auto in = std::make_unique<Input>();
    in->bind_defaults();
    input = static_cast<Input*>(&world.add_service(std::move(in)));
    ui = &UiSystem::of(world);
    ui->set_screen_size({800, 600});
    hashes = static_cast<StateHashLog*>(&world.add_service(std::make_unique<StateHashLog>()));
  }
  static WorldOptions make_options(std::unique_ptr<Clock> clock, uint64_t seed) {
    WorldOptions o;
    o.clock = std::move(clock);
    o.seed = seed;
    return o;
  }
  void load() {
    auto r = SceneLoader(world).load_text(kScene, "replay-test");
    ASSERT_TRUE(r.ok());
    world.adopt(std::move(r.roots));
  }
  Button& go() { return *world.find_path("Canvas/Go", true)->get_component<Button>(); }

  World world;
  Input* input = nullptr;
  UiSystem* ui = nullptr;
  StateHashLog* hashes = nullptr;
};

// Five seconds of play and a little: a tap, a click at the button, the throttle held and let go.
ReplayFile record_a_run() {
  Played run(std::make_unique<RecordingClock>(std::make_unique<SimulatedClock>()), 5);
  auto& rec = static_cast<ReplayRecorder&>(run.world.add_service(std::make_unique<ReplayRecorder>(run.world, "Test")));
  run.load();
  for (int frame = 0; frame < 310; ++frame) {
    if (frame == 30) {
      EXPECT_TRUE(run.ui->tap(run.go()));
    }
    if (frame == 60) run.input->set_control("Throttle", 1);
    // The click's y is measured from the top: 600 - 450 = 150, which lies within the button's
    // offsets of 100 to 200 from the bottom.
    if (frame == 130) {
      EXPECT_NE(run.ui->click({200, 450}), nullptr);
    }
    if (frame == 200) run.input->set_control("Throttle", 0);
    run.world.step();
  }
  // The tap and the click each add at least 1, so the total is 2 or more when both arrive.
  EXPECT_EQ(run.world.find_path("Rover", false)->get_component<Rover>()->taps > 1, true);
  return rec.finish();
}

// Plays the file again; the first second that differs, or -1.
int64_t replay(const ReplayFile& file, size_t* compared = nullptr) {
  // The order matters: the clock and the seed go in as the world is built, prepare comes before
  // the scene is loaded, and before_frame comes ahead of the step it belongs to.
  ReplayPlayer player(file);
  Played run(player.make_clock(), file.seed);
  EXPECT_TRUE(player.prepare(run.world));
  run.load();
  while (!player.finished()) {
    player.before_frame(run.world);
    run.world.step();
  }
  if (compared) *compared = run.hashes->compared();
  return run.hashes->first_difference();
}

TEST(StateHash, ChangesWithWhatAPlayerCouldNoticeAndOnlyThen) {
  Played a(nullptr, 3), b(nullptr, 3);
  a.load();
  b.load();
  EXPECT_EQ(state_hash(a.world), state_hash(b.world));
  Rover& rover = *b.world.find_path("Rover", false)->get_component<Rover>();
  // The changes pile up in b and are not undone, so each is compared with the hash taken just
  // before it. The last one throws its random value away; drawing it already moves the generator.
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"a field", [&] { rover.taps = 1; }},
      {"a position", [&] { rover.object().transform().set_position({0, 0, 0.5f}); }},
      {"an active flag", [&] { b.world.find_path("Canvas/Go", true)->set_active(false); }},
      {"an enabled flag", [&] { rover.set_enabled(false); }},
      {"the random generator's place", [&] { b.world.random().value(); }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    const uint64_t before = state_hash(b.world);
    change();
    EXPECT_NE(state_hash(b.world), before);
  }
}

TEST(ReplayFiles, ReadBackWhatWasWrittenAndRefuseWhatCannotBePlayed) {
  const ReplayFile f = record_a_run();
  ASSERT_EQ(f.dt.size(), 310u);
  ASSERT_EQ(f.hashes.size(), 5u);
  std::string why;
  auto back = ReplayFile::from_json(*JsonValue::parse(f.to_json().dump()), why);
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(back->to_json(), f.to_json());

  const std::string good = f.to_json().dump();
  // Replaces the first match only, and fails the test when the text is not there, so that a case
  // cannot quietly use an unchanged file.
  auto with = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    const size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return s.replace(at, from.size(), to);
  };
  // An added 0.5 makes 311 frame times against 310 audio entries. The event put in at frame 999 is
  // accepted as ui[0]; the recorded tap that follows it has a lower frame, so the error names
  // ui[1].
  const std::pair<std::string, const char*> bad[] = {
      {with("\"replay\":1", "\"replay\":2"), "not a replay of version 1"},
      {with("\"dt\":[", "\"dt\":[0.5,"), "dt and audio: expected two lists of the same length, one entry a frame"},
      {with("\"dt\":[", "\"dt\":[-1,") , "dt and audio: expected two lists of the same length, one entry a frame"},
      {with("\"ui\":[", "\"ui\":[[999,\"press\",\"Canvas/Go\"],"), "ui[1]: frames never go back"},
      {with("\"ui\":[", "\"ui\":[[0,\"wave\",1],"), "ui[0]: not a tap, a pointer event or a drag"},
      {with("\"seed\":\"", "\"seed\":\"zz"), "seed: expected a hexadecimal number"},
      {with("\"http\":[", "\"http\":[[1,1,\"maybe\",0,\"\",0,[],\"\"]"), "http[0]: expected [request, poll, kind, curl code, error, status, headers, body]"},
  };
  for (const auto& [text, error] : bad) {
    SCOPED_TRACE(error);
    auto doc = JsonValue::parse(text);
    ASSERT_TRUE(doc);
    std::string e;
    EXPECT_FALSE(ReplayFile::from_json(*doc, e));
    EXPECT_EQ(e, error);
  }
}

TEST(Replays, PlayTheRecordedRunAgainSecondBySecond) {
  const ReplayFile f = record_a_run();
  size_t compared = 0;
  EXPECT_EQ(replay(f, &compared), -1);
  // Without this count, a replay that compared no hash at all would also return -1 and pass.
  EXPECT_EQ(compared, 5u);
}

TEST(Replays, NameTheFirstSecondThatDiffers) {
  const ReplayFile f = record_a_run();
  struct Case {
    const char* what;
    std::function<void(ReplayFile&)> change;
    int64_t second;
  };
  // Seconds count from 1. The 310 frames hold five full seconds and no sixth, so a second is 52 to
  // 62 frames long: frame 30 falls in second 1, frame 130 in second 3 and frame 200 in second 4.
  // Another seed shows at the first hash.
  const Case cases[] = {
      {"the tap before frame 30 left out", [](ReplayFile& r) { r.ui.erase(r.ui.begin()); }, 1},
      {"the click moved off the button", [](ReplayFile& r) { for (auto& e : r.ui) if (e.kind != ReplayUiEvent::Kind::press) e.x = 700; }, 3},
      {"a longer frame in the fourth second", [](ReplayFile& r) { r.dt[200] *= 2; }, 4},
      {"another seed", [](ReplayFile& r) { r.seed ^= 1; }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReplayFile changed = f;
    c.change(changed);
    EXPECT_EQ(replay(changed), c.second);
  }
}

}  // namespace
}  // namespace nr::test
