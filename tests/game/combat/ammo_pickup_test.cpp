// The ammunition crates on the weapon range: a crate fills its weapon's reserve by a magazine (or
// its own count) up to the weapon's cap, a full weapon leaves the crate lying, and the soldier
// takes one by walking into it.
#include <gtest/gtest.h>

#include "game/combat/ammo_pickup.h"
#include "tests/game/combat/weapon_range_fixture.h"

namespace nr::game::test {
namespace {

class Crates : public WeaponRange {
 protected:
  void SetUp() override {
    WeaponRange::SetUp();
    run(1.0);
  }
  GameObject& drop(const std::string& name, Vec3 at) {
    GameObject* crate = world->instantiate("pickups/" + name, {.active = false});
    EXPECT_NE(crate, nullptr) << name;
    crate->transform().set_position(at);
    crate->set_active(true);
    return *crate;
  }
};

TEST_F(Crates, ACrateFillsItsWeaponsReserveUpToTheCap) {
  struct Row {
    const char* crate;
    int slot;
    int before;
    int after;
  };
  const Row rows[] = {
      {"AmmoRifle", 0, 0, 30},       // one magazine
      {"AmmoRifle", 0, 225, 240},    // no further than maxAmmo
      {"AmmoShotgun", 2, 10, 16},    // six shells
      {"AmmoRockets", 3, 0, 2},      // its own count
      {"AmmoKnife", 4, 1, 3},        // the knife's crate holds grenades
      {"AmmoRifle", 0, 240, 240},    // full: nothing taken
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.crate + std::string(" into ") + kNames[r.slot] + " holding " + std::to_string(r.before));
    GameObject& crate = drop(r.crate, {30, 0.3f, 30});
    WeaponBehavior& w = weapon(r.slot);
    w.ammo = r.before;
    const int taken = crate.get_component<AmmoPickup>()->give(*inv);
    EXPECT_EQ(w.ammo, r.after);
    EXPECT_EQ(taken, r.after - r.before);
    world->destroy(crate);
    world->step();
  }
}

TEST_F(Crates, TheSoldierTakesACrateByWalkingIntoItUnlessThatWeaponIsFull) {
  GameObject& body = *obj("Soldier/Body");
  const Vec3 here = body.transform().position();
  for (bool full : {true, false}) {
    SCOPED_TRACE(full ? "rifle full" : "rifle with room");
    weapon(0).ammo = full ? weapon(0).maxAmmo : 10;
    GameObject& crate = drop("AmmoRifle", here + Vec3{0, -0.6f, 3});
    Ref<GameObject> kept(&crate);
    body.transform().set_position(here + Vec3{0, 0, 3});
    run(0.3);
    EXPECT_EQ(weapon(0).ammo, full ? weapon(0).maxAmmo : 40);
    EXPECT_EQ(kept.get() != nullptr, full) << "a crate nobody could use stays";
    if (kept) world->destroy(*kept);
    body.transform().set_position(here);
    run(0.3);
  }
}

}  // namespace
}  // namespace nr::game::test
