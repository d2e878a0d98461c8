// The body roster of the task-based levels: look-ups, the current body made the only one shown
// with its controls and pressure-brake sound, placement at a task's starting point, the tasks'
// configurations in a row, and what happens with no current body or a body the roster lacks.
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "game/audio/sound_manager.h"
#include "game/missions/levels_controller.h"
#include "game/player/player_config.h"
#include "game/player/player_controller.h"
#include "kits/fps/parachute_body.h"
#include "tests/support/task_scene.h"

namespace nr::game::test {
namespace {

using namespace task_scene;
using P = PlayerName;

// Builds task-based levels around a roster of four bodies and checks which body is current, which
// bodies and controls are shown, and where the body stands. The order of this list fixes the order
// of the flag vectors that bodies_shown() and controls_shown() return, so {false, true, false,
// false} means only Jeep2. Most tests load a scene whose first task configures the roster during
// loading, then move on with next_task() or call the roster directly. Log captures open before the
// load when the expected line comes from that configuration. Two tests also pass a scene to the
// checker and look for the problem it reports.
const char* kBodies[] = {"Jeep1", "Jeep2", "ParachuteSoldier", "FPS"};

// Makes a body and a controls object for each name in the list. The controls always start hidden,
// while the flag decides whether the bodies do, so a test can begin with all of them in play.
std::string bodies_and_controls(bool bodies_active) {
  std::vector<std::string> bodies, controls;
  for (const char* b : kBodies) {
    bodies.push_back(object(b, "", "", bodies_active));
    controls.push_back(object(std::string(b) + "Controls", "", "", false));
  }
  return join({object("Bodies", "", join(bodies)), object("UI", "", join(controls))});
}

// Only the two jeeps pass true, and the pressure-brake checks follow from that: on with a jeep as
// the current body, off with the soldier.
std::string full_roster() {
  return join({body_entry("Jeep1", "Jeep1", true), body_entry("Jeep2", "Jeep2", true),
               body_entry("ParachuteSoldier", "ParachuteSoldier"), body_entry("FPS", "FPS")});
}

std::string sound() { return object("Sound", R"({"type": "SoundManager"})"); }

// A scene whose level 1 has `tasks` (joined element text).
std::string roster_scene(const std::string& tasks, const std::string& roster = full_roster(), bool bodies_active = false,
                         bool with_sound = true) {
  // The level object starts inactive and the navigator is given 1, so the tasks belong to the
  // level that gets chosen. Without the sound manager its place holds an empty string.
  return scene({navigator(1), game_root({.levels = object("L1", "", tasks, false), .roster = roster}), minimap(0),
                bodies_and_controls(bodies_active), with_sound ? sound() : ""});
}

// The accessors look their component up again on each call, so they stay right when a test loads a
// second scene.
class Roster : public TaskSceneTest {
 protected:
  PlayerController& roster() { return *comp<PlayerController>("Game/Roster"); }
  LevelsController& levels() { return *comp<LevelsController>("Game/Levels"); }
  void next_task() { call(&levels(), [&] { levels().ChangeLevelTask(); }); }
  // Reads the flag through the static instance, so it may only be called in a scene that has a
  // sound manager.
  bool pressure_brake() { return SoundManager::instance->isPressureBrake; }
  std::vector<bool> bodies_shown() {
    std::vector<bool> v;
    for (const char* b : kBodies) v.push_back(shown(std::string("Bodies/") + b));
    return v;
  }
  std::vector<bool> controls_shown() {
    std::vector<bool> v;
    for (const char* b : kBodies) v.push_back(shown(std::string("UI/") + b + "Controls"));
    return v;
  }
};

TEST_F(Roster, LookUpsFindTheFirstEntryOfAName) {
  // Jeep1 is listed at index 0 and again at index 2 with a different body, so a search that
  // returned the last match would give both a wrong index and a wrong object.
  const std::string twice = join({body_entry("Jeep1", "Jeep1"), body_entry("FPS", "FPS"), body_entry("Jeep1", "Jeep2")});
  ASSERT_NO_FATAL_FAILURE(load(roster_scene("", twice)));
  struct Case {
    P name;
    int index;
    const char* body;  // nullptr: none
  };
  const Case cases[] = {
      {P::Jeep1, 0, "Bodies/Jeep1"},  // held twice: the lower index
      {P::FPS, 1, "Bodies/FPS"},
      {P::Jeep2, -1, nullptr},
      {P::ParachuteSoldier, -1, nullptr},
      {P::none, -1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(player_name_text(c.name));
    EXPECT_EQ(roster().getVehicleIndex(c.name), c.index);
    // The overload that takes a character record must agree with the one that takes a plain name,
    // for names that are found and for those that are not.
    EXPECT_EQ(roster().getVehicleIndex(LevelCharacters{.m_playerName = c.name}), c.index);
    GameObject* expected = c.body ? obj(c.body) : nullptr;
    EXPECT_EQ(roster().getVehicle(c.name, true), expected);
    EXPECT_EQ(roster().getVehicle(LevelCharacters{.m_playerName = c.name}), expected);
    // From here the name is made current, so the checks below cover the stored index and what is
    // derived from it. A missing name must give a null body and must not keep the body of the case
    // before.
    roster().SetPlayer(c.name);
    EXPECT_EQ(roster().currentVehicleNo, c.index) << "-1 is kept for a name the roster lacks";
    EXPECT_EQ(roster().m_player(), expected);
    // A name the roster lacks does not equal the current player even though it was the last one
    // asked for, because no entry is current.
    EXPECT_EQ(roster().isPlayerEqualTo(c.name, false), c.index >= 0);
  }
  roster().SetPlayer(P::FPS);
  // FPS is entry 1, so the write must land in Vehicles[1] although the object written is the body
  // of another vehicle.
  roster().set_m_player(obj("Bodies/Jeep2"));
  EXPECT_EQ(roster().Vehicles[1].VehicleObject.get(), obj("Bodies/Jeep2")) << "writing m_player replaces the entry's body";
}

// Whether the chosen body is already active decides the outcome. A hidden body is shown with its
// controls and the brake flag is set from its entry. If it is active, nothing else is touched: in
// the last case all four bodies stay shown, no controls appear and the brake stays off even though
// Jeep1's entry has it on.
TEST_F(Roster, LockVehiclesShowsOnlyTheCurrentBodyUnlessItIsAlreadyInPlay) {
  struct Case {
    const char* name;
    bool bodies_active;  // every body shown before the call
    P body;
    std::vector<bool> bodies, controls;
    bool pressure_brake;
  };
  const Case cases[] = {
      {"hidden jeep", false, P::Jeep2, {false, true, false, false}, {false, true, false, false}, true},
      {"hidden soldier", false, P::FPS, {false, false, false, true}, {false, false, false, true}, false},
      {"already in play", true, P::Jeep1, {true, true, true, true}, {false, false, false, false}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case loads its own scene, since the result depends on which bodies were active before
    // the call.
    ASSERT_NO_FATAL_FAILURE(load(roster_scene("", full_roster(), c.bodies_active)));
    roster().SetVehicle(c.body);
    EXPECT_EQ(bodies_shown(), c.bodies);
    EXPECT_EQ(controls_shown(), c.controls);
    EXPECT_EQ(pressure_brake(), c.pressure_brake);
  }
}

TEST_F(Roster, TheSwitchFromTheJeepToTheSoldierAtTheTasksStartingPoints) {
  // Opened before the load because the first task's configuration writes its line while the scene
  // is loading.
  log::LogCapture logs;
  ASSERT_NO_FATAL_FAILURE(load(roster_scene(join({task("Drive_DrivingLevelTask", "Jeep1", "[10, 0, 5]", 90),
                                                  task("Foot_ShootingLevelTask", "FPS", "[40, 1, -3]", 180)}))));
  EXPECT_TRUE(logs.contains("this:Drive_DrivingLevelTask (PlayerConfig)"));
  EXPECT_EQ(bodies_shown(), (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(controls_shown(), (std::vector<bool>{true, false, false, false}));
  EXPECT_TRUE(pressure_brake());
  // This reference stays good after the switch below, because the jeep is only hidden and not
  // destroyed.
  Transform& jeep = obj("Bodies/Jeep1")->transform();
  EXPECT_NEAR(distance(jeep.position(), Vec3{10, 0, 5}), 0, 1e-4f);
  EXPECT_NEAR(jeep.euler_angles().y, 90, 0.01f);
  // The roster keeps the task's Start object itself, not a copy of its position.
  EXPECT_EQ(roster().newTransform.get(), obj("Game/Levels/L1/Drive_DrivingLevelTask/Start"));

  // Moves from the driving task to the shooting task, so the second configuration has to replace
  // what the first one set.
  next_task();
  EXPECT_EQ(bodies_shown(), (std::vector<bool>{false, false, false, true}));
  EXPECT_EQ(controls_shown(), (std::vector<bool>{true, false, false, true}))
      << "the jeep's controls are not inside the jeep, and switching never hides controls";
  EXPECT_FALSE(pressure_brake()) << "the soldier's entry";
  EXPECT_TRUE(roster().isPlayerEqualTo(P::FPS));
  EXPECT_NEAR(distance(obj("Bodies/FPS")->transform().position(), Vec3{40, 1, -3}), 0, 1e-4f);
  // Only the new current body may be moved to the new starting point; the hidden jeep keeps x =
  // 10.
  EXPECT_NEAR(jeep.position().x, 10, 1e-4f) << "the jeep stays where it was left";
  EXPECT_EQ(world->error_count(), 0u);
}

// The three tasks name the same body: the second gives a new starting point and the third gives
// none. The body is already active from the second task on, so showing, hiding and the brake flag
// are skipped and only its placement can change.
TEST_F(Roster, ASecondTaskWithTheSameBodyOnlyMovesIt) {
  ASSERT_NO_FATAL_FAILURE(load(roster_scene(join({task("Jump_ParachuteLanding", "ParachuteSoldier", "[0, 100, 0]"),
                                                  task("Jump2_ParachuteLanding", "ParachuteSoldier", "[5, 80, 5]", 45),
                                                  task("Jump3_ParachuteLanding", "ParachuteSoldier")}))));
  // What play did meanwhile: another body shown, the canopy's controls hidden.
  obj("Bodies/Jeep2")->set_active(true);
  obj("UI/ParachuteSoldierControls")->set_active(false);
  // The parachutist's entry does not pass true for the brake, so a configuration that ran in full
  // would clear this flag. Finding it still set shows that the step was skipped.
  SoundManager::instance->isPressureBrake = true;
  next_task();
  Transform& canopy = obj("Bodies/ParachuteSoldier")->transform();
  EXPECT_NEAR(distance(canopy.position(), Vec3{5, 80, 5}), 0, 1e-4f) << "moved to the new starting point";
  EXPECT_NEAR(canopy.euler_angles().y, 45, 0.01f);
  EXPECT_EQ(bodies_shown(), (std::vector<bool>{false, true, true, false})) << "no body shown or hidden";
  EXPECT_FALSE(shown("UI/ParachuteSoldierControls")) << "controls untouched";
  EXPECT_TRUE(pressure_brake());
  next_task();
  EXPECT_NEAR(distance(canopy.position(), Vec3{5, 80, 5}), 0, 1e-4f) << "no starting point: the body stays";
  // The third task's configuration records no starting point at all, which is why the canopy is
  // still at (5, 80, 5).
  EXPECT_FALSE(comp<PlayerConfig>("Game/Levels/L1/Jump3_ParachuteLanding")->playerTransform.was_set());
}

TEST_F(Roster, TheParachutistJumpsFromHisStartingPointLandsAndHandsOverToTheSoldier) {
  // Set before load() so that the world has physics from its first frame; the fall and the landing
  // depend on it.
  physics = true;
  std::string json = roster_scene(join({task("Jump_ParachuteLanding", "ParachuteSoldier", "[0, 20, 0]", 90),
                                        task("Range_ShootingLevelTask", "FPS", "[12, 1, 0]")}));
  // The parachutist as a roster body: the kit's canopy on a kinematic body with his capsule.
  const std::string plain = R"({"name": "ParachuteSoldier", "active": false})";
  // Swaps the plain body for one that can fly. The search text includes the closing quote of the
  // name, so it cannot match ParachuteSoldierControls, and it must equal the generated text
  // exactly, because replace() throws when nothing is found.
  json.replace(json.find(plain), plain.size(),
               object("ParachuteSoldier", R"({"type": "Rigidbody"}, {"type": "CapsuleCollider"},
                      {"type": "ParachuteBody", "fields": {"sink_rate": 4, "glide_speed": 5}})", "", false));
  // Puts the ground in as the first entry of the object list, with a comma after it to separate it
  // from what follows.
  json.insert(json.find("[\n") + 2, object("Ground", R"({"type": "BoxCollider", "fields": {"size": [200, 1, 200]}})") + ",\n");
  ASSERT_NO_FATAL_FAILURE(load(json));
  auto& canopy = *comp<ParachuteBody>("Bodies/ParachuteSoldier");
  EXPECT_EQ(bodies_shown(), (std::vector<bool>{false, false, true, false}));
  EXPECT_TRUE(shown("UI/ParachuteSoldierControls"));
  // After one second at a sink rate of 4 the height is 20 - 4 = 16. Gliding at 5 with a heading of
  // 90 degrees takes him about 5 units along x, so more than 4 leaves room for the start.
  run(1);
  EXPECT_NEAR(canopy.object().transform().position().y, 16, 0.2f) << "4 m a second down";
  EXPECT_GT(canopy.object().transform().position().x, 4) << "gliding east, the starting point's heading";
  // Six seconds have then passed, while 20 units at 4 a second take 5, so he is down with time to
  // spare. He has glided 30 units at most, which the 200-unit ground covers.
  run(5);
  ASSERT_TRUE(canopy.landed);
  // The test moves on by itself once he has landed; what is checked is that the soldier replaces
  // the canopy and the finished task is put away.
  next_task();
  EXPECT_EQ(bodies_shown(), (std::vector<bool>{false, false, false, true}));
  EXPECT_FALSE(active("Game/Levels/L1/Jump_ParachuteLanding"));
  EXPECT_EQ(world->error_count(), 0u);
}

TEST_F(Roster, WithNoCurrentBodyEveryOperationLogsAndChangesNothing) {
  // An empty roster and a roster without the name must behave alike, because both leave the
  // current index at -1.
  for (bool empty : {false, true}) {
    SCOPED_TRACE(empty ? "empty roster" : "a name the roster lacks");
    ASSERT_NO_FATAL_FAILURE(load(roster_scene("", empty ? "" : body_entry("Jeep1", "Jeep1"), true)));
    roster().SetPlayer(P::FPS);
    EXPECT_EQ(roster().currentVehicleNo, -1);
    EXPECT_EQ(roster().m_player(), nullptr);
    EXPECT_FALSE(roster().isPlayerEqualTo(P::FPS));
    // Even the name none is not equal to the current player while no body is current.
    EXPECT_FALSE(roster().isPlayerEqualTo(P::none));
    const Vec3 before = obj("Bodies/Jeep1")->transform().position();
    // Opened after SetPlayer(), so that the four lines counted below come from the four calls that
    // follow and nothing else.
    log::LogCapture logs;
    roster().LockVehicles();
    roster().LockUIs();
    roster().SetPlayerStartingPoint(obj("Bodies/FPS"));
    roster().set_m_player(obj("Bodies/FPS"));
    EXPECT_EQ(logs.count("no current body"), 4) << "one line each";
    // The total is compared as well, which rules out extra lines with a different text.
    EXPECT_EQ(logs.lines().size(), 4u);
    // All bodies were active at load, so a call that hid the others without a current body would
    // show up here.
    EXPECT_EQ(bodies_shown(), (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(controls_shown(), (std::vector<bool>{false, false, false, false}));
    EXPECT_FALSE(roster().newTransform.was_set());
    EXPECT_EQ(obj("Bodies/Jeep1")->transform().position(), before);
    // A number past the roster's end, as scene data might hold it, is no body either.
    roster().currentVehicleNo = 7;
    // Index 7 is beyond both rosters, so the upper bound has to be checked as well as -1 before an
    // entry is read.
    EXPECT_EQ(roster().m_player(), nullptr);
    EXPECT_EQ(world->error_count(), 0u);
  }
}

TEST_F(Roster, SetCharactersShowsTheBodiesItKnowsAndSkipsTheOthers) {
  ASSERT_NO_FATAL_FAILURE(load(roster_scene("", join({body_entry("Jeep2", "Jeep2"), body_entry("FPS", "FPS")}))));
  log::LogCapture logs;
  // The unknown name comes first in the list, so the two after it are reached only if a missing
  // body is skipped and does not end the loop. Both known bodies end up shown together, unlike the
  // switch to a single current body.
  roster().SetCharacters({{.m_playerName = P::Jeep1}, {.m_playerName = P::FPS}, {.m_playerName = P::Jeep2}});
  EXPECT_EQ(bodies_shown(), (std::vector<bool>{false, true, false, true}));
  EXPECT_TRUE(logs.contains("no body Jeep1 in the roster"));
  EXPECT_EQ(world->error_count(), 0u);
}

TEST_F(Roster, AConfigurationNamingABodyTheRosterLacksIsReportedAndChangesNothing) {
  const std::string json = roster_scene(join({task("Drive_DrivingLevelTask", "Jeep2", "[1, 0, 1]")}),
                                        join({body_entry("Jeep1", "Jeep1"), body_entry("FPS", "FPS")}));
  // The configuration runs during the load, so its report can be captured only from here.
  log::LogCapture logs;
  ASSERT_NO_FATAL_FAILURE(load(json));
  EXPECT_TRUE(logs.contains("the roster has no body Jeep2"));
  // The configuration must stop after its own report. Going on to place or show a body that does
  // not exist would add the roster's line to it.
  EXPECT_EQ(logs.count("no current body"), 0) << "one line for the configuration";
  EXPECT_EQ(bodies_shown(), (std::vector<bool>{false, false, false, false}));
  EXPECT_EQ(roster().currentVehicleNo, -1);
  EXPECT_EQ(world->error_count(), 0u);

  // The same mistake is found by the checker without running the level. It must name each missing
  // body, not just the first, and stay silent about FPS, which the roster has.
  const auto problems = check(roster_scene(join({task("A_DrivingLevelTask", "Jeep2"), task("B_ParachuteLanding", "ParachuteSoldier"),
                                                 task("C_ShootingLevelTask", "FPS")}),
                                           join({body_entry("Jeep1", "Jeep1"), body_entry("FPS", "FPS")})));
  EXPECT_TRUE(mentions(problems, "has no body Jeep2"));
  EXPECT_TRUE(mentions(problems, "has no body ParachuteSoldier"));
  EXPECT_FALSE(mentions(problems, "has no body FPS"));
}

TEST_F(Roster, AStartingPointIsReadOnlyWhenTheTaskHasOne) {
  // Asked for, but missing: the checker says so, and at run time the body is shown where it is.
  const std::string missing = roster_scene(
      object("Drive_DrivingLevelTask", R"({"type": "PlayerConfig", "fields": {"m_playerName": "Jeep1", "hasPlayerStartingPoint": true}})"));
  // The task object has no child at all, so the flag asks for a starting point that cannot be
  // found.
  EXPECT_TRUE(mentions(check(missing), "hasPlayerStartingPoint is set but the object has no child"));
  log::LogCapture logs;
  ASSERT_NO_FATAL_FAILURE(load(missing));
  EXPECT_TRUE(logs.contains("no starting point child"));
  // A missing starting point costs only the placement; the switch to the body still goes ahead.
  EXPECT_TRUE(shown("Bodies/Jeep1"));
  EXPECT_EQ(world->error_count(), 0u);

  // Not asked for: a first child is someone else's (a hostage), and is neither read nor needed.
  const std::string other = roster_scene(object(
      "Rescue_RescueLevelTask", R"({"type": "PlayerConfig", "fields": {"m_playerName": "FPS"}})", object("Hostage")));
  // The task does have a first child here, but without the flag it must not be taken for a
  // starting point, so the checker has nothing to say about the configuration.
  EXPECT_FALSE(mentions(check(other), "PlayerConfig"));
  ASSERT_NO_FATAL_FAILURE(load(other));
  EXPECT_FALSE(comp<PlayerConfig>("Game/Levels/L1/Rescue_RescueLevelTask")->playerTransform.was_set());
  EXPECT_TRUE(shown("Bodies/FPS"));
}

TEST_F(Roster, MissingHubsSkipTheirStepsWithALine) {
  // No sound manager: the body is still switched.
  log::LogCapture logs;
  // The last argument leaves the sound manager out, so the brake step has nothing to write to.
  // pressure_brake() is not used here for the same reason.
  ASSERT_NO_FATAL_FAILURE(load(roster_scene(task("Foot_ShootingLevelTask", "FPS"), full_roster(), false, false)));
  EXPECT_TRUE(shown("Bodies/FPS"));
  EXPECT_TRUE(logs.contains("no SoundManager in the scene"));

  // No roster in the game controller.
  logs.clear();
  // The game controller is present but has no roster to hand out, so the configuration gets one
  // step further than in the last scene of this test and stops with its own line.
  ASSERT_NO_FATAL_FAILURE(load(scene({navigator(1),
                                      object("Game", R"({"type": "GameController"})",
                                             object("Levels", R"({"type": "LevelsController"})",
                                                    object("L1", "", task("Foot_ShootingLevelTask", "FPS"), false))),
                                      bodies_and_controls(false)})));
  EXPECT_TRUE(logs.contains("the game controller has no roster"));
  EXPECT_FALSE(shown("Bodies/FPS"));
  EXPECT_EQ(world->error_count(), 0u);

  // No game controller at all: the configuration stops before the roster.
  ASSERT_NO_FATAL_FAILURE(load(scene({object("Roster", R"({"type": "PlayerController", "fields": {"Vehicles": [)" +
                                                           body_entry("FPS", "FPS") + "], \"currentVehicleNo\": 3}}"),
                                      bodies_and_controls(false), task("Foot", "FPS")})));
  // The index 3 comes from the scene data. A configuration that reached this roster would have set
  // it to 0, the entry for FPS, so an unchanged 3 shows that it stopped earlier.
  EXPECT_EQ(comp<PlayerController>("Roster")->currentVehicleNo, 3);
  EXPECT_FALSE(shown("Bodies/FPS"));
}

}  // namespace
}  // namespace nr::game::test
