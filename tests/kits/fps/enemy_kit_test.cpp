// The kit parts around the enemy's shot: the impact-effects service's tracers, the weapon
// inventory's slot selection, and the first-person camera following the player.
#include <gtest/gtest.h>

#include <functional>

#include "enemy_fixture.h"
#include "engine/reflect/type_info.h"
#include "kits/fps/camera_control.h"
#include "kits/fps/first_person_body.h"
#include "kits/fps/fps_rigid_body_walker.h"
#include "kits/fps/player_weapons.h"
#include "kits/fps/weapon_effects.h"

namespace nr::test {
namespace {

using Kit = EnemyWorld;

// Exercises several parts that share the enemy fixture but need no enemy. Each test builds its
// objects, calls the part directly or through its named operation, and lets the world run, because
// weapon switches, tracer flights and stance changes take time. The inventory tests have a fixture
// of their own that sets up four weapons under one holder. The last test joins the movement
// controller, the walking body and the camera, with eye height passing from the controller to the
// camera.
TEST_F(Kit, TracersStartAlongTheShotFlyAndComeFromASmallPool) {
  GameObject& owner = object("Player", {});
  WeaponEffects& fx = owner.add_component<WeaponEffects>();
  GameObject& streak = object("Tracer", {});
  streak.set_active(false);
  fx.tracer = &streak;
  fx.tracer_pool_size = 2;
  fx.tracer_speed = 60;
  fx.tracer_time = 0.5f;

  // The direction has length 2 on purpose. It is normalized first, so the start is z = 1 - 3 = -2;
  // using it as given would put the start at -5.
  fx.BulletTracers({0, 0, 2}, {1, 1, 1}, -3, 0, false);
  EXPECT_EQ(fx.tracers_shown(), 1u);
  EXPECT_EQ(fx.last_tracer_start(), (Vec3{1, 1, -2})) << "tracerDist moves the start along the shot";
  EXPECT_EQ(fx.last_tracer_direction(), (Vec3{0, 0, 1}));
  EXPECT_EQ(fx.tracers_flying(), 1);
  world.step();

  const size_t roots = world.root_count();
  // All five shots come within one step, so the pool of two has to hand out tracers that are still
  // flying.
  for (int i = 0; i < 5; ++i) fx.BulletTracers({1, 0, 0}, {}, 0, 0, false);
  EXPECT_EQ(world.root_count(), roots) << "the pool's two copies are made before the first shot and reused";
  EXPECT_EQ(fx.tracers_flying(), 2);
  run(0.6);
  EXPECT_EQ(fx.tracers_flying(), 0) << "each flies tracer_time seconds";
  EXPECT_FALSE(streak.active_self()) << "the original stays hidden";

  fx.BulletTracers({0, 0, 0}, {}, -3, 0, false);
  // One shot and then five make six; the shot without a direction is not counted.
  EXPECT_EQ(fx.tracers_shown(), 6u) << "a shot with no direction draws nothing";
}

// Gives each inventory test four weapons with slot 1 in hand. The step at the end of SetUp lets
// the component start and show its first weapon, so the order of fields and step matters.
class Inventory : public EnemyWorld {
 protected:
  void SetUp() override {
    holder = &object("WeaponHolder", {});
    weapons = &holder->add_component<PlayerWeapons>();
    for (int i = 0; i < 4; ++i) {
      GameObject& w = object("Weapon" + std::to_string(i), {}, 0, holder);
      weapons->weaponOrder.push_back(&w);
    }
    weapons->firstWeapon = 1;
    weapons->switch_time = 0.4f;
    world.step();
  }
  std::vector<bool> shown() const {
    std::vector<bool> v;
    for (auto& w : weapons->weaponOrder) v.push_back(w->active_self());
    return v;
  }
  // Starts the selection with its off-hand flags, which select_weapon, taking just a slot, has no
  // way to pass.
  void start_seq(int slot, bool offhand, bool end_offhand) {
    weapons->start_sequence("SelectWeapon", weapons->SelectWeapon(slot, offhand, end_offhand));
  }
  GameObject* holder = nullptr;
  PlayerWeapons* weapons = nullptr;
};

TEST_F(Inventory, StartsWithTheFirstWeaponAndSwitchesSlotsThroughTheNamedOperation) {
  EXPECT_EQ(shown(), (std::vector<bool>{false, true, false, false}));
  EXPECT_EQ(weapons->currentWeapon, 1);

  weapons->type().find_op("select_weapon")->call(*weapons, OpArg::of(3));
  EXPECT_TRUE(weapons->switching);
  EXPECT_EQ(shown(), (std::vector<bool>{false, true, false, false})) << "the weapon in hand goes down first";
  // With a switch_time of 0.4 s, this look at 0.25 s falls after the swap but before the end, and
  // the one at 0.5 s comes after the whole switch.
  run(0.25);
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, true}));
  EXPECT_EQ(weapons->currentWeapon, 3);
  EXPECT_TRUE(weapons->switching) << "and the new one comes up";
  run(0.25);
  EXPECT_FALSE(weapons->switching);
  EXPECT_FALSE(weapons->offhandThrowActive);
}

TEST_F(Inventory, ASlotItLacksIsRefusedAndNothingChanges) {
  log::LogCapture logs;
  // One slot below the range, the first one past the end of the four, and one far beyond. Each
  // refusal logs once, which gives the count of 3.
  for (int slot : {-1, 4, 99}) {
    weapons->select_weapon(slot);
    run(0.5);
    EXPECT_EQ(weapons->currentWeapon, 1) << slot;
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false, false})) << slot;
  }
  EXPECT_EQ(logs.count("no weapon in slot"), 3);
}

TEST_F(Inventory, AnOffHandThrowKeepsItsFlagUntilTheSelectionThatEndsIt) {
  start_seq(0, true, false);
  run(0.5);
  EXPECT_EQ(weapons->currentWeapon, 0);
  EXPECT_TRUE(weapons->offhandThrowActive);
  // A finished switch does not clear the flag by itself; the third argument of this selection
  // does.
  start_seq(1, false, true);
  run(0.5);
  EXPECT_EQ(weapons->currentWeapon, 1);
  EXPECT_FALSE(weapons->offhandThrowActive);
}

TEST_F(Kit, TheFirstPersonCameraSitsAtThePlayersEyesAndLooksHisWay) {
  GameObject& p = player({4, 1, 4});
  p.transform().set_rotation(Quat::euler(0, 90, 0));
  GameObject& cam = object("FPSCamera", {});
  CameraControl& control = cam.add_component<CameraControl>();
  control.playerObj = &p;
  control.eye_height = 0.7f;
  world.step();
  // The player's y of 1 plus the eye height of 0.7 gives 1.7.
  EXPECT_NEAR(distance(cam.transform().position(), {4, 1.7f, 4}), 0, 1e-5);
  EXPECT_NEAR(distance(cam.transform().forward(), {1, 0, 0}), 0, 1e-5);

  control.thirdPersonActive = true;
  control.zoomDistance = 3;
  world.step();
  // The player faces +x, so a zoomDistance of 3 puts the camera at x = 4 - 3 = 1.
  EXPECT_NEAR(distance(cam.transform().position(), {1, 2.2f, 4}), 0, 1e-5) << "behind and above him";

  p.set_active(false);
  p.transform().set_position({50, 0, 0});
  world.step();
  EXPECT_NEAR(cam.transform().position().x, 1, 1e-5) << "a hidden player leaves the camera where it was";
}

TEST_F(Kit, TheMovementControllerKeepsStancesLeansAndLowersTheEyes) {
  // The top of this slab is at y = 0, so a player placed at y = 1 starts with his feet on it.
  wall({0, -0.5f, 0}, {50, 1, 50});  // the ground
  GameObject& p = player({0, 1, 0});
  p.add_component<Rigidbody>();
  FirstPersonBody& body = p.add_component<FirstPersonBody>();
  GameObject& lean = object("Lean", {}, 20, &p);
  lean.transform().set_local_position({0, 0.6f, 0});
  FPSRigidBodyWalker& walker = p.add_component<FPSRigidBodyWalker>();
  walker.leanObj = &lean;
  GameObject& cam = object("FPSCamera", {});
  cam.add_component<CameraControl>().playerObj = &p;
  run(0.5);
  EXPECT_FALSE(walker.crouched);
  EXPECT_NEAR(walker.eye_height(), walker.standing_eye_height, 1e-5);
  EXPECT_NEAR(cam.transform().position().y, p.transform().position().y + walker.standing_eye_height, 1e-4)
      << "the camera sits at the controller's eyes";

  // One change of stance or lean, with the state expected once it has settled.
  struct Step {
    const char* what;
    std::function<void()> act;
    bool crouched, prone;
    float eye, lean_x;
  };
  // The steps build on each other and their order matters. Lying down suppresses the lean without
  // forgetting it, so standing up brings back 0.45 with no new set_lean call. Leaving prone leads
  // to standing, although the player was crouched before.
  const std::vector<Step> steps{
      {"crouch", [&] { walker.set_crouch(true); }, true, false, walker.crouch_eye_height, 0},
      {"lean right", [&] { walker.set_lean(1); }, true, false, walker.crouch_eye_height, 0.45f},
      {"prone (no leaning)", [&] { walker.set_prone(true); }, false, true, walker.prone_eye_height, 0},
      {"stand up", [&] { walker.set_prone(false); }, false, false, walker.standing_eye_height, 0.45f},
      {"upright", [&] { walker.set_lean(0); }, false, false, walker.standing_eye_height, 0},
  };
  for (const Step& s : steps) {
    s.act();
    // Eye height and lean are compared after a second, when the change has come to rest.
    run(1.0);
    EXPECT_EQ(walker.crouched, s.crouched) << s.what;
    EXPECT_EQ(walker.prone, s.prone) << s.what;
    EXPECT_NEAR(walker.eye_height(), s.eye, 1e-4) << s.what;
    EXPECT_NEAR(lean.transform().local_position().x, s.lean_x, 1e-4) << s.what;
    EXPECT_NEAR(lean.transform().local_position().y, 0.6f, 1e-5) << s.what;
  }
  EXPECT_FALSE(body.crouched) << "the body stands again once the stance is given up";
}

}  // namespace
}  // namespace nr::test
