// The animator: a door's "OpenDoor" swings it over time (time scale 0 freezes it), a fade
// overlay's trigger and visibility fade its alpha, triggers are consumed once, parameters of
// every type, and the reports for names it lacks.
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "engine/log/log.h"

namespace nr::test {
namespace {

// Loads small JSON scenes into a world, sets animator parameters by name, steps simulated frames
// and reads back the transforms or tint alpha that the motions drive. Each test builds its own
// world, so no parameter or motion state passes from one to the next. A parameter change shows
// only after a step, while enable motions apply their off value as soon as the object is shown. A
// frame is 1/16 s, which a float holds exactly, so durations of 1 and 0.5 take 16 and 8 frames.
constexpr float kFrame = 0.0625f;

World make_world() { return World(WorldOptions{.clock = std::make_unique<SimulatedClock>(kFrame)}); }

// No parameter list is given, so OpenDoor exists only because the motion names it. The panel sits
// one unit from the hinge, so turning the hinge has to move it. At duration 1 the hinge turns 90 /
// 16 = 5.625 degrees a frame.
constexpr const char* kDoor = R"({"objects":[{"name":"MainDoor","tag":"maindoor",
  "children":[{"name":"Hinge","children":[{"name":"Panel","position":[1,0,0]}]}],
  "components":[{"type":"Animator","fields":{"motions":[{"parameter":"OpenDoor","kind":"bool",
    "target":"./Hinge","property":"local_rotation","off":[0,0,0],"on":[0,90,0],"duration":1}]}}]}]})";

TEST(Animator, DoorSwingsOpenAndShutOverItsDurationAndTimeScaleZeroFreezesIt) {
  World world{WorldOptions{.clock = std::make_unique<SimulatedClock>(kFrame)}};
  load_scene(world, kDoor);
  GameObject* door = world.find("MainDoor");
  ASSERT_NE(door, nullptr);
  auto& anim = *door->get_component<Animator>();
  GameObject& hinge = *door->find_child("Hinge");
  GameObject& panel = *door->find_child("Hinge/Panel");  // where the door's collider sits

  struct Row {
    const char* what;
    int frames;
    float angle;
  };
  // Rows run in order on one door, each starting from the angle the last one left. Four frames
  // give 4 x 5.625 = 22.5 degrees, eight give 45 and sixteen give 90. The repeated 90 and 0 rows
  // check that the swing stops at its ends.
  const Row rows[] = {
      {"open", 4, 22.5f}, {"open", 4, 45},    {"open", 8, 90}, {"open", 8, 90},  // stays open
      {"close", 8, 45},   {"freeze", 20, 45},                                    // time scale 0
      {"close", 8, 0},    {"close", 8, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.what) + " to " + std::to_string(r.angle));
    // The freeze row leaves the parameter at false with the door half shut, so only the time scale
    // can be what holds it at 45.
    world.set_time_scale(std::string(r.what) == "freeze" ? 0.0f : 1.0f);
    if (std::string(r.what) != "freeze") anim.set_bool("OpenDoor", std::string(r.what) == "open");
    world.run_frames(r.frames);
    EXPECT_NEAR(hinge.transform().local_euler_angles().y, r.angle, 1e-3);
    // The panel's world position is rebuilt from its offset to the hinge, so this also fails if a
    // child does not follow its parent's rotation.
    Vec3 expected = door->transform().position() + Quat::euler(0, r.angle, 0) * Vec3{1, 0, 0};
    EXPECT_NEAR(distance(panel.transform().position(), expected), 0, 1e-4) << "the panel swings with the hinge";
  }
  EXPECT_FALSE(anim.get_bool("OpenDoor"));
}

TEST(Animator, TriggerRunsItsMotionOnceAndIsConsumed) {
  World world = make_world();
  load_scene(world, R"({"objects":[{"name":"FadeInAndOut","components":[
    {"type":"Tint"},
    {"type":"Animator","fields":{
      "parameters":[{"name":"Spare","type":"trigger"}],
      "motions":[{"parameter":"isAgain","kind":"trigger","property":"color_alpha","off":1,"on":0,"duration":0.5}]}}]}]})");
  GameObject& fade = *world.find("FadeInAndOut");
  auto& anim = *fade.get_component<Animator>();
  auto& tint = *fade.get_component<Tint>();
  EXPECT_FLOAT_EQ(tint.color.a, 1) << "a trigger motion rests at its off value";

  anim.set_trigger("isAgain");
  EXPECT_TRUE(anim.get_bool("isAgain"));
  // One step both consumes the trigger and moves the fade by 1 / 8, from 1 to 0.875.
  world.step();
  EXPECT_FALSE(anim.get_bool("isAgain")) << "consumed by the step that started the motion";
  EXPECT_NEAR(tint.color.a, 0.875f, 1e-5);
  world.run_frames(7);
  EXPECT_NEAR(tint.color.a, 0, 1e-5);
  // Sixteen frames are twice the duration, long enough for an unwanted second run to show.
  world.run_frames(16);
  EXPECT_NEAR(tint.color.a, 0, 1e-5) << "it does not run again by itself";
  EXPECT_FLOAT_EQ(anim.motion_progress(0), 1);

  anim.set_trigger("isAgain");
  world.step();
  EXPECT_NEAR(tint.color.a, 0.875f, 1e-5) << "set again, it starts over from its off value";

  // Spare is declared but drives no motion, so nothing consumes it and only a reset clears it.
  anim.set_trigger("Spare");
  world.run_frames(3);
  EXPECT_TRUE(anim.get_bool("Spare")) << "a trigger no motion follows stays set";
  anim.reset_trigger("Spare");
  EXPECT_FALSE(anim.get_bool("Spare"));
}

TEST(Animator, EnableMotionFadesEachTimeTheOverlayIsShown) {
  World world = make_world();
  load_scene(world, R"({"objects":[{"name":"FadeInAndOut","active":false,"components":[
    {"type":"Tint"},
    {"type":"Animator","fields":{"parameters":[{"name":"isAgain","type":"bool"}],
      "motions":[{"kind":"enable","property":"color_alpha","off":0,"on":1,"duration":0.5}]}}]}]})");
  // The object is loaded inactive, and the result is dereferenced at once, so this lookup has to
  // find inactive objects too.
  GameObject& fade = *world.find_path("FadeInAndOut", true);
  auto& tint = *fade.get_component<Tint>();
  auto& anim = *fade.get_component<Animator>();
  log::LogCapture logs;

  fade.set_active(true);
  // A declared parameter that no motion uses can be set without a report; the log count at the end
  // checks this.
  anim.set_bool("isAgain", false);
  EXPECT_FLOAT_EQ(tint.color.a, 0) << "shown: it starts from its off value at once";
  world.run_frames(4);
  EXPECT_NEAR(tint.color.a, 0.5f, 1e-5);
  // Four more frames would finish the fade at 1 if hidden time counted.
  fade.set_active(false);
  world.run_frames(4);
  EXPECT_NEAR(tint.color.a, 0.5f, 1e-5) << "hidden, it does not move";
  fade.set_active(true);
  // No step has run since it was shown, so the restart from 0 comes from the activation and does
  // not resume at 0.5.
  EXPECT_FLOAT_EQ(tint.color.a, 0);
  world.run_frames(8);
  EXPECT_NEAR(tint.color.a, 1, 1e-5);
  EXPECT_EQ(logs.count("Animator"), 0) << logs.joined();
}

TEST(Animator, IntAndFloatParametersCompareWithTheThreshold) {
  World world = make_world();
  load_scene(world, R"({"objects":[{"name":"Lift","components":[{"type":"Animator","fields":{"motions":[
    {"parameter":"Floor","kind":"int","compare":"equals","threshold":2,"property":"local_position",
     "off":[0,0,0],"on":[0,3,0],"duration":0},
    {"parameter":"Speed","kind":"float","compare":"greater","threshold":0.5,"property":"local_scale",
     "off":[1,1,1],"on":[2,2,2],"duration":0}]}}]}]})");
  GameObject& lift = *world.find("Lift");
  auto& anim = *lift.get_component<Animator>();
  struct Row {
    int floor;
    float speed;
    float y, scale;
  };
  // Duration 0 puts a motion at its end value within one step. A speed of 0.5 stays off because
  // greater is strict, and floor 3 turns the lift off again because equals matches 2 alone.
  const Row rows[] = {{1, 0.5f, 0, 1}, {2, 0.5f, 3, 1}, {3, 0.75f, 0, 2}, {2, -1, 3, 1}};
  for (const Row& r : rows) {
    anim.set_integer("Floor", r.floor);
    anim.set_float("Speed", r.speed);
    world.step();
    EXPECT_EQ(anim.get_integer("Floor"), r.floor);
    EXPECT_FLOAT_EQ(anim.get_float("Speed"), r.speed);
    EXPECT_FLOAT_EQ(lift.transform().local_position().y, r.y) << r.floor;
    EXPECT_FLOAT_EQ(lift.transform().local_scale().x, r.scale) << r.speed;
  }
}

TEST(Animator, UnscaledTimeMotionsRunWhileTheGameIsPaused) {
  World world = make_world();
  load_scene(world, R"({"objects":[{"name":"Pause","components":[{"type":"Tint"},
    {"type":"Animator","fields":{"unscaled_time":true,"motions":[
      {"parameter":"Shown","kind":"bool","property":"color_alpha","off":0,"on":1,"duration":0.5}]}}]}]})");
  world.set_time_scale(0);
  auto& anim = *world.find("Pause")->get_component<Animator>();
  anim.set_bool("Shown", true);
  // Four unscaled frames are 0.25 s, half of the 0.5 s fade.
  world.run_frames(4);
  EXPECT_NEAR(world.find("Pause")->get_component<Tint>()->color.a, 0.5f, 1e-5);
}

TEST(Animator, NamesItLacksAndWrongTypesAreReportedOnceAndIgnored) {
  World world = make_world();
  load_scene(world, kDoor);
  auto& anim = *world.find("MainDoor")->get_component<Animator>();
  log::LogCapture logs;
  anim.set_bool("OpenDor", true);
  anim.set_bool("OpenDor", true);
  EXPECT_FALSE(anim.get_bool("OpenDor"));
  // Two different wrong setters on the same bool share one report.
  anim.set_float("OpenDoor", 1);
  anim.set_trigger("OpenDoor");
  EXPECT_EQ(logs.count("has no parameter \"OpenDor\""), 1) << logs.joined();
  EXPECT_EQ(logs.count("parameter \"OpenDoor\" is a bool"), 1) << logs.joined();
  // Had any of the calls above taken effect, eight frames would have turned the hinge to 45
  // degrees.
  world.run_frames(8);
  EXPECT_NEAR(world.find("MainDoor/Hinge")->transform().local_euler_angles().y, 0, 1e-4);
  EXPECT_FALSE(anim.has_parameter("OpenDor"));
  EXPECT_TRUE(anim.has_parameter("OpenDoor"));
}

TEST(Animator, MotionDataThatDoesNotFitItsPropertyIsALoadError) {
  // In order: a single number where the rotation's other end has three, a bool motion without a
  // parameter, a negative duration, and a target path that matches no child.
  const char* motions[] = {
      R"({"parameter":"OpenDoor","property":"local_rotation","off":[0,0,0],"on":90})",
      R"({"kind":"bool","property":"color_alpha","off":0,"on":1})",
      R"({"parameter":"p","property":"local_position","off":[0,0,0],"on":[1,0,0],"duration":-1})",
      R"({"parameter":"p","property":"local_position","off":[0,0,0],"on":[1,0,0],"target":"./Nowhere"})",
  };
  for (const char* m : motions) {
    SCOPED_TRACE(m);
    // A new world for each case keeps a failed load from affecting the next.
    World world;
    auto r = SceneLoader(world).load_text(
        std::string(R"({"objects":[{"name":"D","components":[{"type":"Animator","fields":{"motions":[)") + m +
            "]}}]}]}",
        "bad.json");
    EXPECT_FALSE(r.ok());
  }
}

}  // namespace
}  // namespace nr::test
