// What ends a task of a task-based level: the destination reached, the targets down, every
// hostage reached and then the exit, the landing in the ring (or the walk into it). Each hands on
// once, only while its own task runs, and marks its goals on the minimap while it does.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/missions/destination_reached.h"
#include "game/missions/landing_zone.h"
#include "game/missions/levels_controller.h"
#include "game/missions/rescue_exit.h"
#include "game/missions/rescue_trigger.h"
#include "game/missions/target_counter.h"
#include "game/player/player_controller.h"
#include "kits/fps/falling_target.h"
#include "kits/fps/parachute_body.h"
#include "tests/support/task_scene.h"

namespace nr::game::test {
namespace {

using namespace task_scene;

// An object at `pos` (JSON array text).
std::string at(const std::string& name, const std::string& pos, const std::string& components = "",
               const std::string& children = "") {
  // The pieces are pasted in unescaped, so callers pass valid JSON. An empty components or
  // children text leaves its key out altogether.
  std::string s = R"({"name": ")" + name + R"(", "position": )" + pos;
  if (!components.empty()) s += R"(, "components": [)" + components + "]";
  if (!children.empty()) s += R"(, "children": [)" + children + "]";
  return s + "}";
}

std::string config(const std::string& body) {
  // Gives a single component without the surrounding list, so a caller can append ", {...}" to put
  // another component on the same task object.
  return R"({"type": "PlayerConfig", "fields": {"m_playerName": ")" + body + R"("}})";
}

// Ends in a slash so that a task's name can be appended directly, both for lookups and for
// references inside the scene text.
const std::string kLevel = "Game/Levels/L1/";

// The usual second task. It carries no finisher, so once the first task has handed on, the task
// number stays at 1 and a second hand-on would be noticed.
const std::string kWalk = object("B_ShootingLevelTask", config("FPS"));

// Level 1: `first` (a task object's text), then `rest` (by default a plain walking task); the
// jeep, the soldier and the parachutist in the roster, every body shown.
std::string finisher_scene(const std::string& first, const std::string& rest = kWalk,
                           const std::string& parachutist = at("ParachuteSoldier", "[0, 30, 0]")) {
  // The level is written inactive; showing it is left to the level controller, so its tasks do not
  // start while the scene is still loading.
  const std::string level = object("L1", "", join({first, rest}), false);
  const std::string roster = join({body_entry("Jeep1", "Jeep1"), body_entry("FPS", "FPS"),
                                   body_entry("ParachuteSoldier", "ParachuteSoldier")});
  // The minimap starts without icons, so whatever is counted there later was put up by the
  // finishers of the running task.
  return scene({navigator(1), game_root({.levels = level, .roster = roster}), minimap(0),
                object("Bodies", "", join({at("Jeep1", "[0, 0, 0]"), at("FPS", "[0, 0, 0]"), parachutist})),
                object("UI", "", join({object("Jeep1Controls"), object("FPSControls"), object("ParachuteSoldierControls")}))});
}

// Each test loads a scene text, moves the bodies by hand and steps the world, which lets the
// finishers look at the positions. The outcome is read from the level controller's task number,
// the roster's current body and the minimap.
class TaskFinishers : public TaskSceneTest {
 protected:
  LevelsController& lc() { return *comp<LevelsController>("Game/Levels"); }
  // The index among the level's children, from zero. Characters take up numbers too, so the value
  // can jump by more than one.
  int task_no() { return lc().m_level.currentLevelTaskNo; }
  PlayerController& roster() { return *comp<PlayerController>("Game/Roster"); }
  // Places the body at once, without travelling there; a finisher notices it at the next world
  // step.
  void move(const std::string& path, Vec3 p) { obj(path)->transform().set_position(p); }
  // A destroyed icon can still hang under its holder until the destruction is carried out, so
  // those waiting for it are left out.
  std::vector<std::string> icons() {
    std::vector<std::string> names;
    GameObject& holder = *obj("Minimap");
    for (size_t i = 0; i < holder.child_count(); ++i)
      if (!holder.child(i)->destroy_pending()) names.push_back(holder.child(i)->name());
    return names;
  }
};

TEST_F(TaskFinishers, EachHandsOnOnceWhenItsGoalIsMetWhileItsTaskRuns) {
  // One row per kind of finisher. `meet` does whatever the goal asks for, and `finisher` names the
  // object that carries the component: for the targets that is the task object itself, for the
  // others a child of it.
  struct Case {
    const char* name;
    std::string task;
    size_t icons;                                  // goals marked while the task runs
    std::function<void()> meet;      // meets the goal
    std::string finisher;                          // path of the finisher from the level
  };
  const Case cases[] = {
      {"destination",
       object("A_DrivingLevelTask", config("Jeep1"), at("Checkpoint", "[50, 0, 0]", R"({"type": "DestinationReached"})")),
       1, [this] { move("Bodies/Jeep1", {52, 0.5f, 2}); }, "A_DrivingLevelTask/Checkpoint"},
      {"targets",
       object("A_ShootingLevelTask",
              config("FPS") + R"(, {"type": "TargetCounter", "fields": {"targets": [")" + kLevel +
                  R"(A_ShootingLevelTask/T0", ")" + kLevel + R"(A_ShootingLevelTask/T1"]}})",
              join({at("T0", "[5, 0, 20]"), at("T1", "[-5, 0, 20]")})),
       2,
       [this] {
         // Two ways of being down in one case: the first target is switched off, the second
         // destroyed. The counter has to accept both, including a reference whose object is gone.
         obj(kLevel + "A_ShootingLevelTask/T0")->set_active(false);
         world->destroy(*obj(kLevel + "A_ShootingLevelTask/T1"));
       },
       "A_ShootingLevelTask"},
      {"rescue",
       object("A_RescueLevelTask", config("FPS"),
              join({at("Hostage0", "[10, 0, 0]", R"({"type": "RescueTrigger"})"),
                    at("Exit", "[0, 0, 30]", R"({"type": "RescueExit"})")})),
       2,
       [this] {
         move("Bodies/FPS", {10, 1, 1});
         // The hostage is noticed during a step. Without this one the soldier would already stand
         // at the exit when the finishers look, with the hostage never reached.
         world->step();
         move("Bodies/FPS", {1, 1, 29});
       },
       "A_RescueLevelTask/Exit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(load(finisher_scene(c.task)));
    // Every body still stands at its starting place, away from the goals, so this step gives the
    // finishers a chance to end the task too early.
    world->step();
    EXPECT_EQ(task_no(), 0) << "nothing met yet";
    EXPECT_EQ(icons().size(), c.icons);
    c.meet();
    world->step();
    EXPECT_EQ(task_no(), 1);
    EXPECT_TRUE(active(kLevel + "B_ShootingLevelTask"));
    EXPECT_TRUE(icons().empty()) << "the finished task's goals are cleared";
    // Reported again (the same frame, or a late call): the next task is not skipped.
    auto* f = obj(kLevel + c.finisher)->get_component<TaskFinisher>();
    // The lookup goes by the common base type, so one check serves the three kinds of finisher.
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->finished());
    // The goal is still met when the check is run again by hand, so a finisher that did not
    // remember having finished would push the level past the second task.
    f->update();
    world->step();
    EXPECT_EQ(task_no(), 1);
    EXPECT_TRUE(active(kLevel + "B_ShootingLevelTask"));
    EXPECT_EQ(world->error_count(), 0u);
  }
}

TEST_F(TaskFinishers, ADestinationCountsOnlyItsBodyWithinItsRingOnItsLevel) {
  struct Case {
    const char* name;
    Vec3 jeep, soldier;
    bool reached;
  };
  // The ring has its centre at x 50 and a radius of 4: 53 is 3 away and counts, 54.5 is 4.5 away
  // and does not. The roof is straight above the centre but 8 up, so height matters as well.
  const Case cases[] = {
      {"inside the ring", {53, 0, 0}, {0, 0, 0}, true},
      {"just outside", {54.5f, 0, 0}, {0, 0, 0}, false},
      {"on a roof above it", {50, 8, 0}, {0, 0, 0}, false},
      {"the soldier, not the jeep", {0, 0, 0}, {50, 0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(load(finisher_scene(object(
        "A_DrivingLevelTask", config("Jeep1"),
        at("Checkpoint", "[50, 0, 0]", R"({"type": "DestinationReached", "fields": {"body": "Jeep1", "radius": 4}})")))));
    move("Bodies/Jeep1", c.jeep);
    move("Bodies/FPS", c.soldier);
    // Makes the soldier the current body. He stands in the middle of the ring, yet the finisher
    // asks for the jeep, so being the one played is not enough.
    if (std::string(c.name) == "the soldier, not the jeep") roster().SetVehicle(PlayerName::FPS);
    world->step();
    // A second step, so that a reached destination gets the chance to hand on twice and a missed
    // one the chance to be taken late.
    world->step();
    EXPECT_EQ(task_no(), c.reached ? 1 : 0);
  }
}

TEST_F(TaskFinishers, TargetsCountOnceDownEvenIfTheyStandUpAgain) {
  // Two of the three listed targets are required, so the task can end with one still standing.
  const std::string targets =
      R"({"type": "TargetCounter", "fields": {"required": 2, "targets": [")" + kLevel + R"(A_ShootingLevelTask/T0", ")" +
      kLevel + R"(A_ShootingLevelTask/T1", ")" + kLevel + R"(A_ShootingLevelTask/T2"]}})";
  const std::string target = R"({"type": "FallingTarget", "fields": {"hitPoints": 10, "fall_time": 0.1, "reset_time": 0.5}})";
  ASSERT_NO_FATAL_FAILURE(load(finisher_scene(object(
      "A_ShootingLevelTask", config("FPS") + ", " + targets,
      join({at("T0", "[0, 0, 10]", target), at("T1", "[2, 0, 10]", target), at("T2", "[4, 0, 10]", target)})))));
  auto& counter = *comp<TargetCounter>(kLevel + "A_ShootingLevelTask");
  comp<FallingTarget>(kLevel + "A_ShootingLevelTask/T0")->ApplyDamage(10.0f);
  // Long enough for the whole cycle: 0.1 seconds to fall and 0.5 until the target is reset, with
  // time to spare.
  run(1.5);
  EXPECT_FALSE(comp<FallingTarget>(kLevel + "A_ShootingLevelTask/T0")->fallen()) << "it stood up again";
  // The counter keeps the target as down although it stands again; counting those lying at the
  // moment would give 0 here.
  EXPECT_EQ(counter.down(), 1);
  EXPECT_EQ(task_no(), 0) << "two of three are needed";
  comp<FallingTarget>(kLevel + "A_ShootingLevelTask/T0")->ApplyDamage(10.0f);
  world->step();
  EXPECT_EQ(counter.down(), 1) << "the same target twice is one";
  // The second one down is T2 while T1 is untouched: the number decides, not the order in the
  // list.
  comp<FallingTarget>(kLevel + "A_ShootingLevelTask/T2")->ApplyDamage(10.0f);
  world->step();
  EXPECT_EQ(task_no(), 1);
}

TEST_F(TaskFinishers, HostagesCountOnlyWhileTheRescueRunsAndTheExitWaitsForAll) {
  // The triggers belong to the task, while each hostage is a separate child of the level that its
  // trigger names by path. The hostages can therefore be seen before the rescue begins.
  const std::string rescue = object(
      "B2_RescueLevelTask", config("FPS"),
      join({at("H0", "[10, 0, 0]", R"({"type": "RescueTrigger", "fields": {"hostage": ")" + kLevel + R"(Hostage0"}})"),
            at("H1", "[-10, 0, 0]", R"({"type": "RescueTrigger", "fields": {"hostage": ")" + kLevel + R"(Hostage1"}})"),
            at("Exit", "[0, 0, 30]", R"({"type": "RescueExit"})")}));
  // The walking task B first, then the rescue; the hostages are characters of the level.
  ASSERT_NO_FATAL_FAILURE(load(finisher_scene(
      object("A_DrivingLevelTask", config("Jeep1"),
             at("Checkpoint", "[50, 0, 0]", R"({"type": "DestinationReached", "fields": {"body": "Jeep1"}})")),
      join({kWalk, at("Hostage0", "[10, 0, 0]"), at("Hostage1", "[-10, 0, 0]"), rescue}))));
  auto& exit = *comp<RescueExit>(kLevel + "B2_RescueLevelTask/Exit");
  // The jeep drives past a hostage before the rescue has begun: it does not count.
  move("Bodies/Jeep1", {10, 0, 0});
  world->step();
  // The jeep is the right distance away, but the driving task is the one running, so the trigger
  // must ignore it.
  EXPECT_FALSE(comp<RescueTrigger>(kLevel + "B2_RescueLevelTask/H0")->rescued());
  move("Bodies/Jeep1", {50, 0, 0});
  world->step();
  ASSERT_EQ(task_no(), 1);
  // The walking task has no finisher, so the test moves the level on itself.
  call(&lc(), [&] { lc().ChangeLevelTask(); });  // the walking task ends
  // The children are the driving task 0, the walking task 1, the two hostages 2 and 3 and the
  // rescue 4. The hostages' names contain no kind of task, so they are passed over as characters.
  ASSERT_EQ(task_no(), 4);
  EXPECT_EQ(exit.hostages_left(), 2);

  move("Bodies/FPS", {9, 0, 1});
  world->step();
  EXPECT_EQ(exit.hostages_left(), 1);
  EXPECT_FALSE(shown(kLevel + "Hostage0")) << "taken out of harm's way";
  move("Bodies/FPS", {0, 0, 30});
  world->step();
  EXPECT_EQ(task_no(), 4) << "at the exit with a hostage left behind";
  // The remaining hostage is reached first and then the exit again; the step between them lets the
  // trigger notice the soldier.
  move("Bodies/FPS", {-10, 0, 0});
  world->step();
  move("Bodies/FPS", {0, 0, 30});
  world->step();
  EXPECT_TRUE(lc().m_level.areAllLevelTasksComplete());
  EXPECT_EQ(world->error_count(), 0u);
}

// Lets a real parachute body sink and glide under physics instead of placing it, so where it comes
// down results from the simulation. The two tests differ in where the ring lies.
class Landing : public TaskFinishers {
 protected:
  // The jump from 20 m up heading east, a ring at `ring` (JSON array text), then the walking
  // task whose starting point the landing moves.
  void jump(const std::string& ring) {
    // Switched on ahead of load: the canopy has to fall and to meet the ground collider, which
    // moving bodies by hand would not show.
    physics = true;
    const std::string jump = object(
        "A_ParachuteLanding",
        R"({"type": "PlayerConfig", "fields": {"m_playerName": "ParachuteSoldier", "hasPlayerStartingPoint": true}})",
        join({R"({"name": "Start", "position": [0, 20, 0], "rotation": [0, 90, 0]})",
              at("Ring", ring,
                 R"({"type": "LandingZone", "fields": {"radius": 5, "nextStartingPoint": ")" + kLevel +
                     R"(C_ShootingLevelTask/Start"}})")}));
    // The start lies far from both rings, so a landing that failed to move it would show at once
    // in the position checks.
    const std::string walk = object(
        "C_ShootingLevelTask",
        R"({"type": "PlayerConfig", "fields": {"m_playerName": "FPS", "hasPlayerStartingPoint": true}})",
        R"({"name": "Start", "position": [-80, 1, -80]})");
    // Takes the place of the plain parachutist in the roster's scene. It is built hidden, so it
    // does not begin to sink before the jump makes use of it.
    const std::string canopy = object("ParachuteSoldier", R"({"type": "Rigidbody"}, {"type": "CapsuleCollider"},
        {"type": "ParachuteBody", "fields": {"sink_rate": 4, "glide_speed": 5}})", "", false);
    std::string json = finisher_scene(jump, walk, canopy);
    // Puts the ground in as the first object, right after the bracket and line break that open the
    // object list, with a comma before the next one. It relies on scene() writing the list in that
    // form.
    json.insert(json.find("[\n") + 2,
                at("Ground", "[0, 0, 0]", R"({"type": "BoxCollider", "fields": {"size": [300, 1, 300]}})") + ",\n");
    // A fatal failure leaves only this helper, so the tests wrap their call of jump in the same
    // macro to stop as well.
    ASSERT_NO_FATAL_FAILURE(load(json));
  }
  ParachuteBody& canopy() { return *comp<ParachuteBody>("Bodies/ParachuteSoldier"); }
  Vec3 next_start() { return obj(kLevel + "C_ShootingLevelTask/Start")->transform().position(); }
};

TEST_F(Landing, InTheRingTheNextTaskStartsWhereTheCanopyCameDown) {
  // From 20 m up at 4 m/s the fall takes about 5 seconds, in which the canopy glides some 25 m
  // east at 5 m/s. The ring reaches from x 18 to 28 and catches it, and the 6 seconds below are
  // enough to come down.
  ASSERT_NO_FATAL_FAILURE(jump("[23, 0, 0]"));
  run(6);
  ASSERT_TRUE(canopy().landed);
  EXPECT_EQ(task_no(), 1);
  const Vec3 feet = canopy().landing_point;
  // Compared in x and z alone; the height of the starting point is left open.
  EXPECT_NEAR(next_start().x, feet.x, 1e-3f);
  EXPECT_NEAR(next_start().z, feet.z, 1e-3f);
  EXPECT_TRUE(roster().isPlayerEqualTo(PlayerName::FPS));
  EXPECT_NEAR(obj("Bodies/FPS")->transform().position().x, feet.x, 1e-3f) << "the soldier is put where he landed";
  EXPECT_EQ(world->error_count(), 0u);
}

TEST_F(Landing, OutsideTheRingTheSoldierWalksIn) {
  // The ring now lies to the west while the canopy again comes down some 25 m to the east, far
  // outside the radius of 5.
  ASSERT_NO_FATAL_FAILURE(jump("[-30, 0, 0]"));
  run(6);
  ASSERT_TRUE(canopy().landed);
  EXPECT_EQ(task_no(), 0) << "down outside the ring";
  EXPECT_TRUE(comp<LandingZone>(kLevel + "A_ParachuteLanding/Ring")->walking_in());
  // The roster has changed over to the soldier although the task is still the landing: the body
  // changes at touchdown, the task when he steps into the ring.
  EXPECT_TRUE(roster().isPlayerEqualTo(PlayerName::FPS));
  EXPECT_TRUE(shown("Bodies/FPS"));
  EXPECT_FALSE(shown("Bodies/ParachuteSoldier"));
  EXPECT_NEAR(obj("Bodies/FPS")->transform().position().x, canopy().object().transform().position().x, 1e-3f);

  // 3 along x and 1 along z from the ring's centre make about 3.2, within the radius of 5.
  move("Bodies/FPS", {-27, 1, 1});
  world->step();
  EXPECT_EQ(task_no(), 1);
  EXPECT_NEAR(next_start().x, -27, 1e-3f) << "the next task picks him up where he stepped in";
  // The next task puts its body at its starting point. Because that point was moved to him first,
  // the soldier stays where he is instead of being carried off to x -80.
  EXPECT_NEAR(obj("Bodies/FPS")->transform().position().x, -27, 1e-3f);
  EXPECT_EQ(world->error_count(), 0u);
}

TEST_F(TaskFinishers, TheCheckerReportsFinishersThatCouldNeverEnd) {
  // One task holds two finishers that cannot be met: a counter that wants 3 targets with none
  // listed, and an exit without a hostage to wait for. The counter alone gives two reports.
  const auto problems = check(finisher_scene(
      object("A_ShootingLevelTask", config("FPS") + R"(, {"type": "TargetCounter", "fields": {"required": 3}})",
             object("Exit", R"({"type": "RescueExit"})"))));
  EXPECT_TRUE(mentions(problems, "targets: none"));
  EXPECT_TRUE(mentions(problems, "required: 3 of 0"));
  EXPECT_TRUE(mentions(problems, "no RescueTrigger"));
  // A finisher at the top of the scene has no task to hand on from.
  EXPECT_TRUE(mentions(check(scene({at("Loose", "[0, 0, 0]", R"({"type": "DestinationReached"})")})),
                       "is not inside a task object"));
}

}  // namespace
}  // namespace nr::game::test
