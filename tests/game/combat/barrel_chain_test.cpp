// The barrel yard (data/scenes/BarrelChain.json) played: one shot of the soldier's rifle sets off
// the first barrel, the three go off in turn, crates and a dummy fly and the parked car is wrecked.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/combat/explosive_object.h"
#include "game/combat/weapon_behavior.h"
#include "game/player/crash_controller.h"
#include "kits/fps/camera_control.h"
#include "kits/fps/character_damage.h"
#include "kits/fps/explosion_effects.h"
#include "kits/fps/weapon_effects.h"
#include "tests/game/combat/weapon_range_fixture.h"

namespace nr::game::test {
namespace {

// Plays the yard frame by frame through the soldier's own input and weapons, watching the blast
// counters of the explosives to learn when each one goes off. Starting values are read only after
// the scene has run for two seconds, so its settling does not count as an effect of the shot.
// Objects that may vanish during play are held by Ref, which turns empty once its object is
// destroyed.
class BarrelYard : public WeaponRange {
 protected:
  std::string scene() const override { return "BarrelChain"; }
};

TEST_F(BarrelYard, OneShotSetsOffTheRowAndWrecksTheCar) {
  world->run_seconds(2.0);
  std::vector<Ref<ExplosiveObject>> row;
  for (int i = 1; i <= 3; ++i) row.push_back(comp<ExplosiveObject>("Explosives/Barrel" + std::to_string(i)));
  ASSERT_TRUE(row[0] && row[1] && row[2]);
  auto& car = *comp<CrashController>("ParkedCar");
  const Vec3 crate = world->find_path("Crates/Crate0", true)->transform().position();
  const float tank = comp<ExplosiveObject>("Explosives/GasTank")->hitPoints;
  const size_t errors = world->error_count();

  input->press_pointer();
  // -1 marks a barrel that has not gone off. Each entry keeps the time of the first frame that
  // shows a blast, and the checks on order and spacing use these times.
  std::vector<double> at(3, -1);
  for (int f = 0; f < 180; ++f) {
    world->step();
    for (size_t i = 0; i < 3; ++i)
      if (at[i] < 0 && row[i] && row[i]->blasts() == 1) at[i] = world->time().time;
  }
  input->release_pointer();
  // The pointer is held down for all 180 frames, yet the rifle fires once, so the later blasts
  // come from the chain and not from further shots.
  EXPECT_EQ(comp<WeaponBehavior>("Soldier/Body/FPSCamera/Shake/Weapons/Rifle")->shots_fired(), 1);
  ASSERT_GT(at[0], 0) << "the shot set off the first barrel";
  for (size_t i = 1; i < 3; ++i) EXPECT_NEAR(at[i] - at[i - 1], 0.3, 0.05) << "barrel " << i + 1 << " went off in turn";

  EXPECT_TRUE(car.crashed());
  EXPECT_TRUE(world->find_path("ParkedCar/Fire/Flame0", true)->active_self()) << "and burns";
  EXPECT_GT(distance(world->find_path("Crates/Crate0", true)->transform().position(), crate), 1.0f) << "a crate flew";
  EXPECT_TRUE(comp<CharacterDamage>("Crates/Dummy")->hitPoints < 100);
  EXPECT_FLOAT_EQ(comp<ExplosiveObject>("Explosives/GasTank")->hitPoints, tank) << "out of reach";
  auto& effects = *comp<ExplosionEffects>("Soldier/Body");
  EXPECT_EQ(effects.explosions_shown(), 3u);
  EXPECT_EQ(effects.scorches_showing(), 3);

  world->run_seconds(4.0);
  // The Ref reads as false once the barrel is destroyed, where a plain pointer would dangle.
  for (auto& b : row) EXPECT_FALSE(b) << "gone once its sound finished";
  EXPECT_EQ(world->error_count(), errors);
}

// The launcher's rocket flies for its delay and blasts wherever it is then: out over the fence at
// about its range, or where it struck something, which stops it.
TEST_F(BarrelYard, ARocketBlastsItsDelayAfterLaunchAtItsRangeOrWhereItStruck) {
  struct Row {
    const char* name;
    float pitch;      // degrees down
    float min_reach;  // metres from the soldier at the blast
    float max_reach;
  };
  // Pitch counts downwards, so -10 aims above the horizon. The reach of about 200 metres in two
  // seconds amounts to some 100 metres a second; the aimed shot ends 6 to 9 metres away.
  const Row rows[] = {{"into the sky", -10, 180, 220}, {"at the first barrel", 8, 6, 9}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Builds the level anew for each row, so the second rocket meets an intact yard.
    SetUp();
    world->run_seconds(2.0);
    tap("2");
    world->run_seconds(1.5);
    auto& launcher = *comp<WeaponBehavior>("Soldier/Body/FPSCamera/Shake/Weapons/RocketLauncher");
    comp<CameraControl>("Soldier/Body/FPSCamera")->pitch = r.pitch;
    // One frame lets the camera take up the new pitch before the eye position is read and the
    // trigger pressed.
    world->step();
    const Vec3 eye = world->find_path("Soldier/Body/FPSCamera", true)->transform().position();
    input->press_pointer();
    Ref<GameObject> rocket;
    double fired = -1, blasted = -1;
    Vec3 at{};
    for (int f = 0; f < 240 && blasted < 0; ++f) {
      world->step();
      // The first projectile seen is kept in the test's own Ref, so the rocket is still followed
      // if the launcher's field changes.
      if (!rocket && launcher.projectile) {
        rocket = launcher.projectile;
        fired = world->time().time;
      }
      if (rocket && rocket->get_component<ExplosiveObject>()->blasts() > 0) {
        blasted = world->time().time;
        at = rocket->transform().position();
      }
    }
    input->release_pointer();
    ASSERT_GT(fired, 0) << "the launcher fired";
    ASSERT_GT(blasted, 0) << "the rocket blasted";
    // The same two seconds hold for both rows: striking the barrel stops the rocket but does not
    // set it off early.
    EXPECT_NEAR(blasted - fired, 2.0, 0.05);
    const float reach = distance(at, eye);
    EXPECT_GT(reach, r.min_reach);
    EXPECT_LT(reach, r.max_reach);
  }
}

}  // namespace
}  // namespace nr::game::test
