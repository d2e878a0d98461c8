// Audio sources in a world, heard through the headless device: play to the end and loop,
// one-shots, mute and pause, activation rules, clips in scene data, scheduled starts, the
// listener and 3D placement.
#include <gtest/gtest.h>

#include <cmath>

#include "audio_fixture.h"
#include "engine/audio/audio_listener.h"
#include "engine/scene/scene_loader.h"

namespace nr::test {

// A component that names clips the way game components do.
class Jingles : public Component {
  NR_COMPONENT(Jingles, Component)
 public:
  ClipRef win;
  std::vector<ClipRef> fails;
  static void reflect(TypeBuilder<Jingles>& t) {
    t.field("win", &Jingles::win, Need::required);
    t.field("fails", &Jingles::fails);
  }
};
NR_REGISTER_COMPONENT(Jingles)

namespace {

class Sources : public AudioWorld {
 protected:
  // Only parses: the caller owns the returned roots, and nothing runs until a test hands them to
  // world.adopt. With a null problems pointer the load problems are dropped.
  std::vector<std::unique_ptr<GameObject>> load(const std::string& json, std::vector<LoadProblem>* problems = nullptr) {
    auto r = SceneLoader(world).load_text(json, "audio.json");
    if (problems) *problems = r.problems;
    return std::move(r.roots);
  }
};

// A frame mixes 735 samples (44100 / 60), so the 4410-sample clip fills exactly six frames. After
// the sixth the source already reads as stopped, with its time back at 0, without waiting for a
// silent frame.
TEST_F(Sources, PlayRunsTheClipToItsEndAndLoopingKeepsItGoing) {
  AudioSource& s = source();
  s.set_clip("dc");
  s.play();
  EXPECT_TRUE(s.is_playing());
  world.run_frames(3);  // 3 x 735 samples
  EXPECT_TRUE(s.is_playing());
  EXPECT_NEAR(s.time(), 2205 / 44100.0, 1e-9);
  world.run_frames(3);  // the clip is 4410 samples long
  EXPECT_FALSE(s.is_playing());
  EXPECT_EQ(s.time(), 0.0);
  EXPECT_EQ(left(0), 0.5f);
  EXPECT_EQ(left(4409), 0.5f);
  world.step();
  EXPECT_EQ(left(4410), 0.0f);

  s.set_loop(true);
  s.play();
  // 20 frames are 14700 samples, more than three passes of the clip, so a last sample of 0.5 means
  // the loop wrapped.
  world.run_frames(20);
  EXPECT_TRUE(s.is_playing());
  EXPECT_EQ(left(now() - 1), 0.5f);
}

// The first click covers samples 0..4409 and the second 1470..5879; where both sound, their values
// add up. Eight frames are 5880 samples, just the end of the second click, so the source has
// stopped by then.
TEST_F(Sources, OneShotsOverlapFollowTheVolumeAndStopEndsThem) {
  AudioSource& s = source();
  s.play_one_shot("quarter");
  world.run_frames(2);  // 1470 samples in
  s.play_one_shot("quarter");
  EXPECT_TRUE(s.is_playing()) << "a source with one-shots sounding is playing";
  world.run_frames(6);
  EXPECT_EQ(left(1469), 0.25f);
  EXPECT_EQ(left(1470), 0.5f) << "the second click overlaps the first";
  EXPECT_EQ(left(4409), 0.5f);
  EXPECT_EQ(left(4410), 0.25f);
  EXPECT_FALSE(s.is_playing());

  // 0.25 x factor 2 x volume 1 = 0.5; after the volume is halved, 0.25 x 2 x 0.5 = 0.25.
  s.play_one_shot("quarter", 2);
  world.step();
  EXPECT_EQ(left(now() - 1), 0.5f) << "volume x factor";
  s.set_volume(0.5f);
  world.step();
  EXPECT_EQ(left(now() - 1), 0.25f) << "a sounding one-shot follows the source's volume";
  s.stop();
  EXPECT_FALSE(s.is_playing());
  world.step();
  EXPECT_EQ(left(now() - 1), 0.0f);
}

// 0.0f / 0.0f is NaN, and NaN times a volume of 0 is still NaN, so the zero volume does not bring
// silence by itself: the factor has to be caught before it reaches the mix.
TEST_F(Sources, AOneShotFactorThatIsNotANumberPlaysSilent) {
  AudioSource& s = source();
  s.set_volume(0);
  log::LogCapture logs;
  s.play_one_shot("dc", 0.0f / s.volume());  // the weapon's "SoundVolume / volume" with both at 0
  world.run_frames(2);
  for (float v : heard) ASSERT_EQ(v, 0.0f);
  EXPECT_TRUE(logs.contains("played silent"));
}

// A muted source keeps moving through its clip. Four frames bring it to sample 2940, where the
// ramp is 2940 / 10000 = 0.2940; a source that had held its place would give 0.1470.
TEST_F(Sources, MuteKeepsALoopGoingAndUnmuteResumesWhereItIs) {
  AudioSource& s = source();
  s.set_clip("ramp");
  s.set_loop(true);
  s.play();
  world.run_frames(2);
  s.set_mute(true);
  world.run_frames(2);
  EXPECT_TRUE(s.is_playing());
  for (uint64_t t = 1470; t < 2940; ++t) ASSERT_EQ(left(t), 0.0f);
  EXPECT_NEAR(s.time(), 2940 / 44100.0, 1e-9);
  s.set_mute(false);
  world.step();
  EXPECT_NEAR(left(2940), 0.2940f, 1e-6);
}

// Output and clip positions drift apart with each pause, and the ramp's value (position / 10000)
// shows the clip's. Two frames played and three held put output sample 5 x 735 at clip sample
// 1470; one more played and one held put output sample 7 x 735 at clip sample 2205.
TEST_F(Sources, PauseHoldsAndPlayOrUnpauseResumes) {
  AudioSource& s = source();
  s.set_clip("ramp");
  s.play();
  world.run_frames(2);
  s.pause();
  EXPECT_FALSE(s.is_playing());
  world.run_frames(3);
  EXPECT_NEAR(s.time(), 1470 / 44100.0, 1e-9);
  s.play();  // resumes, as on the common engine
  world.step();
  EXPECT_NEAR(left(5 * 735), 0.1470f, 1e-6);
  s.pause();
  world.step();
  s.unpause();
  world.step();
  EXPECT_NEAR(left(7 * 735), 0.2205f, 1e-6);

  s.set_pitch(0.5f);
  const double t = s.time();
  world.run_frames(2);
  EXPECT_NEAR(s.time() - t, 735 / 44100.0, 1e-9) << "half pitch, half speed";
  s.set_pitch(7);
  EXPECT_EQ(s.pitch(), 3.0f);
  s.set_pitch(std::nanf(""));
  EXPECT_EQ(s.pitch(), 3.0f) << "not a number: ignored";
}

// The loop keeps the clip from ending by itself, so each change of is_playing() here comes from
// enabling or activation. The two ignored play() calls log one line between them.
TEST_F(Sources, ActivationRulesTheSourceLikeTheCommonEngine) {
  AudioSource& s = source();
  s.set_clip("dc");
  s.set_loop(true);
  s.set_enabled(false);
  log::LogCapture logs;
  s.play();
  s.play();
  EXPECT_FALSE(s.is_playing());
  EXPECT_EQ(logs.count("play ignored"), 1) << logs.joined();

  s.set_enabled(true);  // play_on_awake: enabling starts the clip
  EXPECT_TRUE(s.is_playing());
  s.object().set_active(false);
  EXPECT_FALSE(s.is_playing()) << "deactivating stops it";
  s.object().set_active(true);
  EXPECT_TRUE(s.is_playing());
  world.step();
  EXPECT_NEAR(s.time(), 735 / 44100.0, 1e-9) << "from the start";

  s.set_play_on_awake(false);
  s.object().set_active(false);
  s.object().set_active(true);
  EXPECT_FALSE(s.is_playing());
}

// Setting the same clip again leaves the loop running; a different one stops it. Were "dc" still
// sounding, sample 0 would be 0.5 + 0.25 = 0.75.
TEST_F(Sources, ADifferentClipStopsTheClipButNotTheOneShots) {
  AudioSource& s = source();
  s.set_clip("dc");
  s.set_loop(true);
  s.play();
  s.set_clip("dc");
  EXPECT_TRUE(s.is_playing()) << "the same clip plays on";
  s.play_one_shot("quarter");
  s.set_clip("ramp");
  world.step();
  EXPECT_EQ(left(0), 0.25f) << "only the one-shot sounds";
  s.set_clip({});
  EXPECT_TRUE(s.is_playing());
  world.run_frames(6);
  EXPECT_FALSE(s.is_playing());
}

TEST_F(Sources, ScheduledStartsLandOnTheExactSample) {
  AudioSource& s = source();
  s.set_clip("dc");
  world.run_frames(5);
  // Five frames are 3675 samples, so this is sample 8102, 17 samples into the frame that begins at
  // 8085. A start rounded to a frame would fail the checks on either side of it.
  const uint64_t at = now() + 4410 + 17;  // not on a frame's edge
  s.play_scheduled(double(at) / 44100.0);
  EXPECT_TRUE(s.is_playing()) << "waiting counts as playing";
  world.run_frames(10);
  EXPECT_EQ(left(at - 1), 0.0f);
  EXPECT_EQ(left(at), 0.5f);

  AudioSource& d = source("Delayed");
  d.set_clip("quarter");
  // 0.05 s is 2205 samples from here. The first source's clip ends at sample 12511, before from +
  // 2204 = 13229, so it does not break the silence checked there.
  const uint64_t from = now();
  d.play_delayed(0.05f);
  world.run_frames(6);
  EXPECT_EQ(left(from + 2204), 0.0f);
  EXPECT_EQ(left(from + 2205), 0.25f);

  // The delayed clip is still sounding here and would add its 0.25 to the sample read below.
  d.stop();
  AudioSource& p = source("Late");
  p.set_clip("quarter");
  p.play_scheduled(0.001);  // long mixed: at once
  const uint64_t next = now();
  world.step();
  EXPECT_EQ(left(next), 0.25f);
}

// A value of the wrong type or form is a load problem. A well-formed value that cannot be used,
// such as an unknown clip or a volume of 2, is only logged, and the component still comes to life.
TEST_F(Sources, SceneDataNamesClipsAndIsChecked) {
  auto roots = load(R"({"objects": [{"name": "Music", "components": [{"type": "AudioSource",
      "fields": {"clip": "quarter", "volume": 0.5, "loop": true}}]}]})");
  ASSERT_EQ(roots.size(), 1u);
  world.adopt(std::move(roots));
  AudioSource* s = world.find("Music")->get_component<AudioSource>();
  EXPECT_TRUE(s->is_playing()) << "play_on_awake";
  world.step();
  EXPECT_EQ(left(0), 0.125f);

  struct Bad {
    const char* fields;
    const char* problem;
  };
  for (const Bad& b : {Bad{R"({"clip": "../../etc/x"})", "is not an audio clip name"},
                       Bad{R"({"clip": 3})", "expected an audio clip name or null"},
                       Bad{R"({"velocity_update_mode": "warp"})", "unknown value"}}) {
    std::vector<LoadProblem> problems;
    load(std::string(R"({"objects": [{"name": "A", "components": [{"type": "AudioSource", "fields": )") + b.fields +
             "}]}]}",
         &problems);
    ASSERT_FALSE(problems.empty()) << b.fields;
    EXPECT_NE(problems[0].to_string().find(b.problem), std::string::npos) << problems[0].to_string();
    EXPECT_NE(problems[0].to_string().find("A (AudioSource)"), std::string::npos) << problems[0].to_string();
  }

  log::LogCapture logs;
  world.adopt(load(R"({"objects": [{"name": "B", "components": [{"type": "AudioSource",
      "fields": {"clip": "nope", "volume": 2, "velocity_update_mode": "fixed"}}]}]})"));
  EXPECT_TRUE(logs.contains("B (AudioSource) clip: no audio clip \"nope\"")) << logs.joined();
  EXPECT_TRUE(logs.contains("B (AudioSource) volume: 2 is outside 0..1; 1 is used")) << logs.joined();
  AudioSource* b = world.find("B")->get_component<AudioSource>();
  EXPECT_FALSE(b->is_playing());
  EXPECT_EQ(b->volume(), 1.0f);
  EXPECT_EQ(b->velocity_update_mode(), AudioVelocityUpdate::fixed);
}

// The checks read the copy made by instantiate, so they cover loading and copying together. A null
// entry keeps its place in the list as an empty reference and is saved as null again.
TEST_F(Sources, ClipFieldsOfOtherComponentsLoadCopyAndResolve) {
  world.adopt(load(R"({"objects": [{"name": "J", "components": [{"type": "Jingles",
      "fields": {"win": "dc", "fails": ["quarter", null, "nope"]}}]}]})"));
  Jingles* j = world.find("J")->get_component<Jingles>();
  GameObject& copy = world.instantiate(j->object());
  Jingles* c = copy.get_component<Jingles>();
  ASSERT_EQ(c->fails.size(), 3u);
  EXPECT_EQ(c->win.name(), "dc");
  EXPECT_EQ(c->win.resolve(audio->library())->frames(), 4410u);
  EXPECT_TRUE(c->fails[0].resolve(audio->library()));
  EXPECT_TRUE(c->fails[1].empty());
  EXPECT_FALSE(c->fails[2].resolve(audio->library())) << "a name with no clip resolves to null";
  EXPECT_EQ(FieldTraits<ClipRef>::save(c->fails[0]).as_string(), "quarter");
  EXPECT_TRUE(FieldTraits<ClipRef>::save(c->fails[1]).is_null());
}

TEST_F(Sources, TheListenerScalesAndPausesEverything) {
  AudioSource& s = source();
  s.set_clip("ramp");
  s.set_loop(true);
  s.play();
  AudioListener::set_volume(world, 0.5f);
  world.step();
  EXPECT_NEAR(left(100), 0.0100f * 0.5f, 1e-7);
  AudioListener::set_volume(world, 4);
  EXPECT_EQ(AudioListener::volume(world), 1.0f);
  AudioListener::set_volume(world, std::nanf(""));
  EXPECT_EQ(AudioListener::volume(world), 1.0f) << "not a number: ignored";

  // One frame has played, so paused_at is both the output and the clip position, 735. After two
  // silent frames, output sample 2205 gives the ramp's 735 / 10000 = 0.0735.
  AudioListener::set_paused(world, true);
  const uint64_t paused_at = now();
  world.run_frames(2);
  EXPECT_EQ(now(), paused_at + 1470) << "the clock runs on";
  for (uint64_t t = paused_at; t < now(); ++t) ASSERT_EQ(left(t), 0.0f);
  AudioListener::set_paused(world, false);
  const uint64_t resumed = now();
  world.step();
  EXPECT_NEAR(left(resumed), paused_at / 10000.0, 1e-6) << "every voice resumes where it stood";
}

TEST_F(Sources, SpatialBlendPlacesTheSoundAroundTheListener) {
  AudioSource& s = source();
  s.set_clip("dc");
  s.set_loop(true);
  s.set_spatial_blend(1);
  s.object().transform().set_position({10, 0, 0});
  s.play();
  world.step();
  EXPECT_EQ(left(0), 0.5f) << "without a listener, plain stereo";

  GameObject& ear = world.create_object("Camera");
  ear.add_component<AudioListener>();
  world.step();
  uint64_t t = now() - 1;
  EXPECT_NEAR(left(t), 0.0f, 1e-6) << "10 m to the right";
  EXPECT_NEAR(right(t), 0.05f, 1e-6) << "1 / 10 roll-off";

  ear.transform().set_euler_angles({0, 180, 0});  // turned round: now it is on the left
  world.step();
  t = now() - 1;
  EXPECT_NEAR(left(t), 0.05f, 1e-6);
  EXPECT_NEAR(right(t), 0.0f, 1e-6);

  // A point on the z axis is neither left nor right of the listener, so both channels get the same
  // level, and this close no roll-off lowers the 0.5.
  s.object().transform().set_position({0, 0, 0.5f});  // within min_distance, ahead
  world.step();
  t = now() - 1;
  EXPECT_NEAR(left(t), 0.5f, 1e-6);
  EXPECT_NEAR(right(t), 0.5f, 1e-6);

  // With blend 0 the position no longer counts, even at 100 m; the pan alone decides.
  s.set_spatial_blend(0);
  s.set_pan_stereo(-1);
  s.object().transform().set_position({100, 0, 0});
  world.step();
  t = now() - 1;
  EXPECT_NEAR(left(t), 0.5f, 1e-6);
  EXPECT_NEAR(right(t), 0.0f, 1e-6);
}

TEST(AudioWithoutService, SourcesStaySilentAndTheClockStandsStill) {
  log::set_stderr(false);
  World world;
  AudioSource& s = world.create_object("S").add_component<AudioSource>();
  s.set_clip("dc");
  s.play();
  s.play_one_shot("dc");
  EXPECT_FALSE(s.is_playing());
  world.run_frames(3);
  EXPECT_EQ(AudioSystem::clock(world), 0.0);
  EXPECT_EQ(AudioListener::volume(world), 1.0f);
}

}  // namespace
}  // namespace nr::test
