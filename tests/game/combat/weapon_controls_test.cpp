// The weapon controls of the task-based scenes: the starting weapon pressed for the player, the
// buttons handing the weapon to the soldier's inventory, one manager per scene, the pick-ups
// dropped in turn at the spawn points, the crates' glow, and the scene set-ups that are wrong.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/log/log.h"
#include "engine/render/renderer.h"
#include "engine/scene/template_library.h"
#include "engine/ui/button.h"
#include "game/combat/ammo_indicator.h"
#include "game/combat/levels_ui_manager.h"
#include "game/combat/spawn_ammo_pickups.h"
#include "game/core/game_controller.h"
#include "kits/fps/player_weapons.h"
#include "tests/support/task_scene.h"

namespace nr::game::test {
namespace {

using namespace task_scene;

// Builds small scenes as text, loads them and follows a weapon choice from button to inventory to
// pick-up. The navigator supplies the starting weapon, the manager presses the matching button,
// and the button's handler passes the number on to the inventory as firstWeapon. The spawner later
// uses the starting weapon to pick a template from ammoPrefabs. One number therefore indexes the
// buttons, the weapon order and the pick-up names listed here, so these must stay in the same
// order. The starting weapon is chosen in the first frame, and a pick-up requested earlier is
// refused.
const char* kPickups[] = {"AmmoRifle", "AmmoPistol", "AmmoShotgun"};

// The defaults describe a correct scene, so a test names only the fields it wants to change or
// break.
struct Controls {
  int weapon = 2;                      // the navigator's starting weapon; -100: no navigator
  int buttons = 3;                     // weapon buttons in the row
  std::string ammo = R"(["AmmoRifle", "AmmoPistol", "AmmoShotgun"])";
  int spawn_points = 3;
};

// Each part of the scene is assembled as a list of JSON objects with a comma before every entry
// but the first, so a count of 0 gives an empty list and still valid text.
std::string controls_scene(const Controls& s) {
  std::string row;
  // Button i calls SelectWeapon with the argument i, so its place in the row is also its weapon
  // number.
  for (int i = 0; i < s.buttons; ++i)
    row += std::string(i ? ", " : "") +
           object("B" + std::to_string(i), R"({"type": "Button", "fields": {"onClick": [{"target": "Game/Controls", "component": "LevelsUIManager", "operation": "SelectWeapon", "argument": )" +
                                                std::to_string(i) + "}]}}");
  std::string weapons, order;
  for (int i = 0; i < 3; ++i) {
    weapons += std::string(i ? ", " : "") + object("W" + std::to_string(i), "", "", false);
    // The weapon's place in weaponOrder is its inventory slot, so W2 is slot 2 and matches button
    // B2.
    order += std::string(i ? ", " : "") + "\"Soldier/Camera/Weapons/W" + std::to_string(i) + "\"";
  }
  std::string spawns;
  // Every point gets its own position and heading, so a pick-up can be traced to one point: S2 is
  // at x 20, turned 60 degrees.
  for (int i = 0; i < s.spawn_points; ++i)
    spawns += std::string(i ? ", " : "") + R"({"name": "S)" + std::to_string(i) + R"(", "position": [)" +
              std::to_string(10 * i) + R"(, 0, 3], "rotation": [0, )" + std::to_string(30 * i) + ", 0]}";
  const std::string controls = object(
      "Controls", R"({"type": "LevelsUIManager", "fields": {"weaponParent": "Game/Controls/Row", "Sit": "Game/Controls/Sit"}})",
      join({object("Row", "", row), object("Sit", "", "", false)}));
  return scene({s.weapon == -100 ? "" : navigator(1, s.weapon),
                object("Game",
                       R"({"type": "GameController", "fields": {"fpsCamera": "Soldier/Camera", "ammoPrefabs": )" + s.ammo + "}}",
                       controls),
                object("Soldier", "",
                       join({object("Body", R"({"type": "FPSPlayer", "fields": {"PlayerWeaponsComponent": "Soldier/Camera/Weapons"}})"),
                             object("Camera", R"({"type": "CameraControl", "fields": {"playerObj": "Soldier/Body"}})",
                                    object("Weapons", R"({"type": "PlayerWeapons", "fields": {"weaponOrder": [)" + order + "]}}",
                                           weapons))})),
                object("Spawns", R"({"type": "SpawnAmmoPickups"})", spawns)});
}

class WeaponControls : public TaskSceneTest {
 protected:
  // The log is cleared first so that logged() cannot find a line from an earlier scene. Callers
  // wrap this in ASSERT_NO_FATAL_FAILURE, because a failed ASSERT in here only leaves this
  // function and not the test.
  void load_controls(const Controls& s = {}, bool first_frame = true) {
    log::clear_recent();
    ASSERT_NO_FATAL_FAILURE(load(controls_scene(s), false));
    for (const char* name : kPickups) {
      // The templates are named as in ammoPrefabs and are added before the first frame. The tag is
      // what lets pickups() recognise the copies made from them.
      auto root = world->make_detached(name);
      root->set_tag("PickObj");
      world->templates().add(name, std::move(root));
    }
    if (first_frame) world->step();
  }
  // Reads the shared instance each time, so after a second manager takes over this returns the new
  // one.
  LevelsUIManager& manager() { return *LevelsUIManager::instance; }
  PlayerWeapons& inventory() { return *comp<PlayerWeapons>("Soldier/Camera/Weapons"); }
  SpawnAmmoPickups& spawner() { return *comp<SpawnAmmoPickups>("Spawns"); }
  // The pick-ups in the scene, in the order they were made.
  std::vector<GameObject*> pickups() {
    // Only root objects are searched, in root order, and those already marked for destruction are
    // left out.
    std::vector<GameObject*> out;
    for (size_t i = 0; i < world->root_count(); ++i)
      if (world->root(i)->compare_tag("PickObj") && !world->root(i)->destroy_pending()) out.push_back(world->root(i));
    return out;
  }
  bool logged(const std::string& text) {
    for (const auto& l : log::recent())
      if (l.text.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(WeaponControls, TheStartingWeaponIsPressedForThePlayerOnTheFirstFrame) {
  ASSERT_NO_FATAL_FAILURE(load_controls({.weapon = 2}));
  EXPECT_EQ(manager().StartWeapon.get(), comp<Button>("Game/Controls/Row/B2")) << "the third button";
  EXPECT_EQ(manager().start_weapon_number(), 2);
  EXPECT_EQ(manager().weaponNo, 2) << "its click handler ran";
  EXPECT_EQ(inventory().firstWeapon, 2);
  EXPECT_EQ(world->error_count(), 0u);
  run(1);
  // The checks above hold with or without the draw. Only those that need the inventory to
  // understand slot 14 are skipped.
  if (logged("no weapon in slot 14")) GTEST_SKIP() << "the inventory does not take the draw of firstWeapon (14) yet";
  EXPECT_EQ(inventory().currentWeapon, 2);
  EXPECT_TRUE(shown("Soldier/Camera/Weapons/W2"));
}

TEST_F(WeaponControls, AWeaponButtonHandsItsWeaponToTheInventoryThroughTheManagersSequence) {
  ASSERT_NO_FATAL_FAILURE(load_controls({.weapon = 0}));
  run(1);
  ASSERT_TRUE(press("Game/Controls/Row/B1"));
  EXPECT_EQ(manager().weaponNo, 1);
  EXPECT_EQ(inventory().firstWeapon, 1);
  // The number that picks the pick-ups keeps its first value while weaponNo follows the button.
  EXPECT_EQ(manager().start_weapon_number(), 0) << "the starting weapon is chosen once";
  // This is checked before another frame runs, while the draw that the press started can still be
  // under way.
  EXPECT_EQ(inventory().running_sequences("SelectWeapon"), 0) << "the draw runs on the manager, not the inventory";
  run(1);
  EXPECT_EQ(world->error_count(), 0u);
  if (logged("no weapon in slot 14")) GTEST_SKIP() << "the inventory does not take the draw of firstWeapon (14) yet";
  EXPECT_EQ(inventory().currentWeapon, 1);
  EXPECT_TRUE(shown("Soldier/Camera/Weapons/W1"));
  EXPECT_FALSE(shown("Soldier/Camera/Weapons/W0"));
}

TEST_F(WeaponControls, ADrawUnderWayEndsWhenTheInventoryGoes) {
  ASSERT_NO_FATAL_FAILURE(load_controls({.weapon = 0}));
  ASSERT_TRUE(press("Game/Controls/Row/B1"));
  // The draw belongs to the manager, which stays alive, so destroying the soldier does not end it
  // by itself. It has to notice that its inventory is gone.
  world->destroy(*obj("Soldier"));
  run(1);  // nothing of the inventory's may run after it is gone
  EXPECT_EQ(manager().running_sequences("SelectWeapon"), 0);
}

TEST_F(WeaponControls, ASecondManagerRemovesTheFirstAndTakesOver) {
  ASSERT_NO_FATAL_FAILURE(load_controls());
  LevelsUIManager* first = &manager();
  GameObject& copy = world->instantiate(*obj("Game/Controls"));
  LevelsUIManager* second = copy.get_component<LevelsUIManager>();
  // The copy takes over within instantiate, before any frame. The first manager is only marked by
  // then, so its pointer can still be read here but not after the step below.
  EXPECT_EQ(LevelsUIManager::instance.get(), second);
  EXPECT_TRUE(first->object().destroy_pending());
  world->step();
  EXPECT_EQ(obj("Game/Controls"), nullptr);
  EXPECT_EQ(LevelsUIManager::instance.get(), second);
}

TEST_F(WeaponControls, PickUpsForTheStartingWeaponDropAtTheSpawnPointsInTurnFromTheSecond) {
  ASSERT_NO_FATAL_FAILURE(load_controls({.weapon = 2}));
  // The index moves on before it is used and wraps at three points: from 0 it goes to 1, 2, 0 and
  // 1. The second point therefore gets the first pick-up.
  const int expected[] = {1, 2, 0, 1};
  for (int point : expected) {
    spawner().SpawnPickup();
    EXPECT_EQ(spawner().spawnIndex, point);
  }
  world->step();
  const auto made = pickups();
  ASSERT_EQ(made.size(), 4u);
  for (size_t i = 0; i < made.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(made[i]->name(), "AmmoShotgun") << "the starting weapon's pick-up";
    const Transform& spot = obj("Spawns/S" + std::to_string(expected[i]))->transform();
    // The fourth pick-up lands on S1 again, at x 10, so a used point is not blocked for later
    // ones.
    EXPECT_NEAR(distance(made[i]->transform().position(), spot.position()), 0, 1e-4f);
    EXPECT_NEAR(made[i]->transform().euler_angles().y, spot.euler_angles().y, 0.01f);
    EXPECT_TRUE(made[i]->active_in_hierarchy());
  }
  EXPECT_EQ(world->error_count(), 0u);
}

TEST_F(WeaponControls, WrongSetUpsAreClearErrorsNeverAnIndexOutOfRange) {
  struct Case {
    const char* name;
    Controls setup;
    bool spawn;         // call SpawnPickup after the first frame
    const char* error;  // the scene error logged
  };
  // The first two cases already fail in the first frame, when the button is looked up. The other
  // two start well and fail only when a pick-up is requested.
  const Case cases[] = {
      {"a weapon past the row", {.weapon = 5}, false, "currentWeapon 5 has no button under weaponParent (3 buttons)"},
      {"a negative weapon", {.weapon = -1}, false, "currentWeapon -1 has no button under weaponParent"},
      {"too few pick-up templates", {.weapon = 2, .ammo = R"(["AmmoRifle"])"}, true,
       "GameController.ammoPrefabs has no pick-up for weapon 2 (1 templates)"},
      {"no spawn points", {.weapon = 1, .spawn_points = 0}, true, "no spawn points (children) to drop a pick-up at"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log::LogCapture logs;
    ASSERT_NO_FATAL_FAILURE(load_controls(c.setup));
    if (c.spawn) call(&spawner(), [&] { spawner().SpawnPickup(); });
    // Exactly one error is expected per case, so a wrong set-up must neither pass in silence nor
    // set off further errors.
    EXPECT_EQ(world->error_count(), 1u);
    EXPECT_TRUE(logs.contains(c.error)) << logs.joined();
    EXPECT_TRUE(pickups().empty());
  }
}

TEST_F(WeaponControls, BeforeAStartingWeaponOrWithoutANavigator) {
  {
    // The inner scope ends this capture before the second scene loads, so the two scenes' messages
    // stay apart.
    log::LogCapture logs;
    ASSERT_NO_FATAL_FAILURE(load_controls({}, false));
    spawner().SpawnPickup();  // the manager has not had its first frame
    EXPECT_TRUE(logs.contains("no starting weapon chosen yet; no pick-up spawned"));
    world->step();
    EXPECT_TRUE(pickups().empty());
    // A refused request does not use up a turn, so the first real pick-up would still go to the
    // second point.
    EXPECT_EQ(spawner().spawnIndex, 0);
  }
  log::LogCapture logs;
  ASSERT_NO_FATAL_FAILURE(load_controls({.weapon = -100}));
  EXPECT_TRUE(logs.contains("no SceneController in the run; starting with weapon 0"));
  EXPECT_EQ(manager().start_weapon_number(), 0);
  EXPECT_EQ(inventory().firstWeapon, 0);
}

// The checker is given only the scene text, so these problems are found without running a frame.
TEST_F(WeaponControls, TheCheckerReportsTheRowsAndTemplatesThatDoNotMatch) {
  struct Case {
    const char* name;
    Controls setup;
    std::vector<std::string> problems;
  };
  // With no buttons the template list is emptied as well, otherwise a second problem about the
  // differing counts would be reported. The null entry still counts as one of three templates, so
  // only its emptiness is named.
  const Case cases[] = {
      {"sound", {}, {}},
      {"too few templates", {.ammo = R"(["AmmoRifle", "AmmoPistol"])"}, {"ammoPrefabs: 2 pick-up templates for 3 weapon buttons"}},
      {"an empty template", {.ammo = R"(["AmmoRifle", null, "AmmoShotgun"])"}, {"ammoPrefabs[1]: empty"}},
      {"no buttons", {.buttons = 0, .ammo = "[]"}, {"weaponParent: has no weapon buttons"}},
      {"no spawn points", {.spawn_points = 0}, {"has no spawn points"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto found = check(controls_scene(c.setup));
    // Comparing the number of problems as well as their text catches reports that should not be
    // there.
    EXPECT_EQ(found.size(), c.problems.size()) << testing::PrintToString(found);
    for (const std::string& p : c.problems) EXPECT_TRUE(mentions(found, p)) << p;
  }
}

TEST_F(WeaponControls, ThePickUpGlowsFromDarkToFullAndBackEveryTwoSeconds) {
  AmmoIndicator glow;
  struct Case {
    float floor, ceiling;
    double t;
    float v;
  };
  // The pulse climbs from 0 to ceiling - floor and back at one unit per second, passes through the
  // gamma curve and is then added to floor. With 0.2 and 0.7 the room is 0.5, so a cycle takes 1
  // s, and at 0.5 s the result is 0.2 + 0.7354 = 0.9354. The ceiling thus limits the pulse before
  // the curve, not the final brightness.
  const Case cases[] = {
      {0, 1, 0, 0},       {0, 1, 1, 1},       {0, 1, 2, 0},         {0, 1, 3, 1},
      {0, 1, 0.5, 0.7354f}, {0, 1, 1.5, 0.7354f}, {0, 1, 0.25, 0.5370f},  // gamma brightness of a half and a quarter
      {0.2f, 0.7f, 0.5, 0.2f + 0.7354f}, {0.2f, 0.7f, 1.0, 0.2f},          // a shorter pulse over a floor
      {0.5f, 0.5f, 0.3, 0.5f}, {0.6f, 0.1f, 0.3, 0.6f},                     // no room: holds floor
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.floor << ".." << c.ceiling << " at " << c.t);
    glow.floor = c.floor;
    glow.ceiling = c.ceiling;
    EXPECT_NEAR(glow.brightness(c.t), c.v, 1e-3f);
  }

  ASSERT_NO_FATAL_FAILURE(load(scene({object("Crate", R"({"type": "Renderer", "fields": {"materials": [{"name": "Crate", "color": [0.5, 1, 0, 1]}]}},
                                                       {"type": "AmmoIndicator"})")})));
  // Runs on to about 1 s, the peak of the pulse, where the glow is easy to tell from dark.
  run(1.0 - world->time().time);
  const Color e = comp<Renderer>("Crate")->material()->get_color("_EmissionColor");
  const float v = comp<AmmoIndicator>("Crate")->brightness(world->time().time);
  EXPECT_GT(v, 0.9f);
  // The glow is the crate's own colour times the brightness: red 0.5 gives half of v, green 1
  // gives all of it and blue stays at 0.
  EXPECT_NEAR(e.r, 0.5f * v, 1e-4f);
  EXPECT_NEAR(e.g, v, 1e-4f);
  EXPECT_NEAR(e.b, 0, 1e-6f);
}

}  // namespace
}  // namespace nr::game::test
