// The legacy clip player: cross-fade weights and normalized time frame by frame, wrap modes,
// play / stop / rewind, layers and blending of tracks, time scale, and clips read from data.
#include "engine/anim/animation.h"

#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "engine/log/log.h"

namespace nr::test {
namespace {

// Frames of 1/16 s add up exactly, so the tables can name exact frames.
constexpr float kFrame = 0.0625f;

// GoogleTest builds a new fixture for each test, so clips and time never carry over. The members
// are initialised in the order declared: the object needs the world, and the component needs the
// object.
class AnimationTest : public ::testing::Test {
 protected:
  // Every frame advances the simulated clock by 1/16 s whatever the real time, so 16 frames are
  // one second of game time at time scale 1.
  World world{WorldOptions{.clock = std::make_unique<SimulatedClock>(kFrame)}};
  GameObject& obj = world.create_object("Weapon");
  Animation& anim = obj.add_component<Animation>();
};

TEST_F(AnimationTest, CrossFadeMovesWeightsInAStraightLineAndStopsTheFadedOutClip) {
  anim.add_clip(clip("Idle", 2, WrapMode::loop));
  anim.add_clip(clip("Fire", 1, WrapMode::once));
  ASSERT_TRUE(anim.play("Idle"));
  world.run_frames(4);  // Idle at 0.25 s
  // Half a second is 8 frames, so each frame moves both weights by 1/8: Idle goes down from 1 and
  // Fire up from 0.
  ASSERT_TRUE(anim.cross_fade("Fire", 0.5f));
  // These references are used across many frames, so a state must keep its address while clips
  // play, stop and rewind.
  AnimationState& idle = *anim.state("Idle");
  AnimationState& fire = *anim.state("Fire");
  EXPECT_FLOAT_EQ(fire.weight(), 0) << "a clip that was not playing fades in from 0";

  struct Row {
    int frame;  // frames since the cross-fade
    float idle_weight, fire_weight, fire_normalized;
    bool idle_playing, fire_playing;
  };
  // Fire is 1 s long, so its normalized time is frame × 0.0625: 7 frames give 0.4375. At frame 16
  // it reaches 1, and the rewind makes that 0.
  const Row rows[] = {
      {1, 0.875f, 0.125f, 0.0625f, true, true},
      {4, 0.5f, 0.5f, 0.25f, true, true},
      {7, 0.125f, 0.875f, 0.4375f, true, true},
      {8, 0.0f, 1.0f, 0.5f, false, true},  // Idle reaches 0 after exactly the fade length and stops
      {12, 0.0f, 1.0f, 0.75f, false, true},
      {16, 0.0f, 1.0f, 0.0f, false, false},  // a once clip stops at its end and is rewound
  };
  int frame = 0;
  for (const Row& r : rows) {
    // Rows count frames from the cross-fade, so only the difference is run (1, 3, 3, 1, 4, 4); the
    // rows must stay in rising order.
    world.run_frames(r.frame - frame);
    frame = r.frame;
    SCOPED_TRACE("frame " + std::to_string(r.frame));
    EXPECT_NEAR(fire.weight(), r.fire_weight, 1e-5);
    EXPECT_NEAR(fire.normalized_time(), r.fire_normalized, 1e-5);
    EXPECT_EQ(anim.is_playing("Idle"), r.idle_playing);
    EXPECT_EQ(anim.is_playing("Fire"), r.fire_playing);
    // The weight of a stopped clip is not checked, so the 0 in the later rows only completes the
    // table.
    if (r.idle_playing) {
      EXPECT_NEAR(idle.weight(), r.idle_weight, 1e-5);
    }
  }
  EXPECT_FLOAT_EQ(idle.time(), 0) << "stopping rewinds";
  // Without a name the question covers all clips, and both have stopped by now.
  EXPECT_FALSE(anim.is_playing());
}

TEST_F(AnimationTest, CrossFadeStopModeChoosesWhichClipsFadeOut) {
  anim.add_clip(clip("Walk", 1, WrapMode::loop));
  anim.add_clip(clip("Aim", 1, WrapMode::loop));
  anim.add_clip(clip("Fire", 1, WrapMode::loop));
  // Set before either clip plays, so that starting Aim does not stop Walk, which stays on layer 0.
  anim.state("Aim")->set_layer(1);
  anim.play("Walk");
  anim.play("Aim");
  anim.cross_fade("Fire", 0.25f);  // layer 0: Walk fades, Aim on layer 1 stays
  // Four frames are the whole 0.25 s fade, so Walk has reached 0 and stopped.
  world.run_frames(4);
  EXPECT_FALSE(anim.is_playing("Walk"));
  EXPECT_TRUE(anim.is_playing("Aim"));
  EXPECT_FLOAT_EQ(anim.state("Aim")->weight(), 1);

  // stop_all reaches over layers: Aim, which the default mode left alone, now fades together with
  // Fire. Two of the four frames bring both to 0.5, the next two stop them.
  anim.cross_fade("Walk", 0.25f, PlayMode::stop_all);
  world.run_frames(2);
  EXPECT_NEAR(anim.state("Aim")->weight(), 0.5f, 1e-5);
  EXPECT_NEAR(anim.state("Fire")->weight(), 0.5f, 1e-5);
  world.run_frames(2);
  EXPECT_FALSE(anim.is_playing("Aim"));
  EXPECT_FALSE(anim.is_playing("Fire"));
  EXPECT_TRUE(anim.is_playing("Walk"));
}

TEST_F(AnimationTest, CrossFadingBackTurnsAFadeAroundFromItsCurrentWeight) {
  anim.add_clip(clip("A", 1, WrapMode::loop));
  anim.add_clip(clip("B", 1, WrapMode::loop));
  anim.play("A");
  anim.cross_fade("B", 0.5f);
  world.run_frames(4);  // A 0.5, B 0.5
  // A starts from 0.5, and the remaining 0.5 is spread over the full 0.25 s. Two frames (0.125 s)
  // are half of that, so A gains 0.25 and reaches 0.75; a fade rate of 1 / 0.25 s would already
  // have taken it to 1.
  anim.cross_fade("A", 0.25f);
  world.run_frames(2);
  EXPECT_NEAR(anim.state("A")->weight(), 0.75f, 1e-5);
  EXPECT_NEAR(anim.state("B")->weight(), 0.25f, 1e-5);
  world.run_frames(2);
  EXPECT_FLOAT_EQ(anim.state("A")->weight(), 1);
  EXPECT_FALSE(anim.is_playing("B"));
}

TEST_F(AnimationTest, WrapModesAtTheEndOfTheClip) {
  struct Row {
    WrapMode mode;
    float speed, start;  // start: normalized time
    bool playing;
    float time, x;  // after 1.5 s; x: the track's value (0 at the start, 1 at the end)
  };
  // The time is not wrapped or clamped while a clip plays; only the pose is. At 1.5 s the loop is
  // half way through its second pass and the ping-pong half way back, so both show 0.5. Backwards
  // from 1, the time reaches 1 - 1.5 = -0.5 and the pose stays at the start.
  const Row rows[] = {
      {WrapMode::once, 1, 0, false, 0, 1},  // ended, rewound, showing its end pose
      {WrapMode::loop, 1, 0, true, 1.5f, 0.5f},
      {WrapMode::ping_pong, 1, 0, true, 1.5f, 0.5f},
      {WrapMode::clamp_forever, 1, 0, true, 1.5f, 1},
      {WrapMode::clamp_forever, -1, 1, true, -0.5f, 0},  // backwards past the start
      {WrapMode::once, -1, 1, false, 0, 0},
      {WrapMode::use_default, 1, 0, false, 0, 1},  // the player's wrap_mode: once
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("row " + std::to_string(&r - rows));
    // A world of its own for each row, so the object starts at x = 0 with no clip left over.
    World w{WorldOptions{.clock = std::make_unique<SimulatedClock>(kFrame)}};
    GameObject& o = w.create_object("o");
    auto& a = o.add_component<Animation>();
    a.add_clip(clip("Move", 1, r.mode, 1));
    a.state("Move")->set_speed(r.speed);
    // Set before play, which has to keep it: the backwards rows start from the end of the clip. If
    // play reset the time to 0, clamp_forever would end at -1.5 instead of -0.5.
    a.state("Move")->set_normalized_time(r.start);
    a.play("Move");
    // 24 frames of 1/16 s are the 1.5 s of the table, half a clip length past the end.
    w.run_frames(24);
    EXPECT_EQ(a.is_playing("Move"), r.playing);
    EXPECT_NEAR(a.state("Move")->time(), r.time, 1e-5);
    EXPECT_NEAR(o.transform().local_position().x, r.x, 1e-5);
  }
}

TEST_F(AnimationTest, PlayAfterStopStartsOverAndPlayWhilePlayingKeepsTime) {
  // Two seconds long and moving x from 0 to 2, so x equals the clip's time in seconds and the pose
  // can be read as a time.
  anim.add_clip(clip("Reload", 2, WrapMode::once, 2));
  anim.play("Reload");
  world.run_frames(8);
  EXPECT_NEAR(obj.transform().local_position().x, 0.5f, 1e-5);
  anim.play("Reload");
  EXPECT_FLOAT_EQ(anim.state("Reload")->time(), 0.5f) << "play does not rewind a playing clip";

  anim.stop("Reload");
  EXPECT_FALSE(anim.is_playing("Reload"));
  EXPECT_FLOAT_EQ(anim.state("Reload")->time(), 0);
  // Frames run on after the stop to show that the rewound time is not applied to the object: x
  // stays at 0.5 although the clip stands at 0.
  world.run_frames(4);
  EXPECT_NEAR(obj.transform().local_position().x, 0.5f, 1e-5) << "a stopped clip leaves its pose";

  anim.play("Reload");
  // Four frames from a fresh start give 0.25; a clip resumed where it was stopped would be at
  // 0.75.
  world.run_frames(4);
  EXPECT_TRUE(anim.is_playing("Reload"));
  EXPECT_NEAR(anim.state("Reload")->time(), 0.25f, 1e-5);
  EXPECT_NEAR(obj.transform().local_position().x, 0.25f, 1e-5);
}

TEST_F(AnimationTest, RewindAndNormalizedTimeAsTheWeaponUsesThem) {
  anim.add_clip(clip("Ready", 1, WrapMode::once));
  anim.add_clip(clip("RifleSprinting", 0.5f, WrapMode::clamp_forever));
  // "jump to the end": a once clip set to normalized time 1 is done on the next frame
  anim.play("Ready");
  anim.state("Ready")->set_normalized_time(1);
  world.step();
  EXPECT_FALSE(anim.is_playing("Ready"));

  // The sprint pose counts past its end; the game caps it at 1 and plays it backwards.
  AnimationState& sprint = *anim.state("RifleSprinting");
  // At speed 2, 8 frames (0.5 s) advance the clip by 1 s, twice its length of 0.5 s, hence the
  // normalized time of 2.
  sprint.set_speed(2);
  anim.cross_fade("RifleSprinting", 0.35f);
  world.run_frames(8);
  EXPECT_NEAR(sprint.normalized_time(), 2.0f, 1e-5);
  // Without the cap, playing backwards would first have to use up the time counted past the end.
  // Two frames at speed -2 take off 0.25 s, or 0.5 normalized: from 1 that gives 0.5, from 2 it
  // would give 1.5, still the end pose.
  sprint.set_normalized_time(std::min(sprint.normalized_time(), 1.0f));
  sprint.set_speed(-2);
  world.run_frames(2);
  EXPECT_NEAR(sprint.normalized_time(), 0.5f, 1e-5);
  anim.rewind("RifleSprinting");
  EXPECT_FLOAT_EQ(sprint.time(), 0);
  EXPECT_TRUE(anim.is_playing("RifleSprinting")) << "rewinding keeps a clip playing";
}

TEST_F(AnimationTest, TimeScaleZeroFreezesTimeAndFades) {
  anim.add_clip(clip("A", 1, WrapMode::loop, 1));
  anim.add_clip(clip("B", 1, WrapMode::loop));
  anim.play("A");
  world.run_frames(2);
  anim.cross_fade("B", 0.5f);
  // Two frames are 0.125 s, a quarter of the fade, so the weights stand at 0.75 and 0.25 when time
  // stops. A has played four frames in all, 0.25 s.
  world.run_frames(2);
  world.set_time_scale(0);
  // At normal speed 30 frames would be 1.875 s, far more than the fade needs, so any progress
  // would show.
  world.run_frames(30);
  EXPECT_NEAR(anim.state("A")->time(), 0.25f, 1e-5);
  EXPECT_NEAR(anim.state("A")->weight(), 0.75f, 1e-5);
  EXPECT_NEAR(anim.state("B")->weight(), 0.25f, 1e-5);
  world.set_time_scale(1);
  // The remaining three quarters of the fade are 0.375 s, exactly 6 frames: it goes on from where
  // it froze.
  world.run_frames(6);
  EXPECT_FALSE(anim.is_playing("A"));
}

TEST_F(AnimationTest, LayersTakeWeightFirstAndTheRestGoesToTheRestPose) {
  // The pose the object has before any clip touches it. Later rows still expect 10 after earlier
  // ones have moved the object, so the rest pose has to be remembered and not read back from the
  // transform.
  obj.transform().set_local_position({10, 0, 0});
  AnimationClip low = clip("Low", 1, WrapMode::loop);
  // A single key holds its value for the whole clip, so the result depends on the weights alone
  // and not on the time.
  low.tracks.push_back({"", AnimatedProperty::local_position, "", {{0, AnimValue(Vec3{2, 0, 0})}}});
  AnimationClip high = clip("High", 1, WrapMode::loop);
  high.tracks.push_back({"", AnimatedProperty::local_position, "", {{0, AnimValue(Vec3{4, 0, 0})}}});
  anim.add_clip(low);
  anim.add_clip(high);
  anim.state("High")->set_layer(1);

  struct Row {
    float low_w, high_w, x;
  };
  // The higher layer takes its weight first and the lower one gets its share of what is left. In
  // the last row High takes 0.5, Low takes 0.5 of the other 0.5, which is 0.25, and the last 0.25
  // goes to the rest pose: 2 + 0.5 + 2.5 = 5.
  const Row rows[] = {
      {1, 0, 2},         // only the low layer
      {1, 1, 4},         // a full-weight higher layer hides the lower one
      {1, 0.25f, 2.5f},  // 0.25 × 4 + 0.75 × 2
      {0.5f, 0, 6},      // half of the clip, half of the rest pose (10)
      {0.5f, 0.5f, 5},   // 0.5 × 4 + 0.25 × 2 + 0.25 × 10
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.low_w) + " / " + std::to_string(r.high_w));
    // Clears the row before, so a clip whose weight is 0 in this row is not playing at all.
    anim.stop();
    if (r.low_w > 0) anim.play("Low");
    if (r.high_w > 0) anim.play("High");
    // The weights are set after play, so that they are the ones sample() uses whatever play does
    // to them.
    anim.state("Low")->set_weight(r.low_w);
    anim.state("High")->set_weight(r.high_w);
    // Applies the pose without running a frame, so neither time nor fades move between the rows.
    anim.sample();
    EXPECT_NEAR(obj.transform().local_position().x, r.x, 1e-4);
  }
}

TEST_F(AnimationTest, RotationTracksBlendAsRotations) {
  AnimationClip swing = clip("Swing", 1, WrapMode::clamp_forever);
  swing.tracks.push_back(
      {"", AnimatedProperty::local_rotation, "", {{0, AnimValue(Vec3{0, 0, 0})}, {1, AnimValue(Vec3{0, 90, 0})}}});
  anim.add_clip(swing);
  anim.play("Swing");
  // Half a second into a turn of 90 degrees over one second gives 45.
  world.run_frames(8);
  EXPECT_NEAR(obj.transform().local_euler_angles().y, 45, 1e-3);
  anim.state("Swing")->set_weight(0.5f);  // halfway between the rest pose (0) and 45
  anim.sample();
  EXPECT_NEAR(obj.transform().local_euler_angles().y, 22.5f, 0.05);
}

TEST_F(AnimationTest, UnknownClipNamesAreReportedAndChangeNothing) {
  anim.add_clip(clip("Fire", 1));
  // A clip is playing so that the failing calls have something to disturb: a refused cross-fade
  // must not start fading it out.
  anim.play("Fire");
  log::LogCapture logs;
  EXPECT_FALSE(anim.play("Pull"));
  EXPECT_FALSE(anim.cross_fade("Pull", 0.35f));
  EXPECT_FALSE(anim.rewind("Pull"));
  EXPECT_EQ(anim.state("Pull"), nullptr);
  EXPECT_FALSE(anim.is_playing("Pull"));
  EXPECT_TRUE(anim.is_playing("Fire"));
  // The message begins with the name of the object the fixture made, which tells a reader of the
  // log which Animation was asked.
  EXPECT_TRUE(logs.contains("Weapon: Animation has no clip \"Pull\" to play"));
}

TEST_F(AnimationTest, PlayAutomaticallyPlaysTheDefaultClipOnActivation) {
  GameObject& door = world.create_object("Door");
  // Inactive while it is set up, so that the activation comes after the clip and its name are in
  // place.
  door.set_active(false);
  auto& a = door.add_component<Animation>();
  a.add_clip(clip("Open", 1, WrapMode::once));
  a.clip = "Open";
  door.set_active(true);
  EXPECT_TRUE(a.is_playing("Open"));
  a.play_automatically = false;
  // Activation started the clip earlier; it is stopped here so that a clip found playing after the
  // second activation could only come from that activation.
  a.stop();
  door.set_active(false);
  door.set_active(true);
  EXPECT_FALSE(a.is_playing());
}

TEST(AnimationData, ClipsAndTracksLoadFromSceneDataAndMoveChildren) {
  World world{WorldOptions{.clock = std::make_unique<SimulatedClock>(kFrame)}};
  // The data gives no length and does not mention play_automatically, so the length comes from the
  // last key and the default starts the clip. The track's path is relative to the object with the
  // Animation: it turns Hinge, not Door.
  load_scene(world, R"({"objects":[{"name":"Door","children":[{"name":"Hinge"}],
    "components":[{"type":"Animation","fields":{"clip":"Open","wrap_mode":"clamp_forever","clips":[
      {"name":"Open","tracks":[{"path":"Hinge","property":"local_rotation",
        "keys":[{"time":0,"value":[0,0,0]},{"time":2,"value":[0,90,0]}]}]}]}}]}]})");
  GameObject* door = world.find("Door");
  ASSERT_NE(door, nullptr);
  auto* a = door->get_component<Animation>();
  EXPECT_FLOAT_EQ(a->state("Open")->length(), 2) << "a clip without a length ends at its last key";
  EXPECT_TRUE(a->is_playing("Open"));
  // One second is half of the two between the keys, so the hinge stands at 45 degrees.
  world.run_frames(16);
  EXPECT_NEAR(door->find_child("Hinge")->transform().local_euler_angles().y, 45, 1e-3);
  // Now 3 s in, one second past the last key: a once clip would have ended, while this one holds
  // the last key's 90.
  world.run_frames(32);
  EXPECT_TRUE(a->is_playing("Open")) << "clamp_forever from the player's wrap mode";
  EXPECT_NEAR(door->find_child("Hinge")->transform().local_euler_angles().y, 90, 1e-3);
}

TEST(AnimationData, BadClipDataIsALoadErrorNamingTheField) {
  struct Row {
    const char* clip;
    const char* message;
  };
  // Each message is only a part of the expected problem text, enough to tell which rule refused
  // the clip.
  const Row rows[] = {
      {R"({"name":"A","tracks":[{"property":"local_position","keys":[{"time":1,"value":[0,0,0]},{"time":0,"value":[1,0,0]}]}]})",
       "keys must be in time order"},
      {R"({"name":"A","tracks":[{"property":"local_position","keys":[{"time":0,"value":[0,0]}]}]})",
       "local_position takes 3"},
      {R"({"name":"A","tracks":[{"property":"local_position","keys":[]}]})", "at least one key"},
      {R"({"name":"A","tracks":[{"property":"value","keys":[{"time":0,"value":1}]}]})", "value's name"},
      {R"({"name":"A","tracks":[{"property":"spin","keys":[{"time":0,"value":1}]}]})", "unknown value"},
      {R"({"name":"","length":1})", "needs a name"},
      {R"({"name":"A","length":-1})", "negative length"},
      {R"({"name":"A","wrap_mode":"bounce"})", "unknown value"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.clip);
    World world;
    // The row's clip becomes the only entry of `clips` in otherwise valid scene text, so its
    // problem has to be reported under clips[0].
    std::string json = std::string(R"({"objects":[{"name":"O","components":[{"type":"Animation","fields":{"clips":[)") +
                       r.clip + "]}}]}]}";
    auto result = SceneLoader(world).load_text(json, "bad.json");
    // A clip that loads by mistake ends the test here, and the rows after it are not tried; the
    // trace above names the clip.
    ASSERT_FALSE(result.ok());
    std::string all;
    for (auto& p : result.problems) all += p.to_string() + "\n";
    EXPECT_NE(all.find(r.message), std::string::npos) << all;
    EXPECT_NE(all.find("clips[0]"), std::string::npos) << all;
  }
}

}  // namespace
}  // namespace nr::test
