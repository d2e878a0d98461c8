// Rigid bodies: gravity and rest, time scale, force modes, the explosion impulse, refused values,
// kinematic bodies, contacts by layer and ignored pairs, and the same run twice.
#include <cmath>
#include <limits>

#include "engine/log/log.h"
#include "physics_fixture.h"

namespace nr::test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Adds nothing to PhysicsTest but a suite name. GoogleTest builds a new fixture for each test, so
// names such as "Ball" can repeat between tests.
class Bodies : public PhysicsTest {};

TEST_F(Bodies, ABallFallsUnderGravityAndComesToRestOnTheGround) {
  ground();
  Rigidbody& rb = ball("Ball", {0, 5, 0});
  // The expected drop is 0.5 x 9.81 x 0.25, about 1.23. The tolerance leaves room for stepping:
  // adding gravity to the speed before each of 25 moves gives about 1.28. The speed has no such
  // error, as 25 equal gains sum to 9.81 x 0.5.
  run_steps(25);  // half a second of free fall
  EXPECT_NEAR(rb.position().y, 5 - 0.5f * 9.81f * 0.25f, 0.08f);
  EXPECT_NEAR(rb.velocity().y, -9.81f * 0.5f, 0.05f);
  world.run_seconds(3);
  EXPECT_NEAR(rb.position().y, 0.5f, 0.01f);
  EXPECT_NEAR(rb.velocity().length(), 0, 0.05f);
  // Exact on purpose: after a step the object's transform must hold the very position the body
  // reports.
  EXPECT_EQ(rb.object().transform().position(), rb.position());
}

TEST_F(Bodies, StepsFollowTheTimeScaleAndAPausedWorldDoesNotMove) {
  Rigidbody& rb = ball("Ball", {0, 5, 0});
  world.set_time_scale(0);
  world.run_seconds(1);
  EXPECT_EQ(physics.steps(), 0u);
  EXPECT_EQ(rb.position(), (Vec3{0, 5, 0}));
  world.set_time_scale(2);
  world.run_seconds(1);
  EXPECT_NEAR(double(physics.steps()), 100, 2);  // 2 s of game time at 0.02 s each
  world.set_time_scale(1);
  // steps() is a running total, so the last part measures the difference from here. At scale 1 a
  // second holds 1 / 0.02 = 50 steps.
  uint64_t before = physics.steps();
  world.run_seconds(1);
  EXPECT_NEAR(double(physics.steps() - before), 50, 1);
}

// With F = 10, m = 2 and a step of 0.02 s, the modes give F x t / m = 0.1, F x t = 0.2, F / m = 5
// and F = 10. The mass of 2 is what tells force from acceleration and impulse from
// velocity_change; with mass 1 those pairs would agree.
TEST_F(Bodies, ForceModesChangeVelocityAsTheirUnitsSay) {
  struct Case {
    ForceMode mode;
    float expected;  // velocity after one step of (10, 0, 0) on a body of mass 2
  } cases[] = {{ForceMode::force, 10 * 0.02f / 2},
               {ForceMode::acceleration, 10 * 0.02f},
               {ForceMode::impulse, 10.0f / 2},
               {ForceMode::velocity_change, 10}};
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(i);
    // Earlier balls stay in the world and keep drifting along x, so each new one starts 10 units
    // further on, out of their reach.
    Rigidbody& rb = ball("Ball" + std::to_string(i), {float(i) * 10, 5, 0});
    rb.set_use_gravity(false);
    rb.set_mass(2);
    rb.add_force({10, 0, 0}, c.mode);
    EXPECT_EQ(rb.velocity(), Vec3{}) << "forces wait for the step";
    run_steps(1);
    EXPECT_NEAR(rb.velocity().x, c.expected, 1e-4);
    // No force is added before this step. A force left in the accumulator would act again and
    // double the speed.
    run_steps(1);
    EXPECT_NEAR(rb.velocity().x, c.expected, 1e-4) << "a force acts once";
    ++i;
  }
}

TEST_F(Bodies, TorquesAndOffCentreForcesSpinTheBody) {
  Rigidbody& a = ball("A", {0, 5, 0});
  a.set_use_gravity(false);
  a.object().transform().set_rotation(Quat::euler(0, 90, 0));  // its own x is the world's -z
  // The torque is given in the body's own axes. After the quarter turn its x points along the
  // world's -z, so the world spin must be (0, 0, -1). An absolute torque would show up in w.x
  // instead.
  a.add_relative_torque({1, 0, 0}, ForceMode::velocity_change);
  run_steps(1);
  Vec3 w = a.angular_velocity();
  EXPECT_NEAR(w.z, -1, 1e-3);
  EXPECT_NEAR(w.x, 0, 1e-3);

  Rigidbody& b = ball("B", {5, 5, 0});
  b.set_use_gravity(false);
  // The lever arm is (0.5, 0, 0) and the push (0, 0, 1). Their cross product is (0, -0.5, 0),
  // which is why the spin about y must be negative while the body still moves along +z.
  b.add_force_at_position({0, 0, 1}, {5.5f, 5, 0}, ForceMode::impulse);  // pushed at its +x side
  run_steps(1);
  EXPECT_GT(b.velocity().z, 0.9f);
  EXPECT_LT(b.angular_velocity().y, -0.1f) << "a push forward on the right turns it left";

  Rigidbody& c = ball("C", {10, 5, 0});
  c.set_use_gravity(false);
  // The cap is set before the spin. It applies at once in set_angular_velocity, where 50 becomes
  // 2, and again in the step that takes in the torque of 100.
  c.set_max_angular_velocity(2);
  c.set_angular_velocity({0, 50, 0});
  EXPECT_NEAR(c.angular_velocity().length(), 2, 1e-4);
  c.add_torque({0, 100, 0}, ForceMode::velocity_change);
  run_steps(1);
  EXPECT_NEAR(c.angular_velocity().length(), 2, 1e-3) << "spin is capped after each step";
}

TEST_F(Bodies, TheExplosionImpulseFallsOffWithDistanceAndLiftsByTheModifier) {
  // Bodies of mass 1 on the x axis; a blast at the origin of radius 6 and strength 12.
  auto push = [&](float x, float radius, float up) {
    Rigidbody& rb = ball("B", {x, 0, 50});
    rb.set_use_gravity(false);
    rb.add_explosion_force(12, {0, 0, 50}, radius, up, ForceMode::impulse);
    run_steps(1);
    Vec3 v = rb.velocity();
    // `rb` refers into the object, so the velocity is copied out before the destroy. Removing the
    // ball keeps it from touching the next one, which may start at the same place.
    world.destroy(rb.object());
    world.step();
    return v;
  };
  // At x = 3 and radius 6 the speed is 12 x (1 - 3 / 6) = 6; at 6.5 the body is outside and gets
  // nothing. In the last row the direction is taken from a point 3 lower, (3, 3) / sqrt(18), but
  // the falloff still uses the real distance of 3. Measured from the lowered point it would be
  // about 4.24, and the speed about 3.5.
  struct Case {
    float x, radius, up;
    float speed;  // 12 x (1 - x / radius), or 12 with radius 0
    float rise;   // the y share of the push's direction
  } cases[] = {{1, 6, 0, 10, 0},   {3, 6, 0, 6, 0},   {5, 6, 0, 2, 0},
               {6.5f, 6, 0, 0, 0}, {20, 0, 0, 12, 0}, {3, 6, 3, 6, 3 / std::sqrt(18.0f)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    Vec3 v = push(c.x, c.radius, c.up);
    EXPECT_NEAR(v.length(), c.speed, 1e-3);
    // A body out of range has zero speed, and dividing by it would give a NaN rise.
    if (c.speed > 0) {
      EXPECT_NEAR(v.y / v.length(), c.rise, 1e-3);
    }
    EXPECT_GE(v.x, 0);
  }
  // As the combat code pushes (strength x mass, as an impulse), bodies of any mass fly alike.
  Rigidbody& heavy = ball("Heavy", {3, 0, 50});
  heavy.set_use_gravity(false);
  heavy.set_mass(40);
  // The mass cancels out: the impulse is 12 x 40 x (1 - 3 / 6) = 240, and 240 / 40 = 6, the same
  // speed as the mass 1 body at x = 3.
  heavy.add_explosion_force(12 * heavy.mass(), {0, 0, 50}, 6, 0, ForceMode::impulse);
  run_steps(1);
  EXPECT_NEAR(heavy.velocity().x, 6, 1e-3);
}

TEST_F(Bodies, ValuesThatAreNotNumbersAreRefusedAndNeverReachTheWorld) {
  ground();
  Rigidbody& rb = ball("Ball", {0, 3, 0});
  // Must exist before the bad calls below, or their messages would not be captured.
  log::LogCapture cap;
  rb.set_velocity({kNaN, 0, 0});
  rb.add_force({0, kNaN, 0});
  rb.add_force({0, std::numeric_limits<float>::infinity(), 0}, ForceMode::impulse);
  rb.add_explosion_force(kNaN, {0, 0, 0}, 5);
  rb.add_explosion_force(10, {0, 0, 0}, -1);
  rb.add_force_at_position({1, 0, 0}, {kNaN, 0, 0});
  rb.set_mass(0);
  rb.set_mass(-3);
  rb.move_position({0, kNaN, 0});
  rb.set_angular_velocity({0, kNaN, 0});
  world.find("Ground")->get_component<BoxCollider>()->set_size({0, 1, 1});
  world.find("Ground")->get_component<BoxCollider>()->set_center({kNaN, 0, 0});
  EXPECT_TRUE(cap.contains("Ball (Rigidbody): velocity ignored"));
  EXPECT_TRUE(cap.contains("Ball (Rigidbody): mass ignored"));
  EXPECT_TRUE(cap.contains("Ground (BoxCollider): size"));
  EXPECT_EQ(rb.mass(), 1);
  world.run_seconds(2);
  EXPECT_TRUE(rb.position().is_finite());
  // Coming to rest at the usual height shows more than a finite position: the ball still fell, and
  // the ground box kept its old size and centre after both refused changes.
  EXPECT_NEAR(rb.position().y, 0.5f, 0.02f);
  // A placement that is not a number is not taken in either.
  rb.object().transform().set_position({kNaN, 1, 0});
  world.run_seconds(0.2);
  EXPECT_TRUE(cap.contains("not a finite number; physics keeps its last placement"));
  RaycastHit hit;
  // The scene must still answer queries while the transform holds a NaN. The ray runs straight
  // down the line x = 0, z = 0, where the ball and the ground kept their last placement.
  EXPECT_TRUE(physics.raycast({0, 5, 0}, {0, -1, 0}, &hit));
  EXPECT_TRUE(hit.point.is_finite());
}

TEST_F(Bodies, KinematicBodiesFollowCodeTakeNoForcesAndPushWhatTheyMoveInto) {
  Rigidbody& k = ball("Paddle", {0, 5, 0});
  k.set_is_kinematic(true);
  k.add_force({100, 0, 0}, ForceMode::impulse);
  world.run_seconds(1);
  EXPECT_EQ(k.position(), (Vec3{0, 5, 0})) << "no gravity, no forces";
  // Released (as the on-foot player is a second after getting out), it falls.
  k.set_is_kinematic(false);
  // Ten steps are 0.2 s, a fall of about 0.2, enough to get below 4.9.
  run_steps(10);
  EXPECT_LT(k.position().y, 4.9f);
  k.set_is_kinematic(true);
  k.object().transform().set_position({0, 5, 0});

  // Swept by move_position into a resting ball, it carries the ball along.
  Rigidbody& target = ball("Target", {1.2f, 5, 0});
  target.set_use_gravity(false);
  // Each pass moves the paddle 0.05 in a 0.02 s step, a speed of 2.5. The target position is
  // worked out from k.position(), so a step has to follow each call for the paddle to advance. It
  // ends near x = 1, and the ball, which began at 1.2, must have been pushed ahead of it.
  for (int i = 0; i < 20; ++i) {
    k.move_position(k.position() + Vec3{0.05f, 0, 0});
    run_steps(1);
  }
  EXPECT_GT(target.velocity().x, 1.0f);
  EXPECT_GT(target.position().x, 1.5f);
}

TEST_F(Bodies, TeleportsKeepVelocityAndDeactivationStopsTheBody) {
  Rigidbody& rb = ball("Ball", {0, 50, 0});
  rb.set_use_gravity(false);
  rb.set_velocity({3, 0, 0});
  run_steps(5);
  rb.object().transform().set_position({-20, 10, 5});
  run_steps(1);
  // One step at speed 3 adds 0.06 to the new place, giving -19.94. The jump itself must not turn
  // into velocity.
  EXPECT_NEAR(rb.position().x, -20 + 3 * 0.02f, 1e-4);
  EXPECT_NEAR(rb.position().z, 5, 1e-5);
  EXPECT_NEAR(rb.velocity().x, 3, 1e-4);
  rb.object().set_active(false);
  EXPECT_EQ(rb.velocity(), Vec3{});
  rb.object().set_active(true);
  run_steps(3);
  // The same -19.94 as before the deactivation. Had the old velocity come back, three more steps
  // would have added 0.18.
  EXPECT_NEAR(rb.position().x, -20 + 3 * 0.02f, 1e-4) << "it came back at rest";
}

// "Lands" is the control. "Layered" differs from it by its layer, "Ignored" only by the one
// collider pair, so each fall through the ground has a single cause.
TEST_F(Bodies, LayersAndIgnoredPairsLetBodiesPassThrough) {
  GameObject& g = ground();
  g.set_layer(10);
  Rigidbody& lands = ball("Lands", {-3, 2, 0});
  Rigidbody& layered = ball("Layered", {0, 2, 0}, 11);
  Rigidbody& ignored = ball("Ignored", {3, 2, 0});
  physics.ignore_layer_collision(10, 11);
  physics.ignore_collision(*g.get_component<BoxCollider>(), *ignored.object().get_component<SphereCollider>());
  // Asked with the colliders in the opposite order to the call above, since an ignored pair has no
  // direction.
  EXPECT_TRUE(physics.is_ignoring(*ignored.object().get_component<SphereCollider>(), *g.get_component<BoxCollider>()));
  world.run_seconds(1.5);
  EXPECT_NEAR(lands.position().y, 0.5f, 0.02f);
  EXPECT_LT(layered.position().y, -2);
  EXPECT_LT(ignored.position().y, -2);
}

TEST_F(Bodies, PartsOfOneBodyMoveTogetherAroundTheirCentreOfMass) {
  ground();
  GameObject& car = object("Car", {0, 3, 0});
  Rigidbody& rb = car.add_component<Rigidbody>();
  rb.set_mass(100);
  // Both boxes are made under the car and count towards its one body. Their volumes are 2 x 1 x 4
  // = 8 and 1, the weights in the centre below.
  box("Low", {0, 0, 0}, {2, 1, 4}, &car);
  box("Top", {0, 1, 0}, {1, 1, 1}, &car);
  // The volume-weighted centre: (8 x 0 + 1 x 1) / 9 above the object's origin.
  EXPECT_NEAR(rb.center_of_mass().y, 1.0f / 9, 1e-4);
  world.run_seconds(2);
  // The lower box is 1 high and centred on the car's origin, so the origin rests at 0.5 and the
  // upper box, 1 above it, at 1.5.
  EXPECT_NEAR(car.transform().position().y, 0.5f, 0.02f) << "rests on its lower part";
  EXPECT_NEAR(world.find("Car/Top")->transform().position().y, 1.5f, 0.02f);
  EXPECT_NEAR(angle_between(car.transform().rotation(), Quat{}), 0, 0.5f);
  rb.set_center_of_mass({0, -1, 0});
  EXPECT_EQ(rb.center_of_mass(), (Vec3{0, -1, 0}));
  // Subtracting 1 straight down holds only because the car is still upright, as the angle check
  // above makes sure.
  EXPECT_NEAR(rb.world_center_of_mass().y, car.transform().position().y - 1, 1e-4);
}

// A small pile of boxes and balls, dropped and knocked about.
std::vector<Vec3> pile_run() {
  // Uses a world of its own and not the fixture's, so both runs start from nothing. All the
  // placements, turns and masses below come from `i`, with no random input.
  World w(data_options());
  PhysicsWorld::install(w);
  GameObject& g = w.create_object("Ground");
  g.transform().set_position({0, -0.5f, 0});
  g.add_component<BoxCollider>().set_size({50, 1, 50});
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < 12; ++i) {
    GameObject& o = w.create_object("B" + std::to_string(i));
    o.transform().set_position({float(i % 3) * 0.7f - 0.7f, 1.0f + float(i) * 1.1f, float(i % 2) * 0.3f});
    o.transform().set_rotation(Quat::euler(float(i) * 17, float(i) * 31, 0));
    if (i % 2)
      o.add_component<SphereCollider>().set_radius(0.4f);
    else
      o.add_component<BoxCollider>().set_size({0.8f, 0.6f, 1.0f});
    Rigidbody& rb = o.add_component<Rigidbody>();
    rb.set_mass(1 + float(i) * 0.5f);
    bodies.push_back(&rb);
  }
  w.run_seconds(1);
  // Only the first body is pushed, and the others feel it through contacts. The last one starts at
  // y = 13.1 and falls at most about 4.9 in the first second, so the blast comes while the pile is
  // still dropping.
  bodies[0]->add_explosion_force(400, {0, 0, 0}, 8, 1, ForceMode::impulse);
  w.run_seconds(2);
  std::vector<Vec3> out;
  // The positions are copied out because the bodies go away with the world when this function
  // returns.
  for (Rigidbody* rb : bodies) out.push_back(rb->position());
  return out;
}

TEST_F(Bodies, TheSameRunTwiceGivesTheSamePositions) {
  auto a = pile_run();
  auto b = pile_run();
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    // Exact equality, with no tolerance: the smallest difference between the runs is a failure.
    // The finite check adds something, since two equal infinities would pass the comparison.
    EXPECT_EQ(a[i], b[i]) << i;
    EXPECT_TRUE(a[i].is_finite());
  }
}

}  // namespace
}  // namespace nr::test
