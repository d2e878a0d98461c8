// Queries against a small fixed world: what each returns, with masks and triggers in or out.
#include <cmath>
#include <limits>

#include "physics_fixture.h"

namespace nr::test {
namespace {

// Along +x at height 1: a helper box on layer 2 (x -8.5), a ball on layer 13 (surface x -6), a
// trigger zone (x -1), a wall (x 4.5). At z 3 a kinematic car of two boxes on layer 10, at z -3
// a vertical mesh at x 2, at z 6 a capsule on layer 11. The ground's top is at y 0.
class Queries : public PhysicsTest {
 protected:
  void SetUp() override {
    ground(40);
    box("Wall", {5, 2, 0}, {1, 4, 2});
    sphere("Ball", {-5, 1, 0}, 1, nullptr, 13);
    box("Zone", {0, 1, 0}, {2, 2, 2}).set_is_trigger(true);
    box("Helper", {-8, 1, 0}, {1, 1, 1}, nullptr, 2);
    GameObject& car = object("Car", {0, 1, 3}, nullptr, 10);
    car.add_component<Rigidbody>().set_is_kinematic(true);
    box("Rear", {-1, 0, 0}, {1, 1, 1}, &car, 10);
    box("Front", {1, 0, 0}, {1, 1, 1}, &car, 10);
    GameObject& ramp = object("Ramp", {2, 0, -3});
    ramp.add_component<MeshCollider>().set_mesh(
        TriangleMesh::from({{0, 0, -1}, {0, 0, 1}, {0, 2, -1}, {0, 2, 1}}, {0, 1, 2, 1, 3, 2}));
    GameObject& cap = object("Capsule", {0, 1, 6}, nullptr, 11);
    cap.add_component<CapsuleCollider>();
  }
};

struct RayCase {
  const char* what;
  Vec3 origin, direction;
  float max_distance;
  LayerMask mask;
  TriggerQuery triggers;
  const char* hit;  // object name, or null for no hit
  float distance;
  Vec3 normal;
};

TEST_F(Queries, RaysMeetWhatTheirMaskAndTriggerChoiceAllow) {
  const LayerMask all = LayerMask::everything();
  const LayerMask def = LayerMask::default_raycast();
  const auto inc = TriggerQuery::include, ign = TriggerQuery::ignore;
  const RayCase cases[] = {
      {"default mask skips layer 2", {-10, 1, 0}, {1, 0, 0}, 100, def, inc, "Ball", 4, {-1, 0, 0}},
      {"every layer meets the helper", {-10, 1, 0}, {1, 0, 0}, 100, all, inc, "Helper", 1.5f, {-1, 0, 0}},
      {"without layer 13 the trigger", {-10, 1, 0}, {1, 0, 0}, 100, def.without(13), inc, "Zone", 9, {-1, 0, 0}},
      {"triggers ignored: the wall", {-10, 1, 0}, {1, 0, 0}, 100, def.without(13), ign, "Wall", 14.5f, {-1, 0, 0}},
      {"too short", {-10, 1, 0}, {1, 0, 0}, 3, def, inc, nullptr, 0, {}},
      {"direction need not be unit", {-10, 1, 0}, {7, 0, 0}, 100, def, inc, "Ball", 4, {-1, 0, 0}},
      {"part of a body", {-10, 1, 3}, {1, 0, 0}, 100, def, inc, "Rear", 8.5f, {-1, 0, 0}},
      {"body masked out", {-10, 1, 3}, {1, 0, 0}, 100, def.without(10), inc, nullptr, 0, {}},
      {"mesh face", {-10, 1, -3}, {1, 0, 0}, 100, def, inc, "Ramp", 12, {-1, 0, 0}},
      {"capsule side", {-10, 1, 6}, {1, 0, 0}, 100, def, inc, "Capsule", 9.5f, {-1, 0, 0}},
      {"down on the ground", {0, 10, -8}, {0, -1, 0}, 100, def, inc, "Ground", 10, {0, 1, 0}},
      {"from inside the wall", {5, 2, 0}, {1, 0, 0}, 100, def, inc, nullptr, 0, {}},
      {"zero direction", {-10, 1, 0}, {0, 0, 0}, 100, def, inc, nullptr, 0, {}},
      {"negative distance", {-10, 1, 0}, {1, 0, 0}, -1, def, inc, nullptr, 0, {}},
      {"empty mask", {-10, 1, 0}, {1, 0, 0}, 100, LayerMask::nothing(), inc, nullptr, 0, {}},
  };
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    bool got = physics.raycast(c.origin, c.direction, &hit, c.max_distance, c.mask, c.triggers);
    ASSERT_EQ(got, c.hit != nullptr);
    if (!c.hit) continue;
    EXPECT_EQ(hit.object->name(), c.hit);
    EXPECT_NEAR(hit.distance, c.distance, 2e-3);
    EXPECT_NEAR(distance(hit.point, c.origin + c.direction.normalized() * c.distance), 0, 2e-3);
    EXPECT_NEAR(dot(hit.normal, c.normal), 1, 1e-3);
    EXPECT_EQ(&hit.collider->object(), hit.object.get());
    EXPECT_EQ(&hit.transform(), &hit.object->transform());
  }
}

TEST_F(Queries, AHitNamesTheBodyAndTheMeshTriangle) {
  RaycastHit hit;
  ASSERT_TRUE(physics.raycast({-10, 1, 3}, {1, 0, 0}, &hit));
  ASSERT_TRUE(hit.rigidbody);
  EXPECT_EQ(hit.rigidbody->object().name(), "Car");
  EXPECT_EQ(hit.collider->attached_rigidbody(), hit.rigidbody.get());
  EXPECT_EQ(hit.triangle_index, -1);
  // From the other side the front part is met first.
  ASSERT_TRUE(physics.raycast({10, 1, 3}, {-1, 0, 0}, &hit));
  EXPECT_EQ(hit.object->name(), "Front");

  ASSERT_TRUE(physics.raycast({-10, 1.5f, -3.5f}, {1, 0, 0}, &hit));
  EXPECT_EQ(hit.object->name(), "Ramp");
  EXPECT_FALSE(hit.rigidbody);
  EXPECT_TRUE(hit.triangle_index == 0 || hit.triangle_index == 1) << hit.triangle_index;
}

TEST_F(Queries, AllHitsComeOncePerColliderNearestFirst) {
  auto hits = physics.raycast_all({-10, 1, 0}, {1, 0, 0}, 100, LayerMask::everything());
  std::vector<std::string> names;
  for (auto& h : hits) names.push_back(h.object->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Helper", "Ball", "Zone", "Wall"}));
  for (size_t i = 1; i < hits.size(); ++i) EXPECT_LT(hits[i - 1].distance, hits[i].distance);

  // Both parts of the car, and nothing past the ray's end.
  hits = physics.raycast_all({-10, 1, 3}, {1, 0, 0}, 100);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].object->name(), "Rear");
  EXPECT_EQ(hits[1].object->name(), "Front");
  EXPECT_EQ(physics.raycast_all({-10, 1, 0}, {1, 0, 0}, 1).size(), 0u);

  std::vector<RaycastHit> reused;
  EXPECT_EQ(
      physics.raycast_all({-10, 1, 0}, {1, 0, 0}, reused, 100, LayerMask::default_raycast(), TriggerQuery::ignore), 2u);
  EXPECT_EQ(physics.raycast_all({-10, 1, 0}, {0, 0, 0}, reused), 0u);
}

TEST_F(Queries, LinecastsStopAtTheirEnd) {
  RaycastHit hit;
  EXPECT_TRUE(physics.linecast({-10, 1, 0}, {-7, 1, 0}, &hit, LayerMask::everything()));
  EXPECT_EQ(hit.object->name(), "Helper");
  EXPECT_FALSE(physics.linecast({-10, 1, 0}, {-9, 1, 0}, &hit, LayerMask::everything()));
  EXPECT_FALSE(physics.linecast({-10, 1, 0}, {-10, 1, 0}, &hit));
  EXPECT_TRUE(physics.linecast({0, 5, 0}, {0, -5, 0}, &hit, LayerMask::everything(), TriggerQuery::ignore));
  EXPECT_EQ(hit.object->name(), "Ground");
}

TEST_F(Queries, SphereCastsSweepAndSkipWhatTheyStartIn) {
  RaycastHit hit;
  // Passing 1.2 off the ball's centre line, a 0.5 sphere touches it after moving 4.1.
  ASSERT_TRUE(physics.sphere_cast({-10, 1, 1.2f}, 0.5f, {1, 0, 0}, &hit, 100));
  EXPECT_EQ(hit.object->name(), "Ball");
  EXPECT_NEAR(hit.distance, 4.1f, 5e-3);
  EXPECT_NEAR(distance(hit.point, {-5.6f, 1, 0.8f}), 0, 1e-2);
  EXPECT_NEAR(dot(hit.normal, Vec3{-0.6f, 0, 0.8f}), 1, 1e-2);
  // Starting inside the ball: the ball is not met, the zone beyond is.
  ASSERT_TRUE(physics.sphere_cast({-5.5f, 1, 0}, 0.5f, {1, 0, 0}, &hit, 100));
  EXPECT_EQ(hit.object->name(), "Zone");
  EXPECT_NEAR(hit.distance, 4.0f, 5e-3);
  ASSERT_TRUE(
      physics.sphere_cast({-5.5f, 1, 0}, 0.5f, {1, 0, 0}, &hit, 100, LayerMask::everything(), TriggerQuery::ignore));
  EXPECT_EQ(hit.object->name(), "Wall");
  // A body's part is named.
  ASSERT_TRUE(physics.sphere_cast({10, 1, 3}, 0.3f, {-1, 0, 0}, &hit, 100));
  EXPECT_EQ(hit.object->name(), "Front");
  EXPECT_FALSE(physics.sphere_cast({-10, 1, 0}, -1, {1, 0, 0}, &hit, 100));
  EXPECT_FALSE(physics.sphere_cast({-10, 1, 0}, std::numeric_limits<float>::quiet_NaN(), {1, 0, 0}, &hit, 100));
}

TEST_F(Queries, OverlapSpheresListCollidersOnceInJoiningOrder) {
  auto names = [](const std::vector<Ref<Collider>>& v) {
    std::vector<std::string> out;
    for (auto& c : v) out.push_back(c->object().name());
    return out;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(names(physics.overlap_sphere({0, 1, 0}, 0.5f)), V{"Zone"});
  EXPECT_EQ(names(physics.overlap_sphere({0, 1, 0}, 0.5f, LayerMask::everything(), TriggerQuery::ignore)), V{});
  EXPECT_EQ(names(physics.overlap_sphere({-5, 1, 0}, 2)), (V{"Ground", "Ball"}));
  EXPECT_EQ(names(physics.overlap_sphere({-5, 1, 0}, 2, LayerMask::of(13))), V{"Ball"});
  EXPECT_EQ(names(physics.overlap_sphere({0, 1, 3}, 3, LayerMask::of(10))), (V{"Rear", "Front"}));
  EXPECT_EQ(names(physics.overlap_sphere({0, 30, 0}, 1)), V{});
  EXPECT_EQ(names(physics.overlap_sphere({0, 1, 0}, -1)), V{});
}

TEST_F(Queries, ChangesByCodeAreSeenByTheNextQuery) {
  RaycastHit hit;
  GameObject* ball = world.find("Ball");
  // Moved, the ball is out of the way.
  ball->transform().set_position({-5, 1, 10});
  ASSERT_TRUE(physics.raycast({-10, 1, 0}, {1, 0, 0}, &hit));
  EXPECT_EQ(hit.object->name(), "Zone");
  // Deactivated, the zone is gone; activated again, it is back.
  world.find("Zone")->set_active(false);
  ASSERT_TRUE(physics.raycast({-10, 1, 0}, {1, 0, 0}, &hit));
  EXPECT_EQ(hit.object->name(), "Wall");
  world.find_path("Zone", true)->set_active(true);
  ASSERT_TRUE(physics.raycast({-10, 1, 0}, {1, 0, 0}, &hit));
  EXPECT_EQ(hit.object->name(), "Zone");
  // A disabled collider is out; a grown one is met sooner.
  world.find("Zone")->get_component<BoxCollider>()->set_enabled(false);
  world.find("Wall")->get_component<BoxCollider>()->set_size({3, 4, 2});
  ASSERT_TRUE(physics.raycast({-10, 1, 0}, {1, 0, 0}, &hit));
  EXPECT_NEAR(hit.distance, 13.5f, 2e-3);
  // Scaling the object scales the shape.
  world.find("Wall")->transform().set_local_scale({2, 1, 1});
  ASSERT_TRUE(physics.raycast({-10, 1, 0}, {1, 0, 0}, &hit));
  EXPECT_NEAR(hit.distance, 12, 2e-3);
  // Parented under the car, the wall moves with it and becomes part of its body.
  GameObject* wall = world.find("Wall");
  wall->set_parent(world.find("Car"), false);
  wall->transform().set_local_position({0, 0, 0});
  EXPECT_FALSE(physics.raycast({-10, 1, 0}, {1, 0, 0}, &hit));
  ASSERT_TRUE(physics.raycast({-10, 1, 3}, {1, 0, 0}, &hit));
  EXPECT_EQ(hit.object->name(), "Wall");
  EXPECT_NEAR(hit.distance, 7, 2e-3);
  ASSERT_TRUE(hit.rigidbody);
  EXPECT_EQ(hit.rigidbody->object().name(), "Car");
}

}  // namespace
}  // namespace nr::test
