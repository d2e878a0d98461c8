// The kit parts the weapons stand on: the input state's per-frame flags from the named
// controls, the object pool's hand-out and recycling, and the movement controller's swimming.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "kits/fps/first_person_body.h"
#include "kits/fps/fps_player.h"
#include "kits/fps/fps_rigid_body_walker.h"
#include "kits/fps/input_control.h"
#include "kits/fps/object_pool.h"

namespace nr::test {
namespace {

// Gives each test a fresh world seeded with 1, with physics and an Input service that has its
// default bindings. Key presses go into the Input service and show up as InputControl's flags
// after a world step. The pool is stepped once, and from then on its spawn and recycle calls are
// checked at once, without further steps. The walker is moved in and out of a trigger box tagged
// Water and given simulated time to notice.
class WeaponKit : public ::testing::Test {
 protected:
  WeaponKit() : world(options()), physics(PhysicsWorld::install(world)) {
    auto in = std::make_unique<Input>();
    // The tests press physical keys such as R and G, so the default bindings are needed to turn
    // those into controls.
    in->bind_defaults();
    // The world takes ownership of the service; the fixture keeps only a plain pointer, good for
    // as long as the world holds it.
    input = static_cast<Input*>(&world.add_service(std::move(in)));
  }
  static WorldOptions options() {
    WorldOptions o;
    o.seed = 1;
    return o;
  }
  World world;
  PhysicsWorld& physics;
  Input* input = nullptr;
};

TEST_F(WeaponKit, InputFlagsFollowTheControls) {
  auto& ctl = world.create_object("Soldier").add_component<InputControl>();
  world.step();
  struct Row {
    const char* key;
    bool InputControl::*press;
  };
  // Each row pairs a key with the flag it must raise, held as a pointer to member, so one loop can
  // read a different field each time round.
  const Row rows[] = {{"R", &InputControl::reloadPress},     {"B", &InputControl::fireModePress},
                      {"T", &InputControl::meleePress},      {"F", &InputControl::flashlightPress},
                      {"Z", &InputControl::zoomPress},       {"Wheel Down", &InputControl::selectNextPress},
                      {"Wheel Up", &InputControl::selectPrevPress}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.key);
    input->press_key(r.key);
    world.step();
    EXPECT_TRUE(ctl.*r.press) << "down this frame";
    world.step();
    EXPECT_FALSE(ctl.*r.press) << "a press lasts one frame while the key is held";
    // Released and stepped so that the next row starts with no key down.
    input->release_key(r.key);
    world.step();
  }
  input->press_key("G");
  input->press_pointer();
  input->press_key("4");
  world.step();
  EXPECT_TRUE(ctl.grenadeHold);
  EXPECT_TRUE(ctl.fireHold);
  EXPECT_TRUE(ctl.firePress);
  // Weapons are counted from zero, so key 4 selects 3. The value lasts one frame like the press
  // flags, and -1 then means that nothing was chosen.
  EXPECT_EQ(ctl.selectWeapon, 3);
  world.step();
  EXPECT_TRUE(ctl.fireHold);
  EXPECT_FALSE(ctl.firePress);
  EXPECT_EQ(ctl.selectWeapon, -1);
  input->press_pad_button("dpup");
  world.step();
  EXPECT_TRUE(ctl.xboxDpadUpPress);
}

TEST_F(WeaponKit, ThePoolHandsOutItsCopiesAndTakesThemBack) {
  GameObject& holder = world.create_object("Pool");
  GameObject& shell = world.create_object("Shell", &holder);
  shell.set_active(false);
  auto& pool = holder.add_component<ObjectPool>();
  // The two lists run in parallel: entry 0 of poolSizes says how many copies are made of entry 0
  // of pooledObjects, here three shells.
  pool.pooledObjects = {Ref<GameObject>(&shell)};
  pool.poolSizes = {3};
  world.step();
  ASSERT_EQ(pool.copies(0), 3);
  GameObject* a = pool.SpawnPooledObj(0, {1, 2, 3}, Quat{});
  GameObject* b = pool.SpawnPooledObj(0, {0, 0, 0}, Quat{});
  GameObject* c = pool.SpawnPooledObj(0, {0, 0, 0}, Quat{});
  ASSERT_TRUE(a && b && c);
  EXPECT_NE(a, b);
  EXPECT_EQ(pool.active_count(0), 3);
  EXPECT_NEAR(a->transform().position().x, 1, 1e-6f);
  EXPECT_EQ(pool.SpawnPooledObj(0, {}, Quat{}), a) << "all out: the oldest goes again";
  pool.RecyclePooledObj(0, b);
  EXPECT_FALSE(b->active_self());
  EXPECT_EQ(pool.SpawnPooledObj(0, {}, Quat{}), b) << "a recycled copy is handed out first";
  EXPECT_EQ(pool.SpawnPooledObj(7, {}, Quat{}), nullptr) << "an unknown index spawns nothing";
  // Five spawns from entry 0 have succeeded by now, yet the count is still the three from
  // poolSizes, because the last two reused existing copies.
  EXPECT_EQ(pool.copies(0), 3) << "nothing was created after loading";
}

TEST_F(WeaponKit, TheHeadUnderWaterHoldsBreath) {
  GameObject& ground = world.create_object("Ground");
  ground.transform().set_position({0, -0.5f, 0});
  ground.add_component<BoxCollider>().set_size({50, 1, 50});
  GameObject& pool = world.create_object("Pool");
  pool.set_tag("Water");
  // With its size of 6 by 2 by 6 the water fills x from 7 to 13 and y from 0 to 2, so the player,
  // who starts at x = 0, is well outside it.
  pool.transform().set_position({10, 1, 0});
  auto& water = pool.add_component<BoxCollider>();
  water.set_size({6, 2, 6});
  water.set_is_trigger(true);
  GameObject& p = world.create_object("Player");
  p.set_layer(11);
  p.transform().set_position({0, 1, 0});
  p.add_component<Rigidbody>().set_mass(80);
  p.add_component<CapsuleCollider>();
  auto& body = p.add_component<FirstPersonBody>();
  auto& walker = p.add_component<FPSRigidBodyWalker>();
  world.run_seconds(0.5);
  EXPECT_FALSE(walker.swimming);
  // Into the pool, 2 m deep: the eyes 1.7 m up are under its top at 2 m.
  p.transform().set_position({10, 1, 0});
  body.inputY = 0;
  world.run_seconds(0.5);
  EXPECT_TRUE(walker.swimming);
  EXPECT_TRUE(walker.holdingBreath);
  // Back at x = 0 he is out of the water again, and both flags must clear without any other call.
  p.transform().set_position({0, 1, 0});
  world.run_seconds(0.5);
  EXPECT_FALSE(walker.swimming);
  EXPECT_FALSE(walker.holdingBreath);
  EXPECT_FALSE(walker.lowerGunForClimb) << "no ladders";
}

}  // namespace
}  // namespace nr::test
