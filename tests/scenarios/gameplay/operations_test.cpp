// The soldier's operations on the game's own scenes: from the mission screen to the operations,
// the weapon selection (and back), the loading screen and operation 1 played through (the jump
// left alone comes down in the ring, the range's targets knocked down), the win panel and
// operation 2 unlocked; the loss when the soldier falls; and operation 2's drive to the checkpoint on the player's throttle.
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/pref_keys.h"
#include "game/menus/scene_controller.h"
#include "game/missions/levels_controller.h"
#include "game/missions/target_counter.h"
#include "game/player/player_controller.h"
#include "game/combat/ammo_pickup.h"
#include "game/combat/explosive_object.h"
#include "game/combat/weapon_behavior.h"
#include "kits/fps/camera_control.h"
#include "kits/fps/falling_target.h"
#include "kits/fps/player_weapons.h"
#include "kits/fps/fps_player.h"
#include "kits/fps/parachute_body.h"
#include "kits/vehiclecam/vehicle_camera.h"
#include "gameplay_fixture.h"
#include "tests/support/run_until.h"

namespace nr::game::test {
namespace {

// Fixture for the operation tests. Its helpers look objects up by path or type in the current
// world on each call and keep nothing, so they still work after a scene has been reloaded. The
// accessors that return references dereference the lookup unchecked, so call them only once the
// scene holding the object is active.
class Operations : public GameplayScene {
 protected:
  // The qualified name is needed: inside the class a plain press would find this one-argument
  // member, and the call would not compile. The same goes for run_until below.
  bool press(const std::string& path) { return scenario::press(world, path); }
  bool run_until(const std::function<bool()>& done, double seconds) { return scenario::run_until(world, done, seconds); }
  // The time given is a limit, not a wait: the call returns as soon as the scene's name matches.
  bool reach_scene(const std::string& name, double seconds = 5.0) {
    return run_until([&] { return world.scenes().active_name() == name; }, seconds);
  }
  // An object that cannot be found counts as not shown. A negative expectation therefore also
  // holds for a misspelt path, so check the spelling when adding one.
  bool shown(const std::string& path) {
    GameObject* o = world.find_path(path, true);
    return o && o->active_in_hierarchy();
  }
  // From the mission screen into operation `n` with weapon `weapon`.
  void deploy(int n, int weapon) {
    // A failed ASSERT leaves only this function, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well. Operation n must already be open in the
    // store: tests for a later operation set kLevelsUnlocked first, or the press on its tile
    // fails.
    ASSERT_TRUE(world.scenes().load_now("MissionSelection"));
    world.step();
    ASSERT_TRUE(press("Missions/Tiles/Missions"));
    ASSERT_TRUE(reach_scene("Operations"));
    // Each newly active scene gets one step before its first button is pressed.
    world.step();
    ASSERT_TRUE(press("Operations/Tiles/Op" + std::to_string(n)));
    ASSERT_TRUE(reach_scene("WeaponSelection"));
    world.step();
    ASSERT_TRUE(press("Armoury/Row/W" + std::to_string(weapon)));
    ASSERT_TRUE(press("Armoury/Deploy"));
    // The two scenes are awaited in turn, which also proves that the loading screen was passed on
    // the way.
    ASSERT_TRUE(reach_scene("OperationsLoading"));
    ASSERT_TRUE(reach_scene("OperationsGamePlay"));
    world.step();
  }
  LevelsController& levels() { return *world.find_object_of_type<LevelsController>(true); }
  // With no current task the name is empty, so a comparison inside run_until is simply false and
  // the wait goes on.
  std::string current_task() {
    GameObject* t = levels().getCurrentLevelTask();
    return t ? t->name() : "";
  }
  PlayerController& roster() { return *world.find_object_of_type<PlayerController>(true); }
  GameObject& soldier() { return *world.find_path("Bodies/Soldier", true); }
  PlayerWeapons& inventory() { return *world.find_path("Bodies/Soldier/FPSCamera/Shake/Weapons", true)->get_component<PlayerWeapons>(); }
  // The soldier turned and his view tilted to look at `at`, as the turn keys and a drag would.
  void face(Vec3 at) {
    // The angles are taken from a point 0.7 above the body's origin, not from the origin itself;
    // otherwise near targets would be aimed at with the wrong tilt.
    const Vec3 eye = soldier().transform().position() + Vec3{0, 0.7f, 0};
    const Vec3 d = at - eye;
    // The body takes the turn and the camera below takes the tilt. The factor converts radians to
    // degrees, and zero faces along +z: a target at d = (1, 0, 1) gives atan2(1, 1), a turn of 45
    // degrees.
    soldier().transform().set_rotation(Quat::euler(0, std::atan2(d.x, d.z) * 57.29578f, 0));
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    // The sign is flipped because a positive pitch looks down. A target 1 below the eye and 1 away
    // on the flat gives atan2(-1, 1) = -45 degrees, so the pitch becomes 45.
    world.find_path("Bodies/Soldier/FPSCamera", true)->get_component<CameraControl>()->pitch =
        -std::atan2(d.y, flat) * 57.29578f;
  }
  // A finger on an on-screen control for `seconds`.
  void hold_control(const std::string& path, double seconds) {
    // The touch goes to the middle of the control's rectangle, measured once before the finger
    // goes down.
    const Rect r = UiSystem::of(world).screen_rect_of(*world.find_path(path, true));
    const float x = (r.x_min + r.x_max) * 0.5f, y = (r.y_min + r.y_max) * 0.5f;
    // Begin and end must carry the same finger number, or the press would never be released. The
    // step after the release lets the world see the finger lifted before the caller goes on.
    input->touch_begin(7, x, y);
    world.run_seconds(seconds);
    input->touch_end(7, x, y);
    world.step();
  }
};

TEST_F(Operations, TheMenuOpensOnlyWonOperationsAndTheWeaponSelectionGoesBack) {
  ASSERT_TRUE(world.scenes().load_now("MissionSelection"));
  world.step();
  ASSERT_TRUE(press("Missions/Tiles/Missions"));
  ASSERT_TRUE(reach_scene("Operations"));
  world.step();
  EXPECT_FALSE(shown("Operations/Tiles/Op1/Lock"));
  // With nothing won in the store, operation 1 is the one open tile and 2 to 5 show their locks.
  for (int n = 2; n <= 5; ++n) EXPECT_TRUE(shown("Operations/Tiles/Op" + std::to_string(n) + "/Lock")) << n;
  // A locked tile refuses the press, so the helper returns false and the scene stays where it is
  // for the next press.
  EXPECT_FALSE(press("Operations/Tiles/Op2")) << "locked";
  ASSERT_TRUE(press("Operations/Tiles/Op1"));
  ASSERT_TRUE(reach_scene("WeaponSelection"));
  world.step();
  ASSERT_TRUE(press("Armoury/Row/W1"));
  EXPECT_EQ(SceneController::instance->currentWeapon, 1);
  EXPECT_TRUE(shown("Armoury/Row/W1/Mark"));
  ASSERT_TRUE(press("Armoury/Back"));
  ASSERT_TRUE(reach_scene("Operations")) << "back to the screen that opened it, not the scene numbered before it";
  // The field holds a build index, so the scene's name is turned into one for the comparison.
  EXPECT_EQ(SceneController::instance->MainMenuSceneNo, world.scenes().build_index_of("Operations"));
}

// Follows one win from the jump to the unlocked menu tile. The targets are felled by direct damage
// here; shooting them through the controls has its own test.
TEST_F(Operations, OperationOneWonUnlocksOperationTwo) {
  ASSERT_NO_FATAL_FAILURE(deploy(1, 2));
  EXPECT_EQ(SceneController::instance->currentLevel, 1);
  EXPECT_TRUE(shown("Game/Levels/Operation1"));
  // The scene holds all five operations, and the chosen one alone may be active.
  for (int n = 2; n <= 5; ++n) EXPECT_FALSE(shown("Game/Levels/Operation" + std::to_string(n)));
  EXPECT_EQ(current_task(), "Jump_ParachuteLanding");
  EXPECT_TRUE(roster().isPlayerEqualTo(PlayerName::ParachuteSoldier));
  world.step();
  auto* chase = world.find_path("Chase", true)->get_component<VehicleCamera>();
  EXPECT_EQ(chase->target_object(), world.find_path("Bodies/ParachuteSoldier", true)) << "the view is on him";
  EXPECT_TRUE(shown("Hud/Minimap/Goal0")) << "the ring is on the map";
  EXPECT_FALSE(shown("Hud/Minimap/Goal1"));
  EXPECT_TRUE(shown("Hud/Minimap/Player"));

  // Left alone, the canopy comes down in the ring; the soldier takes over where it landed.
  ASSERT_TRUE(run_until([&] { return current_task() == "Range_ShootingLevelTask"; }, 30));
  // The task's name changes first; the roster, controls and camera are checked one step later.
  world.step();
  EXPECT_TRUE(roster().isPlayerEqualTo(PlayerName::FPS));
  EXPECT_TRUE(shown("Bodies/Soldier/Controls"));
  EXPECT_FALSE(shown("Bodies/ParachuteSoldier"));
  EXPECT_FALSE(shown("Chase")) << "he looks through his own eyes";
  const Vec3 landed = world.find_path("Bodies/ParachuteSoldier", true)->transform().position();
  // This local hides the fixture's soldier() for the rest of the test. Only x and z are compared
  // with the landing place, each within 0.5; the height is left out.
  const Vec3 soldier = world.find_path("Bodies/Soldier", true)->transform().position();
  EXPECT_NEAR(soldier.x, landed.x, 0.5f);
  EXPECT_NEAR(soldier.z, landed.z, 0.5f);
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(shown("Hud/Minimap/Goal" + std::to_string(i))) << "target " << i;

  // The range's six targets knocked down, as the soldier's shots would.
  for (FallingTarget* t : world.find_path("Game/Levels/Operation1/Range_ShootingLevelTask", true)
                              ->get_components_in_children<FallingTarget>(true))
    t->ApplyDamage(1000.0f);
  // Completion of the tasks and the recording of the win are separate moments. Stopping at the
  // first leaves the gap in which the next checks and the late hit take place.
  ASSERT_TRUE(run_until([&] { return levels().m_level.areAllLevelTasksComplete(); }, 1));
  EXPECT_EQ(prefs->get_int(keys::kLevelsUnlocked), 0) << "the win is recorded 2 s later";
  EXPECT_FALSE(shown("Panels/Win"));
  // Hit during the wait, he has still won: the first outcome stands.
  world.step();
  // The same 150 points bring up the loss panel in the test of the fallen soldier, so this hit
  // would lose the operation if the win did not already stand.
  world.find_path("Bodies/Soldier", true)->get_component<FPSPlayer>()->ApplyDamage(150.0f, nullptr, false);
  // Just over the 2 s delay, so the win has been recorded when the store is read.
  world.run_seconds(2.1);
  // The stored number is the highest open operation, not a count of wins: winning operation 1
  // takes it from 0 straight to 2.
  EXPECT_EQ(prefs->get_int(keys::kLevelsUnlocked), 2);
  EXPECT_FALSE(shown("Panels/Loss"));
  EXPECT_TRUE(shown("Panels/Win"));
  EXPECT_TRUE(shown("Panels/Win/Window/Next")) << "operation 1 is not the last";
  const std::string taken = world.find_path("Panels/Win/Window/Time", true)->get_component<Text>()->text();
  EXPECT_NE(taken, "00:00") << "the time since the jump began";
  EXPECT_EQ(world.error_count(), 0u);

  SceneController::instance->GotoMainMenu();
  ASSERT_TRUE(reach_scene("Operations"));
  world.step();
  EXPECT_FALSE(shown("Operations/Tiles/Op2/Lock"));
  EXPECT_TRUE(shown("Operations/Tiles/Op3/Lock"));
  ASSERT_TRUE(press("Operations/Tiles/Op2"));
  // The choice is set by the press itself, so no scene change is awaited.
  EXPECT_EQ(SceneController::instance->currentLevel, 2);
}

TEST_F(Operations, TheSoldierLandsWithTheChosenWeaponAndShootsTheRangeDownThroughTheFireButton) {
  ASSERT_NO_FATAL_FAILURE(deploy(1, 0));
  ASSERT_TRUE(run_until([&] { return current_task() == "Range_ShootingLevelTask"; }, 30));
  world.run_seconds(1.5);  // the draw
  EXPECT_EQ(inventory().currentWeapon, 0) << "the rifle, as chosen in the armoury";
  EXPECT_TRUE(shown("Bodies/Soldier/FPSCamera/Shake/Weapons/Rifle"));
  EXPECT_TRUE(shown("Bodies/Soldier/Controls/FireButton"));
  const Text& counter = *world.find_path("Bodies/Soldier/WeaponHud/Ammo/Counter", true)->get_component<Text>();
  // A substring is searched for because the counter's text may hold more than the magazine.
  EXPECT_NE(counter.text().find("30"), std::string::npos) << "a full magazine: " << counter.text();
  auto& rifle = *world.find_path("Bodies/Soldier/FPSCamera/Shake/Weapons/Rifle", true)->get_component<WeaponBehavior>();

  auto targets = world.find_path("Game/Levels/Operation1/Range_ShootingLevelTask", true)
                     ->get_components_in_children<FallingTarget>(true);
  ASSERT_EQ(targets.size(), 6u);
  for (FallingTarget* t : targets) {
    SCOPED_TRACE(t->object().name());
    // Up to six bursts per target, ending at the first that fells it. The aim is set again before
    // each burst, so any shift of the view during the last one is not carried over.
    for (int burst = 0; burst < 6 && !t->fallen(); ++burst) {
      face(t->object().transform().position());
      hold_control("Bodies/Soldier/Controls/FireButton", 0.25);
      world.run_seconds(0.4);
    }
    EXPECT_TRUE(t->fallen()) << "shot down";
  }
  // Magazine and reserve are added together, so a reload during the shooting, which moves rounds
  // from one to the other, does not affect the check.
  EXPECT_LT(rifle.bulletsLeft + rifle.ammo, 150) << "rounds were spent";
  ASSERT_TRUE(run_until([&] { return levels().m_level.areAllLevelTasksComplete(); }, 2));

  // The weapon row swaps the weapon in hand.
  ASSERT_TRUE(press("Bodies/Soldier/Controls/WeaponControls/Row/W3"));
  world.run_seconds(2.0);
  EXPECT_EQ(inventory().currentWeapon, 3) << "the rocket launcher";
  EXPECT_EQ(world.error_count(), 0u);
}

TEST_F(Operations, AmmunitionComesWhenTheReserveRunsOutAndOnTheTasksTimer) {
  ASSERT_NO_FATAL_FAILURE(deploy(1, 1));  // the pistol
  // Searches the world anew on each call, so the result follows crates as they appear and vanish.
  // Indexing it needs a size check first, as below.
  auto crates = [&] { return world.find_objects_of_type<AmmoPickup>(); };
  ASSERT_TRUE(run_until([&] { return current_task() == "Range_ShootingLevelTask"; }, 30));
  world.run_seconds(1.5);
  EXPECT_TRUE(crates().empty()) << "a full reserve calls for nothing";
  auto& pistol = *world.find_path("Bodies/Soldier/FPSCamera/Shake/Weapons/Pistol", true)->get_component<WeaponBehavior>();
  // Only the reserve is emptied; the magazine keeps its rounds. The reserve alone is thus what
  // calls for the crate.
  pistol.ammo = 0;
  world.step();
  world.step();
  ASSERT_EQ(crates().size(), 1u) << "the reserve is out";
  EXPECT_EQ(crates()[0]->weaponNumber, 1) << "a crate for the starting weapon";
  // The reserve stays at 0 for this whole second, so a drop repeated on every frame would show up
  // as more than one crate.
  world.run_seconds(1);
  EXPECT_EQ(crates().size(), 1u) << "once for one spell without reserve";

  // The soldier walks into it: a magazine into the reserve, and the crate is gone.
  const Vec3 at = crates()[0]->object().transform().position();
  // The crate's position was copied beforehand because the crate is gone after the pickup, and the
  // last distance check still needs it.
  soldier().transform().set_position(at + Vec3{0, 0.6f, 0});
  world.run_seconds(0.3);
  // The reserve was set to 0 above, so the value is exactly what the crate gave.
  EXPECT_EQ(pistol.ammo, 12);
  EXPECT_TRUE(crates().empty());

  // The task's timer drops the next one at the next spawn point.
  ASSERT_TRUE(run_until([&] { return !crates().empty(); }, 46));
  EXPECT_GT(distance(crates()[0]->object().transform().position(), at), 1) << "another spawn point";
  EXPECT_EQ(world.error_count(), 0u);
}

TEST_F(Operations, ASoldierAtNoHitPointsLosesAndTargetsDownAfterwardsWinNothing) {
  ASSERT_NO_FATAL_FAILURE(deploy(1, 0));
  ASSERT_TRUE(run_until([&] { return current_task() == "Range_ShootingLevelTask"; }, 30));
  world.find_path("Bodies/Soldier", true)->get_component<FPSPlayer>()->ApplyDamage(150.0f, nullptr, false);
  world.step();
  EXPECT_TRUE(shown("Panels/Loss"));
  for (FallingTarget* t : world.find_path("Game/Levels/Operation1/Range_ShootingLevelTask", true)
                              ->get_components_in_children<FallingTarget>(true))
    t->ApplyDamage(1000.0f);
  // Longer than the 2 s after which a win is recorded, so a win wrongly counted after the loss
  // would have reached the store and the panel by now.
  world.run_seconds(3);
  EXPECT_EQ(prefs->get_int(keys::kLevelsUnlocked), 0);
  EXPECT_FALSE(shown("Panels/Win"));

  ASSERT_TRUE(press("Panels/Loss/Window/Retry"));
  world.step();
  world.step();
  EXPECT_EQ(world.scenes().active_name(), "OperationsGamePlay");
  // The scene had this same name before the retry, so the name proves no restart. The task being
  // back at the jump, and the loss panel being gone, do.
  EXPECT_EQ(current_task(), "Jump_ParachuteLanding") << "the same operation from its start";
  EXPECT_FALSE(shown("Panels/Loss"));
}

TEST_F(Operations, TheMallIsWonFromTheRoofByReachingEveryHostageAndTheExit) {
  // Opens operation 3 in the store, without which deploy could not press its tile.
  prefs->set_int(keys::kLevelsUnlocked, 3);
  ASSERT_NO_FATAL_FAILURE(deploy(3, 1));
  ASSERT_TRUE(run_until([&] { return current_task() == "Hostages_RescueLevelTask"; }, 30));
  world.step();
  GameObject& soldier = *world.find_path("Bodies/Soldier", true);
  EXPECT_GT(soldier.transform().position().y, 6) << "he stands on the roof where he came down";
  // Where he would walk: to each hostage in turn, then out of the south door.
  const char* hostages[] = {"Hostage1", "Hostage2", "Hostage3"};
  for (const char* h : hostages) {
    EXPECT_TRUE(shown(std::string("Game/Levels/Operation3/") + h));
    Vec3 at = world.find_path(std::string("Game/Levels/Operation3/") + h, true)->transform().position();
    // He is set down 1 to the side of the hostage and 1 above, near enough to count as reaching
    // him. Two steps then pass before the hostage is expected to be gone.
    soldier.transform().set_position(at + Vec3{1, 1, 0});
    world.step();
    world.step();
    EXPECT_FALSE(shown(std::string("Game/Levels/Operation3/") + h)) << h << " is taken out";
  }
  // All three hostages are out, yet the task is still current: reaching the exit is a condition of
  // its own.
  EXPECT_EQ(current_task(), "Hostages_RescueLevelTask");
  soldier.transform().set_position({60, 1, 12});
  world.step();
  world.step();
  EXPECT_TRUE(levels().m_level.areAllLevelTasksComplete());
  world.run_seconds(2.2);
  // Winning operation 3 raises the stored 3 to 4.
  EXPECT_EQ(prefs->get_int(keys::kLevelsUnlocked), 4);
  EXPECT_TRUE(shown("Panels/Win"));
  EXPECT_EQ(world.error_count(), 0u);
}

TEST_F(Operations, TheJeepDrivesToTheCheckpointOnItsOnScreenGas) {
  prefs->set_int(keys::kLevelsUnlocked, 2);
  ASSERT_NO_FATAL_FAILURE(deploy(2, 0));
  EXPECT_EQ(current_task(), "River_DrivingLevelTask");
  EXPECT_TRUE(roster().isPlayerEqualTo(PlayerName::Jeep1));
  EXPECT_TRUE(shown("Bodies/Jeep1/Controls"));
  const Rect gas = UiSystem::of(world).screen_rect_of(*world.find_path("Bodies/Jeep1/Controls/Gas", true));
  const float x = (gas.x_min + gas.x_max) * 0.5f, y = (gas.y_min + gas.y_max) * 0.5f;
  // The finger is put down by hand instead of through hold_control, because the length of the
  // drive is not known beforehand: the gas is held until the task changes, for at most 40 s.
  input->touch_begin(1, x, y);
  ASSERT_TRUE(run_until([&] { return current_task() == "Checkpoint_ShootingLevelTask"; }, 40))
      << "the jeep stands at " << world.find_path("Bodies/Jeep1", true)->transform().position().x;
  input->touch_end(1, x, y);
  world.step();
  EXPECT_TRUE(roster().isPlayerEqualTo(PlayerName::FPS));
  EXPECT_TRUE(shown("Game/Levels/Operation2/Sergeant")) << "a character stays throughout";
  world.run_seconds(1.5);  // the draw

  // One burst into the first barrel: its blast sets off the second.
  const std::string task = "Game/Levels/Operation2/Checkpoint_ShootingLevelTask";
  auto& counter = *world.find_path(task, true)->get_component<TargetCounter>();
  face(world.find_path(task + "/Target4", true)->transform().position());
  hold_control("Bodies/Soldier/Controls/FireButton", 0.3);
  world.run_seconds(1.5);
  // Takes a name below the task and reads the barrel's own flag, so each barrel can be asked about
  // separately from the counter.
  auto blown = [&](const std::string& name) { return world.find_path(task + "/" + name, true)->get_component<ExplosiveObject>()->detonated; };
  EXPECT_TRUE(blown("Target4")) << "the barrel shot";
  EXPECT_TRUE(blown("Target5")) << "the barrel beside it";
  // At least two, not exactly two, since the blasts may also have knocked down dummies.
  EXPECT_GE(counter.down(), 2);
  for (int i = 0; i < 4; ++i) {
    const std::string dummy = task + "/Target" + std::to_string(i);
    auto* t = world.find_path(dummy, true)->get_component<FallingTarget>();
    // A dummy already felled by the blast skips the loop without a shot and still passes the check
    // after it.
    for (int burst = 0; burst < 6 && !t->fallen(); ++burst) {
      face(t->object().transform().position());
      hold_control("Bodies/Soldier/Controls/FireButton", 0.25);
      world.run_seconds(0.4);
    }
    EXPECT_TRUE(t->fallen()) << dummy;
  }
  ASSERT_TRUE(run_until([&] { return levels().m_level.areAllLevelTasksComplete(); }, 2));
  EXPECT_EQ(world.error_count(), 0u);
}

TEST_F(Operations, TheJammerTruckAndItsGeneratorsGoUpUnderTheSoldiersRockets) {
  prefs->set_int(keys::kLevelsUnlocked, 4);
  ASSERT_NO_FATAL_FAILURE(deploy(4, 3));
  // The truck driven up the ridge, where the drive ends.
  world.find_path("Bodies/Jeep2", true)->transform().set_position({-100, 1.5f, 212});
  // The drive itself is skipped: placing the vehicle at the end point is enough for the task to
  // change, here within 5 s.
  ASSERT_TRUE(run_until([&] { return current_task() == "Jammer_RocketLevelTask"; }, 5));
  world.run_seconds(1.5);  // the draw
  EXPECT_EQ(inventory().currentWeapon, 3);
  const std::string task = "Game/Levels/Operation4/Jammer_RocketLevelTask";
  for (int i = 0; i < 3; ++i) {
    const std::string target = task + "/Target" + std::to_string(i);
    SCOPED_TRACE(target);
    auto blown = [&] { return world.find_path(target, true)->get_component<ExplosiveObject>()->detonated; };
    // At most three rockets per target. One round takes about 0.2 + 1.0 + 0.2 + 2.6 = 4 s, so a
    // target costs 12 s at worst.
    for (int shot = 0; shot < 3 && !blown(); ++shot) {
      face(world.find_path(target, true)->transform().position());
      hold_control("Bodies/Soldier/Controls/FireButton", 0.2);
      world.run_seconds(1.0);
      // The reload follows every shot, including the one that hit, so the next target is begun
      // with a loaded launcher.
      hold_control("Bodies/Soldier/Controls/ReloadButton", 0.2);
      world.run_seconds(2.6);
    }
    EXPECT_TRUE(blown()) << "blown up";
  }
  ASSERT_TRUE(run_until([&] { return levels().m_level.areAllLevelTasksComplete(); }, 2));
  // Again a little over the 2 s between the last task and the win panel.
  world.run_seconds(2.2);
  EXPECT_TRUE(shown("Panels/Win"));
  EXPECT_EQ(world.error_count(), 0u);
}

}  // namespace
}  // namespace nr::game::test
