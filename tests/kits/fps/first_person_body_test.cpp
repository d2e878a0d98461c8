// The walking first-person body: it lands and stays grounded, walks and runs at its speeds,
// jumps about its jump height, crouches and rises only where there is room, holds on a slope.
#include "kits/fps/first_person_body.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_loader.h"
#include "slab.h"

namespace nr::test {
namespace {

// Walks a physics-driven body over slabs and measures where it ends up, how fast it moves and what
// it reports about itself. Tests set input fields or call jump() and set_crouch(), and the effect
// shows only as the world runs. walker() adds the Rigidbody and the capsule before the
// FirstPersonBody, which needs both on its object. Most tests let the body settle on the ground
// for half a second first, so that landing does not mix with what they measure.
class Walking : public ::testing::Test {
 protected:
  Walking() : world(options()), physics(PhysicsWorld::install(world)) {}
  static WorldOptions options() {
    WorldOptions o;
    o.seed = 1;
    return o;
  }
  GameObject& slab(const std::string& name, Vec3 pos, Vec3 size, Quat rot = {}) {
    return test::slab(world, name, pos, size, rot);
  }
  FirstPersonBody& walker(Vec3 at) {
    GameObject& p = world.create_object("Player");
    p.set_layer(11);
    p.transform().set_position(at);
    p.add_component<Rigidbody>().set_mass(80);
    p.add_component<CapsuleCollider>();
    return p.add_component<FirstPersonBody>();
  }
  // Runs `seconds` and reports whether the body was grounded at every physics step.
  bool grounded_throughout(FirstPersonBody& w, double seconds, float* y_spread = nullptr) {
    bool all = true;
    float lo = 1e9f, hi = -1e9f;
    uint64_t last = physics.steps();
    double end = world.time().unscaled_time + seconds;
    while (world.time().unscaled_time < end) {
      world.step();
      // A world step may pass without a physics step. Those are skipped, so the flag and the
      // height are sampled once the physics has moved on.
      if (physics.steps() == last) continue;
      last = physics.steps();
      all = all && w.grounded;
      float y = w.object().transform().position().y;
      lo = std::min(lo, y);
      hi = std::max(hi, y);
    }
    if (y_spread) *y_spread = hi - lo;
    return all;
  }

  World world;
  PhysicsWorld& physics;
};

TEST_F(Walking, LandsAndStaysGrounded) {
  slab("Ground", {0, -0.5f, 0}, {100, 1, 100});
  // The capsule is 2 m tall with its middle at the object's position, so at y = 3 its feet are 2
  // above the ground; that is the fall expected in last_fall.
  FirstPersonBody& w = walker({0, 3, 0});
  world.run_seconds(0.2);
  EXPECT_FALSE(w.grounded);
  EXPECT_GT(w.fallingDistance, 0.1f);
  world.run_seconds(1.5);
  EXPECT_TRUE(w.grounded);
  EXPECT_NEAR(w.object().transform().position().y, 1, 0.03f) << "the capsule's middle, 2 m tall";
  EXPECT_NEAR(w.last_fall, 2, 0.1f);
  // The running distance goes back to zero on landing, while last_fall keeps the finished fall.
  EXPECT_EQ(w.fallingDistance, 0);
  float spread = 1;
  EXPECT_TRUE(grounded_throughout(w, 2, &spread));
  EXPECT_LT(spread, 0.005f);
  EXPECT_FALSE(w.moving);
  EXPECT_GT(dot(w.object().transform().up(), Vec3::up()), 0.9999f) << "kept upright";
}

TEST_F(Walking, WalksAndRunsAtTheirSpeedsInItsOwnHeading) {
  slab("Ground", {0, -0.5f, 0}, {200, 1, 200});
  FirstPersonBody& w = walker({0, 1, 0});
  w.object().transform().set_rotation(Quat::euler(0, 90, 0));  // facing +x
  world.run_seconds(0.5);
  Vec3 start = w.object().transform().position();
  w.inputY = 1;
  EXPECT_TRUE(grounded_throughout(w, 2));
  Vec3 walked = w.object().transform().position() - start;
  // 4 units per second for 2 s; the tolerance leaves room for getting up to speed.
  EXPECT_NEAR(walked.x, 4 * 2, 0.6f);
  EXPECT_NEAR(walked.z, 0, 0.05f);
  EXPECT_TRUE(w.moving);
  EXPECT_FALSE(w.sprintActive);
  w.run_input = true;
  world.run_seconds(0.5);
  EXPECT_TRUE(w.sprintActive);
  EXPECT_NEAR(w.body()->velocity().length(), 7, 0.1f);
  // run_input stays on, so the drop back to 4 shows that canRun overrides it.
  w.canRun = false;
  world.run_seconds(0.5);
  EXPECT_FALSE(w.sprintActive);
  EXPECT_NEAR(w.body()->velocity().length(), 4, 0.1f);
  w.inputY = 0;
  w.inputX = -1;  // strafe left: toward +z when facing +x
  w.run_input = false;
  world.run_seconds(0.5);
  EXPECT_GT(w.body()->velocity().z, 3.9f);
  w.inputX = 0;
  world.run_seconds(0.5);
  EXPECT_NEAR(w.body()->velocity().length(), 0, 0.01f);
}

TEST_F(Walking, JumpsAboutItsJumpHeightAndLandsAgain) {
  slab("Ground", {0, -0.5f, 0}, {100, 1, 100});
  FirstPersonBody& w = walker({0, 1, 0});
  world.run_seconds(0.5);
  float base = w.object().transform().position().y;
  w.jump();
  float top = base;
  bool left_ground = false;
  // 120 steps are 2 s, enough for the whole jump and the landing. The highest point is collected
  // on the way because the body is down again when the loop ends.
  for (int i = 0; i < 120; ++i) {
    world.step();
    top = std::max(top, w.object().transform().position().y);
    left_ground = left_ground || !w.grounded;
  }
  EXPECT_TRUE(left_ground);
  EXPECT_NEAR(top - base, 1.1f, 0.1f);
  EXPECT_TRUE(w.grounded);
  EXPECT_FALSE(w.jumping);
  EXPECT_NEAR(w.object().transform().position().y, base, 0.02f);
  // No jump from mid-air.
  w.object().transform().set_position({0, 10, 0});
  // The body falls a little first, so that it no longer counts as grounded when the jump is asked
  // for.
  world.run_seconds(0.1);
  w.jump();
  world.run_seconds(0.1);
  EXPECT_LT(w.body()->velocity().y, 0);
}

TEST_F(Walking, CrouchesAndRisesOnlyWhereThereIsRoom) {
  slab("Ground", {0, -0.5f, 0}, {100, 1, 100});
  slab("Roof", {0, 1.9f, 6}, {4, 0.2f, 4});  // underside at 1.8: room for 1.2 m, not 2
  FirstPersonBody& w = walker({0, 1, 0});
  world.run_seconds(0.5);
  w.set_crouch(true);
  world.run_seconds(0.5);
  EXPECT_TRUE(w.crouched);
  EXPECT_NEAR(w.height(), 1.2f, 1e-3);
  EXPECT_NEAR(w.capsule->height(), 1.2f, 1e-3);
  // The position stays at 1 while the capsule shrinks to 1.2, so its middle drops to 0.6 and it
  // gets shorter from the top.
  EXPECT_NEAR(w.object().transform().position().y, 1, 0.03f) << "the feet stay on the ground";
  w.inputY = 1;
  world.run_seconds(0.5);
  EXPECT_NEAR(w.body()->velocity().length(), 2, 0.05f) << "crouch speed";
  // 3 s of walking at 2 per second bring it to about z = 6, the middle of a roof that spans z from
  // 4 to 8.
  world.run_seconds(2.5);  // under the roof now
  w.inputY = 0;
  world.run_seconds(0.3);
  ASSERT_GT(w.object().transform().position().z, 5);
  // The wish to stand is kept while the roof blocks it. Nothing calls set_crouch again, and the
  // body rises by itself once it is out in the open.
  w.set_crouch(false);
  world.run_seconds(1);
  EXPECT_TRUE(w.crouched) << "no room to stand";
  w.inputY = 1;
  world.run_seconds(3);  // out the other side
  EXPECT_GT(w.object().transform().position().z, 8.5f);
  w.inputY = 0;
  world.run_seconds(0.5);
  EXPECT_FALSE(w.crouched);
  EXPECT_NEAR(w.height(), 2, 1e-3);
}

TEST_F(Walking, StandsStillOnASlopeAndWalksUpIt) {
  Quat tilt = Quat::euler(-20, 0, 0);  // rises toward +z
  // The centre is turned along with the slab, so the tilted top still passes through the origin
  // and the walker can be placed relative to it.
  slab("Hill", tilt * Vec3{0, -0.5f, 0}, {100, 1, 100}, tilt);
  FirstPersonBody& w = walker(tilt * Vec3{0, 1.1f, 0});
  world.run_seconds(1);
  Vec3 stood = w.object().transform().position();
  EXPECT_TRUE(grounded_throughout(w, 2));
  EXPECT_LT(distance(w.object().transform().position(), stood), 0.02f);
  w.inputY = 1;
  EXPECT_TRUE(grounded_throughout(w, 2));
  // 2 s at 4 per second is about 8 units, and 8 times the sine of 20 degrees is about 2.7 of
  // height.
  EXPECT_GT(w.object().transform().position().y, stood.y + 2);
}

TEST_F(Walking, AKinematicBodyIsLeftToTheCodePlacingIt) {
  slab("Ground", {0, -0.5f, 0}, {100, 1, 100});
  FirstPersonBody& w = walker({0, 1, 0});
  world.run_seconds(0.5);
  w.body()->set_is_kinematic(true);
  w.object().transform().set_position({5, 1, 5});
  // Input is held while the body is kinematic to show that it is ignored. It stays set, so walking
  // starts as soon as the body is dynamic again and brings z from 5 to about 9.
  w.inputY = 1;
  world.run_seconds(1);
  EXPECT_EQ(w.object().transform().position(), (Vec3{5, 1, 5}));
  w.body()->set_is_kinematic(false);
  world.run_seconds(1);
  EXPECT_GT(w.object().transform().position().z, 7);
}

TEST_F(Walking, SceneDataSetsItUpAndTheCheckerAsksForItsParts) {
  auto r = SceneLoader(world).load_text(R"({"objects": [
    {"name": "P", "components": [{"type": "Rigidbody"}, {"type": "CapsuleCollider", "fields": {"radius": 0.4}},
      {"type": "FirstPersonBody", "fields": {"walk_speed": 3, "jump_height": 0.8, "can_run": false}}]},
    {"name": "Q", "components": [{"type": "FirstPersonBody"}]}]})",
                                        "p.json");
  ASSERT_TRUE(r.ok()) << r.problems[0].to_string();
  std::vector<std::string> problems;
  // Loading succeeds although Q lacks its parts; it is check_data that reports them. It is called
  // while the load result still holds Q.
  r.roots[1]->get_component<FirstPersonBody>()->check_data(problems);
  EXPECT_EQ(problems, (std::vector<std::string>{"needs a Rigidbody on the same object",
                                                "needs a CapsuleCollider on the same object"}));
  // Q is dropped here, so only the complete object P enters the world.
  r.roots.pop_back();
  world.adopt(std::move(r.roots));
  auto* w = world.find("P")->get_component<FirstPersonBody>();
  EXPECT_FALSE(w->canRun);
  // The scene data sets none of these three. The walking body configures its own parts, since it
  // keeps itself upright and handles falling and stopping itself.
  EXPECT_TRUE(w->body()->freeze_rotation());
  EXPECT_FALSE(w->body()->use_gravity());
  EXPECT_EQ(w->capsule->friction(), 0);
}

}  // namespace
}  // namespace nr::test
