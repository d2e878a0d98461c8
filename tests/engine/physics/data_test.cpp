// Scene data for colliders and bodies: what loads, and the precise error of each bad value;
// layer masks in fields; data/physics.json and its problems.
#include "engine/physics/layer_mask.h"
#include "engine/scene/scene_checker.h"
#include "physics_fixture.h"

namespace nr::test {

// A component with nothing but a LayerMask field, so that the tests below can load masks from
// scene data and read back the result.
class MaskHolder : public Component {
  NR_COMPONENT(MaskHolder, Component)
 public:
  LayerMask mask;
  // The name given here is the key under "fields" in the scene text, and it is also how error
  // messages name the field, as in "mask[1]".
  static void reflect(TypeBuilder<MaskHolder>& t) { t.field("mask", &MaskHolder::mask); }
};
NR_REGISTER_COMPONENT(MaskHolder)

namespace {

// Wraps one component's JSON in a scene with a single object. Its name, Thing, is what the
// expected messages and the lookups below rely on.
std::string scene(const std::string& component) {
  return R"({"objects": [{"name": "Thing", "components": [)" + component + "]}]}";
}

class Data : public PhysicsTest {};

TEST_F(Data, BadShapesAndBodiesAreLoadErrorsNamingTheField) {
  // `problem` is a part of the message; the first row spells out the whole form, with file,
  // object, component and field. Indexes count from 0, so mask[1] is the second entry. Among the
  // meshes, [0, 1] is not a multiple of three, [0, 1, 3] goes past vertices 0 to 2, and the points
  // (0,0,0), (1,0,0), (2,0,0) lie on one line and enclose no area.
  struct Case {
    const char* component;
    const char* problem;
  } cases[] = {
      {R"({"type": "BoxCollider", "fields": {"size": [1, 0, 1]}})",
       "test.json: Thing (BoxCollider) size: expected three sizes above 0, got [1,0,1]"},
      {R"({"type": "BoxCollider", "fields": {"size": [1, -2, 1]}})",
       "(BoxCollider) size: expected three sizes above 0"},
      {R"({"type": "BoxCollider", "fields": {"size": [1, "x", 1]}})",
       "(BoxCollider) size: expected [x, y, z] of finite"},
      {R"({"type": "BoxCollider", "fields": {"center": [1, 2]}})", "(BoxCollider) center: expected [x, y, z]"},
      {R"({"type": "SphereCollider", "fields": {"radius": 0}})",
       "(SphereCollider) radius: expected a number above 0, got 0"},
      {R"({"type": "SphereCollider", "fields": {"radius": -0.5}})",
       "(SphereCollider) radius: expected a number above 0"},
      {R"({"type": "CapsuleCollider", "fields": {"height": -1}})",
       "(CapsuleCollider) height: expected a number above 0"},
      {R"({"type": "CapsuleCollider", "fields": {"direction": 3}})", "(CapsuleCollider) direction: expected an axis"},
      {R"({"type": "CapsuleCollider", "fields": {"direction": "w"}})", "(CapsuleCollider) direction: expected \"x\""},
      {R"({"type": "MeshCollider", "fields": {"mesh": {"vertices": [], "triangles": []}}})",
       "(MeshCollider) mesh: the mesh has no triangles"},
      {R"({"type": "MeshCollider", "fields": {"mesh": {"vertices": [[0,0,0],[1,0,0],[0,0,1]], "triangles": [0, 1]}}})",
       "(MeshCollider) mesh: triangles: 2 indexes is not a whole number of triangles"},
      {R"({"type": "MeshCollider", "fields": {"mesh": {"vertices": [[0,0,0],[1,0,0],[0,0,1]], "triangles": [0, 1, 3]}}})",
       "(MeshCollider) mesh: triangles[2]: index 3 is past the 3 vertices"},
      {R"({"type": "MeshCollider", "fields": {"mesh": {"vertices": [[0,0,0],[1,0,0],[2,0,0]], "triangles": [0, 1, 2]}}})",
       "(MeshCollider) mesh: every triangle of the mesh has zero area"},
      {R"({"type": "MeshCollider", "fields": {"mesh": {"vertices": [[0,0,0]], "triangles": [-1, 0, 0]}}})",
       "(MeshCollider) mesh.triangles[0]: expected a vertex index"},
      {R"({"type": "MeshCollider", "fields": {"mesh": "Teapot"}})",
       "(MeshCollider) mesh: unknown primitive mesh \"Teapot\""},
      {R"({"type": "MeshCollider", "fields": {"mesh": {"vertices": [[0,0,0]]}}})",
       "(MeshCollider) mesh: a mesh needs both \"vertices\" and \"triangles\""},
      {R"({"type": "Rigidbody", "fields": {"mass": 0}})", "(Rigidbody) mass: expected a number above 0, got 0"},
      {R"({"type": "Rigidbody", "fields": {"mass": -5}})", "(Rigidbody) mass: expected a number above 0"},
      {R"({"type": "Rigidbody", "fields": {"drag": "lots"}})", "(Rigidbody) drag: expected a number"},
      {R"({"type": "MaskHolder", "fields": {"mask": [0, 40]}})", "(MaskHolder) mask[1]: expected a layer number 0..31"},
      {R"({"type": "MaskHolder", "fields": {"mask": ["Default", "Ghosts"]}})",
       "(MaskHolder) mask[1]: \".\" (layer mask): layers.json has no layer \"Ghosts\""},
      {R"({"type": "MaskHolder", "fields": {"mask": 1.5}})", "(MaskHolder) mask: expected a mask as a whole number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    auto problems = load(scene(c.component));
    // Exactly one problem: a bad value must not set off further errors. The message guards against
    // an empty list because it is also evaluated when nothing was reported, and problems[0] would
    // then be out of range.
    ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "" : problems[0]);
    EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
  }
  // Checked once after all the cases, since they share one world. Anything left behind by any of
  // them, even an object without its bad component, would show here.
  EXPECT_EQ(world.root_count(), 0u) << "a file with problems does not load";
  EXPECT_EQ(physics.collider_count(), 0u);
}

TEST_F(Data, SoundDataLoadsAndWorks) {
  auto problems = load(R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [
      {"type": "BoxCollider", "fields": {"size": [40, 1, 40], "friction": 0.8}}]},
    {"name": "Ramp", "layer": "Vehicle", "components": [{"type": "MeshCollider", "fields": {"mesh": "Plane"}}]},
    {"name": "Crate", "position": [0, 4, 0], "components": [
      {"type": "Rigidbody", "fields": {"mass": 20, "drag": 0.1, "constraints": 16}},
      {"type": "CapsuleCollider", "fields": {"radius": 0.3, "height": 1.5, "direction": "x", "center": [0, 0.1, 0]}}]},
    {"name": "Gate", "position": [0, 1, 5], "components": [
      {"type": "SphereCollider", "fields": {"is_trigger": true, "radius": 2}},
      {"type": "MaskHolder", "fields": {"mask": ["Vehicle", 13, "Default"]}}]},
    {"name": "Bits", "components": [{"type": "MaskHolder", "fields": {"mask": -1}}]}
  ]})");
  // Comparing with an empty list, and not just asking for empty(), makes a failure print the
  // problems themselves.
  ASSERT_EQ(problems, std::vector<std::string>{});
  // The box, mesh, capsule and sphere. The trigger counts as a collider as well, while only the
  // crate has a Rigidbody.
  EXPECT_EQ(physics.collider_count(), 4u);
  EXPECT_EQ(physics.body_count(), 1u);
  // The list mixes names and numbers: "Vehicle" is layer 10 and "Default" is layer 0, with 13
  // given directly.
  EXPECT_EQ(world.find("Gate")->get_component<MaskHolder>()->mask, LayerMask::of(10).with(13).with(0));
  // -1 has every bit set, so it stands for all 32 layers.
  EXPECT_EQ(world.find("Bits")->get_component<MaskHolder>()->mask, LayerMask::everything());
  Rigidbody* rb = world.find("Crate")->get_component<Rigidbody>();
  EXPECT_EQ(rb->mass(), 20);
  // The file gives the constraints as the plain number 16, which must come out as this enum value.
  EXPECT_EQ(rb->constraints(), RigidbodyConstraints::freeze_rotation_x);
  world.run_seconds(2);
  // The ground's top is at -0.5 + 0.5 = 0. Lying along x, the capsule has its axis one radius up,
  // at 0.3, and its centre is 0.1 above the object's origin, which leaves the origin at 0.2.
  EXPECT_NEAR(rb->position().y, 0.3f - 0.1f, 0.02f) << "the capsule lies on its side on the plane";
  RaycastHit hit;
  // The ground lies under this point too, so the mask is needed: it admits only layer 10, the
  // ramp's.
  ASSERT_TRUE(physics.raycast({3, 5, 3}, {0, -1, 0}, &hit, 10, LayerMask::of(10)));
  EXPECT_EQ(hit.object->name(), "Ramp");
}

TEST_F(Data, TheCheckerReportsAMeshColliderWithoutAMesh) {
  // Loading accepts a mesh collider with no mesh, as the mesh may be set later by code. The gap is
  // reported by check_data instead.
  auto problems = load(scene(R"({"type": "MeshCollider", "fields": {"convex": true}})"));
  ASSERT_TRUE(problems.empty());
  std::vector<std::string> found;
  world.find("Thing")->get_component<MeshCollider>()->check_data(found);
  EXPECT_EQ(found, std::vector<std::string>{"mesh: not set (a mesh collider needs triangles)"});
  EXPECT_EQ(physics.collider_count(), 0u) << "it stays out until it has triangles";
  // Setting the mesh is enough to bring the collider in; no reload or step comes between this and
  // the count.
  world.find("Thing")->get_component<MeshCollider>()->set_mesh(TriangleMesh::primitive("Cube"));
  EXPECT_EQ(physics.collider_count(), 1u);
}

TEST(PhysicsSettingsFile, TheMatrixAndGravityComeFromData) {
  World w(data_options("matrix"));
  PhysicsWorld& p = PhysicsWorld::install(w);
  EXPECT_FALSE(p.layers_collide(10, 11));
  // The same pair in reverse, because the matrix is symmetric. The next line shows that a layer
  // can also ignore itself, and the two after it that unlisted pairs still collide.
  EXPECT_FALSE(p.layers_collide(11, 10));
  EXPECT_FALSE(p.layers_collide(13, 13));
  EXPECT_TRUE(p.layers_collide(10, 13));
  EXPECT_TRUE(p.layers_collide(0, 0));
  EXPECT_EQ(p.gravity(), (Vec3{0, -20, 0}));
  EXPECT_TRUE(PhysicsWorld::check_settings(w).empty());
  // Compares addresses: a second install must return the existing service, or references such as
  // `p` would no longer mean the one in use.
  EXPECT_EQ(&PhysicsWorld::install(w), &p) << "installing twice keeps the one service";
}

TEST(PhysicsSettingsFile, EveryProblemIsListedAndTheRestApplies) {
  World w(data_options("bad"));
  // Runs before install, so the settings can be checked in a world that has no physics service
  // yet.
  auto problems = PhysicsWorld::check_settings(w);
  std::string dir = std::string(NR_TEST_DATA_DIR) + "/bad/physics.json: ";
  // The whole list is compared, so both the order and the full wording count. ignore[0] is absent
  // because it is the sound entry, the pair 10 and 11 tested below.
  EXPECT_EQ(problems, (std::vector<std::string>{
                          dir + "gravity: expected [x, y, z] of finite numbers",
                          dir + "ignore[1]: expected a pair of layers [a, b]",
                          dir + "ignore[2]: layers.json has no layer \"Ghosts\"",
                          dir + "ignore[3]: expected a layer number 0..31 or a layer name, got 40",
                          dir + "friction: unknown key (expected gravity, ignore, comment)",
                      }));
  PhysicsWorld& p = PhysicsWorld::install(w);
  EXPECT_FALSE(p.layers_collide(10, 11)) << "the sound entry still applies";
  // The refused gravity leaves the default in place, so one bad key does not spoil the others.
  EXPECT_EQ(p.gravity(), (Vec3{0, -9.81f, 0}));
  // No file at all: everything meets everything.
  World plain(data_options());
  EXPECT_TRUE(PhysicsWorld::check_settings(plain).empty());
}

}  // namespace
}  // namespace nr::test
