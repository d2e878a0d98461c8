// The parachutist: he sinks at his fixed rate and glides where he faces, turns as he steers and
// slows as he brakes, lands on the first solid thing under him (ground, a roof, a box on a
// slope), slides down walls, is seen by trigger volumes without landing in them, and flies again
// when lifted into the air.
#include "kits/fps/parachute_body.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_builder.h"
#include "slab.h"

namespace nr::test {

// Counts what enters a trigger volume (a landing zone).
class ZoneProbe : public Component {
  NR_COMPONENT(ZoneProbe, Component)
 public:
  int entered = 0;
  void on_trigger_enter(Collider&) override { ++entered; }
};
NR_REGISTER_COMPONENT(ZoneProbe)

namespace {

class Parachute : public ::testing::Test {
 protected:
  Parachute() : world(WorldOptions{.seed = 1}), physics(PhysicsWorld::install(world)) {}
  GameObject& slab(const std::string& name, Vec3 pos, Vec3 size, Quat rot = {}) {
    return test::slab(world, name, pos, size, rot);
  }
  ParachuteBody& jumper(Vec3 at, float heading = 0) {
    GameObject& p = world.create_object("Parachutist");
    p.transform().set_position(at);
    p.transform().set_euler_angles({0, heading, 0});
    p.add_component<Rigidbody>();
    p.add_component<CapsuleCollider>();
    return p.add_component<ParachuteBody>();
  }
  Vec3 at(ParachuteBody& b) { return b.object().transform().position(); }

  World world;
  PhysicsWorld& physics;
};

TEST_F(Parachute, SinksAtAFixedRateGlidingAheadAndLandsOnTheGround) {
  slab("Ground", {0, -0.5f, 0}, {400, 1, 400});
  ParachuteBody& b = jumper({0, 30, 0});
  EXPECT_TRUE(b.get_component<Rigidbody>()->is_kinematic()) << "the canopy carries him, not gravity";
  world.run_seconds(2);
  const Vec3 p = at(b);
  EXPECT_NEAR(p.y, 30 - 2 * b.sink_rate(), 0.15f);
  EXPECT_NEAR(p.z, 2 * b.glide_speed(), 0.3f) << "ahead, the way he faces";
  EXPECT_NEAR(p.x, 0, 1e-3f);
  EXPECT_FALSE(b.landed);
  world.run_seconds(10);
  ASSERT_TRUE(b.landed);
  EXPECT_NEAR(b.landing_point.y, 0, 0.05f) << "his feet on the ground";
  EXPECT_NEAR(at(b).y, 0.9f, 0.05f);
  EXPECT_EQ(b.landed_on.get(), world.find("Ground"));
  const Vec3 landed = at(b);
  world.run_seconds(2);
  EXPECT_NEAR(distance(at(b), landed), 0, 1e-4f) << "he stays where he came down";
}

TEST_F(Parachute, SteeringTurnsHimAndTheBrakeSlowsHim) {
  struct Case {
    const char* name;
    float steer, brake;
    float heading;     // after 1.5 s
    float distance;    // ground covered in 1.5 s
  };
  const Case cases[] = {
      {"straight", 0, 0, 0, 9},
      {"right", 1, 0, 90, 8.1f},  // the chord of a quarter turn along 9 m
      {"left, half", -0.5f, 0, -45, 8.77f},
      {"braking", 0, 1, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParachuteBody& b = jumper({0, 50, 0});
    b.steer = c.steer;
    b.brake = c.brake;
    const Vec3 from = at(b);
    world.run_seconds(1.5);
    Vec3 d = at(b) - from;
    d.y = 0;
    EXPECT_NEAR(d.length(), c.distance, 0.35f);
    float yaw = b.object().transform().euler_angles().y;
    if (yaw > 180) yaw -= 360;
    EXPECT_NEAR(yaw, c.heading, 2);
    world.destroy(b.object());
    world.step();
  }
}

TEST_F(Parachute, LandsOnWhateverIsSolidUnderHimAndSlidesDownWalls) {
  // A roof ahead, a wall he glides into, a trigger volume (a landing zone) he passes into.
  GameObject& roof = slab("Roof", {0, 10, 5}, {10, 1, 8});
  ParachuteBody& onto_roof = jumper({0, 12, 0});
  world.run_seconds(3);
  ASSERT_TRUE(onto_roof.landed);
  EXPECT_EQ(onto_roof.landed_on.get(), &roof);
  EXPECT_NEAR(onto_roof.landing_point.y, 10.5f, 0.05f);

  slab("Ground", {0, -0.5f, 0}, {400, 1, 400});
  slab("Wall", {50, 10, 4}, {10, 20, 1});
  ParachuteBody& into_wall = jumper({50, 6, 0});
  world.run_seconds(3);
  ASSERT_TRUE(into_wall.landed);
  EXPECT_EQ(into_wall.landed_on.get(), world.find("Ground")) << "not stuck on the wall";
  EXPECT_LT(at(into_wall).z, 3.5f) << "kept out of the wall";

  GameObject& zone = world.create_object("Zone");
  zone.transform().set_position({-50, 1, 3});
  auto& box = zone.add_component<BoxCollider>();
  box.set_size({6, 2, 6});
  box.set_is_trigger(true);
  ZoneProbe& seen = zone.add_component<ZoneProbe>();
  ParachuteBody& into_zone = jumper({-50, 5, 0});
  world.run_seconds(3);
  ASSERT_TRUE(into_zone.landed);
  EXPECT_EQ(into_zone.landed_on.get(), world.find("Ground")) << "a trigger volume is not solid";
  EXPECT_NEAR(into_zone.landing_point.y, 0, 0.05f);
  EXPECT_EQ(seen.entered, 1) << "the zone sees him come in";
}

TEST_F(Parachute, LiftedIntoTheAirAgainHeFliesAgain) {
  slab("Ground", {0, -0.5f, 0}, {400, 1, 400});
  ParachuteBody& b = jumper({0, 3, 0});
  world.run_seconds(2);
  ASSERT_TRUE(b.landed);
  b.object().transform().set_position({0, 20, 0});  // a new starting point
  world.run_seconds(0.5);
  EXPECT_FALSE(b.landed);
  EXPECT_LT(at(b).y, 20);
  world.run_seconds(10);
  EXPECT_TRUE(b.landed);
}

}  // namespace
}  // namespace nr::test
