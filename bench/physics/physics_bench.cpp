// Physics queries and steps: the engine against raw Bullet on the same worlds.
//
//   Ray/Engine/N, Ray/Bullet/N          one closest-hit ray of 100 m among N static boxes
//   Overlap/Engine/N, Overlap/Bullet/N  one overlap sphere of radius 7 (a blast) among N boxes
//   Step/Engine, Step/Bullet            one physics step of a 600 x 600 town: 400 static boxes,
//                                       a two-part vehicle, 12 loose bodies, 20 trigger volumes
//   Step/EngineDriving                  the same with the vehicle driving on its wheels and a
//                                       kinematic body moved by code every step
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "kits/vehicle/vehicle_controller.h"

namespace {

using namespace nr;

// A fixed stream of numbers, so both sides get the same boxes and queries.
struct Numbers {
  // A linear congruential generator whose arithmetic wraps modulo 2^64, which is well defined for
  // unsigned integers. Every Numbers starts from the same seed unless the caller sets s.
  uint64_t s = 12345;
  float next() {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    // Takes the top 24 bits, which a float holds exactly, and divides by 2^24. The result is at
    // least 0 and stays below 1.
    return float((s >> 40) & 0xffffff) / float(0x1000000);
  }
  float in(float a, float b) { return a + (b - a) * next(); }
};

// The size is the full extent on each axis and the yaw is in degrees. Bullet wants half extents
// and radians, so add_static converts both.
struct Box {
  Vec3 pos, size;
  float yaw;
};

// Lays n boxes on the smallest square grid that holds them, centred on the origin. The area is
// fixed, so more boxes mean smaller and denser ones: 100 boxes give cells of 60 m, 400 give 30 m
// and 10,000 give 6 m.
std::vector<Box> town(int n, float area = 600) {
  Numbers r;
  std::vector<Box> out;
  int side = 1;
  while (side * side < n) ++side;
  float cell = area / float(side);
  for (int i = 0; i < n; ++i) {
    float x = (float(i % side) + 0.5f) * cell - area / 2, z = (float(i / side) + 0.5f) * cell - area / 2;
    // Braces evaluate their elements from left to right, so the draws come in a fixed order.
    // Moving them into plain function arguments would lose that guarantee.
    Vec3 size{r.in(0.3f, 0.8f) * cell, r.in(1, 12), r.in(0.3f, 0.8f) * cell};
    // The centre is half the height up, so every box stands on y = 0.
    out.push_back({{x, size.y / 2, z}, size, r.in(0, 90)});
  }
  return out;
}

struct Ray {
  Vec3 from, dir;
};

std::vector<Ray> rays(int n) {
  Numbers r;
  // A seed of its own keeps the rays from repeating the numbers that shaped the boxes.
  r.s = 999;
  std::vector<Ray> out;
  for (int i = 0; i < n; ++i) {
    float a = r.in(0, 6.2831853f);
    // The direction is a unit vector in the plane plus a small slope, so it is slightly longer
    // than 1. Ray_Bullet normalises it before scaling.
    out.push_back({{r.in(-290, 290), r.in(0.5f, 6), r.in(-290, 290)}, {std::cos(a), r.in(-0.1f, 0.05f), std::sin(a)}});
  }
  return out;
}

// ---------------------------------------------------------------- the engine's world

struct EngineWorld {
  // The world must stay declared before the reference, because members are initialised in this
  // order and the physics is installed on the finished world.
  World world;
  PhysicsWorld& physics;
  explicit EngineWorld(int boxes)
      : world(WorldOptions{.data_dir = {}, .clock = {}, .seed = 1}), physics(PhysicsWorld::install(world)) {
    for (const Box& b : town(boxes)) {
      GameObject& o = world.create_object("Box");
      o.transform().set_position(b.pos);
      o.transform().set_rotation(Quat::euler(0, b.yaw, 0));
      o.add_component<BoxCollider>().set_size(b.size);
    }
    // The ray and overlap benchmarks never step the world, so the placed transforms are passed to
    // the physics here, before the first query.
    physics.sync_transforms();
  }
};

// ---------------------------------------------------------------- the same on raw Bullet

struct RawWorld {
  // Each member is built from pointers to the ones above it, so the order of declaration matters.
  // The vectors come after the world and are therefore destroyed before it, which is why the
  // destructor takes their contents out of the world first.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<std::unique_ptr<btRigidBody>> bodies;

  explicit RawWorld(int boxes) {
    // Bullet then recomputes bounds during a step only for objects in an active state, not for
    // every object.
    world.setForceUpdateAllAabbs(false);
    for (const Box& b : town(boxes)) add_static(b.pos, b.size, b.yaw, false);
  }
  ~RawWorld() {
    for (auto& o : objects) world.removeCollisionObject(o.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
  btCollisionObject* add_static(Vec3 p, Vec3 size, float yaw, bool trigger) {
    auto s = std::make_unique<btBoxShape>(btVector3(size.x / 2, size.y / 2, size.z / 2));
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(s.get());
    btTransform t(btQuaternion(btVector3(0, 1, 0), yaw * 3.14159265f / 180), btVector3(p.x, p.y, p.z));
    o->setWorldTransform(t);
    // A trigger still gets overlap pairs and contacts, but the solver does not push anything away
    // from it.
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                         (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    // The mask leaves out the static group, so the boxes, the ground and the triggers form no
    // pairs among themselves. Ray and contact queries use the default group, which the mask keeps,
    // and still find them.
    world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    // The world holds raw pointers to the shape and the object. Growing the vectors moves only the
    // owning pointers, so those addresses stay valid.
    shapes.push_back(std::move(s));
    objects.push_back(std::move(o));
    return objects.back().get();
  }
  // Ownership of the shape stays with the caller, and one kept here would be a second owner. The
  // mass must be above zero, or Bullet treats the body as static.
  btRigidBody* add_body(btCollisionShape* s, Vec3 p, float mass) {
    btVector3 inertia;
    s->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, s, inertia);
    auto b = std::make_unique<btRigidBody>(info);
    // There is no motion state to supply a pose, so it is set directly. That comes before adding,
    // when Bullet computes the bounds for the broadphase.
    b->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
    world.addRigidBody(b.get());
    bodies.push_back(std::move(b));
    return bodies.back().get();
  }
};

struct Quiet {
  Quiet() { log::set_stderr(false); }
};
// Constructed during static initialisation, so the log is already quiet when the benchmarks of
// this file run.
const Quiet quiet;

// ---------------------------------------------------------------- rays

void Ray_Engine(benchmark::State& state) {
  EngineWorld w(int(state.range(0)));
  auto rs = rays(256);
  size_t i = 0, hits = 0;
  RaycastHit hit;
  for (auto _ : state) {
    // The mask cycles through the 256 rays without a division. It works only while the count is a
    // power of two and matches the mask.
    const Ray& r = rs[i++ & 255];
    hits += w.physics.raycast(r.from, r.dir, &hit, 100);
    benchmark::DoNotOptimize(hit.distance);
  }
  // Both sides cast the same rays at the same boxes, so their shares should nearly agree. A clear
  // difference means that they are not doing the same work.
  state.counters["hit_share"] = double(hits) / double(state.iterations());
}

void Ray_Bullet(benchmark::State& state) {
  RawWorld w(int(state.range(0)));
  auto rs = rays(256);
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    const Ray& r = rs[i++ & 255];
    Vec3 d = r.dir.normalized();
    // Bullet takes two end points and not a direction with a length, so the unit direction is
    // scaled to the 100 m that Ray_Engine passes.
    btVector3 from(r.from.x, r.from.y, r.from.z), to = from + btVector3(d.x, d.y, d.z) * 100;
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    // Selects the GJK convex cast for rays against convex shapes, in place of Bullet's default
    // subsimplex cast.
    cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    w.world.rayTest(from, to, cb);
    hits += cb.hasHit();
    benchmark::DoNotOptimize(cb.m_hitPointWorld);
  }
  state.counters["hit_share"] = double(hits) / double(state.iterations());
}

// ---------------------------------------------------------------- overlap spheres

struct RawOverlap : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* self = nullptr;
  // Points to the caller's list and must be set before the test, as the callback uses it
  // unchecked.
  std::vector<const btCollisionObject*>* found = nullptr;
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    // Bullet can also report points that are close but still apart, with a positive distance. Only
    // touching or overlapping pairs count.
    if (cp.getDistance() > 0) return 0;
    // The probe may arrive on either side of the pair, so the other object is picked by comparing
    // with self.
    const btCollisionObject* o = a->getCollisionObject() == self ? b->getCollisionObject() : a->getCollisionObject();
    // One object can report several contact points, so it is added only once. The linear search
    // suits the short lists a 7 m sphere gives.
    if (std::find(found->begin(), found->end(), o) == found->end()) found->push_back(o);
    return 0;
  }
};

void Overlap_Engine(benchmark::State& state) {
  EngineWorld w(int(state.range(0)));
  auto rs = rays(256);
  size_t i = 0, found = 0;
  // Kept outside the loop so that its storage can be reused from one query to the next.
  std::vector<Ref<Collider>> out;
  for (auto _ : state) {
    const Ray& r = rs[i++ & 255];
    found += w.physics.overlap_sphere(r.from, 7, out);
  }
  state.counters["found"] = double(found) / double(state.iterations());
}

void Overlap_Bullet(benchmark::State& state) {
  RawWorld w(int(state.range(0)));
  auto rs = rays(256);
  size_t i = 0, found = 0;
  std::vector<const btCollisionObject*> out;
  btSphereShape sphere(7);
  for (auto _ : state) {
    const Ray& r = rs[i++ & 255];
    // The probe is never added to the world, so it cannot turn up in the results of another query.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(r.from.x, r.from.y, r.from.z)));
    // Clearing keeps the capacity, so the list stops allocating once it has reached its largest
    // size.
    out.clear();
    RawOverlap cb;
    cb.self = &probe;
    cb.found = &out;
    w.world.contactTest(&probe, cb);
    found += out.size();
  }
  state.counters["found"] = double(found) / double(state.iterations());
}

// ---------------------------------------------------------------- a town's physics step

struct EngineTown : EngineWorld {
  VehicleController* car = nullptr;
  Rigidbody* mover = nullptr;
  EngineTown() : EngineWorld(400) {
    GameObject& g = world.create_object("Ground");
    // The slab is 1 m thick and centred at -0.5, so its top is at y = 0, where the town's boxes
    // stand.
    g.transform().set_position({0, -0.5f, 0});
    g.add_component<BoxCollider>().set_size({600, 1, 600});
    GameObject& c = world.create_object("Car");
    // With 400 boxes the cells are 30 m wide and the four nearest centres lie at 15 m on both
    // axes. A footprint is at most 24 m square, so the car starts in the open at any yaw.
    c.transform().set_position({1, 1.2f, 1});
    c.add_component<Rigidbody>().set_mass(1200);
    c.add_component<BoxCollider>().set_size({1.8f, 0.6f, 4});
    GameObject& cabin = world.create_object("Cabin", &c);
    cabin.transform().set_local_position({0, 0.55f, -0.3f});
    cabin.add_component<BoxCollider>().set_size({1.6f, 0.5f, 2});
    car = &c.add_component<VehicleController>();
    // Step_Bullet starts the same stream and draws in the same order, three numbers per crate and
    // then two per zone. Change both places together, or the two towns will differ.
    Numbers r;
    for (int i = 0; i < 12; ++i) {
      GameObject& o = world.create_object("Crate");
      o.transform().set_position({r.in(-20, 20), r.in(1, 4), r.in(-20, 20)});
      if (i % 2)
        o.add_component<SphereCollider>().set_radius(0.4f);
      else
        o.add_component<BoxCollider>().set_size({0.8f, 0.8f, 0.8f});
      o.add_component<Rigidbody>().set_mass(20);
    }
    for (int i = 0; i < 20; ++i) {
      GameObject& o = world.create_object("Zone");
      o.transform().set_position({r.in(-250, 250), 1, r.in(-250, 250)});
      auto& b = o.add_component<BoxCollider>();
      b.set_size({6, 3, 6});
      b.set_is_trigger(true);
    }
    GameObject& m = world.create_object("Mover");
    m.transform().set_position({30, 1, 30});
    m.add_component<SphereCollider>();
    mover = &m.add_component<Rigidbody>();
    mover->set_is_kinematic(true);
    world.run_seconds(1);  // everything settles; the car's wheels find the ground
  }
};

void Step_Engine(benchmark::State& state) {
  EngineTown t;
  // Calls the physics step directly, so the rest of a world frame is not in the time.
  for (auto _ : state) t.physics.fixed_step(t.world);
}

void Step_EngineDriving(benchmark::State& state) {
  EngineTown t;
  // The inputs are set once, before the timing, and nothing in the loop changes them.
  t.car->input.set_throttle(0.6f);
  t.car->input.set_steering(0.3f);
  float x = 30;
  for (auto _ : state) {
    x += 0.01f;
    t.mover->move_position({x, 1, 30});
    // The wheels are updated by hand and before the step, so that the step acts on what they have
    // just applied.
    t.car->fixed_update();
    t.physics.fixed_step(t.world);
  }
}

void Step_Bullet(benchmark::State& state) {
  RawWorld w(400);
  w.add_static({0, -0.5f, 0}, {600, 1, 600}, 0, false);
  Numbers r;
  auto car_shape = std::make_unique<btCompoundShape>();
  // Half extents of the same two boxes EngineTown gives its car, 1.8 x 0.6 x 4 and 1.6 x 0.5 x 2.
  auto low = std::make_unique<btBoxShape>(btVector3(0.9f, 0.3f, 2));
  auto top = std::make_unique<btBoxShape>(btVector3(0.8f, 0.25f, 1));
  car_shape->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.1f, 0)), low.get());
  // The upper box sits 0.65 - 0.1 = 0.55 above the lower one and 0.3 back, which matches the
  // cabin's local position in EngineTown.
  car_shape->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.65f, -0.3f)), top.get());
  // There are no wheels here. The underside starts at 0.5 + 0.1 - 0.3 = 0.3 m, and the body drops
  // onto its lower box while the town settles.
  w.add_body(car_shape.get(), {1, 0.5f, 1}, 1200);
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  for (int i = 0; i < 12; ++i) {
    if (i % 2)
      shapes.push_back(std::make_unique<btSphereShape>(0.4f));
    else
      shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.4f, 0.4f, 0.4f)));
    w.add_body(shapes.back().get(), {r.in(-20, 20), r.in(1, 4), r.in(-20, 20)}, 20);
  }
  for (int i = 0; i < 20; ++i) w.add_static({r.in(-250, 250), 1, r.in(-250, 250)}, {6, 3, 6}, 0, true);
  // Fifty steps of 0.02 s make the one second that EngineTown also runs before timing. With 0
  // substeps allowed, Bullet advances exactly one step of the given length per call and
  // accumulates no time.
  for (int i = 0; i < 50; ++i) w.world.stepSimulation(0.02f, 0, 0.02f);
  for (auto _ : state) w.world.stepSimulation(0.02f, 0, 0.02f);
}

}  // namespace

// The two sizes fill the same 600 m square, so the larger one tests density as well as count.
BENCHMARK(Ray_Engine)->Arg(100)->Arg(10000);
BENCHMARK(Ray_Bullet)->Arg(100)->Arg(10000);
BENCHMARK(Overlap_Engine)->Arg(100)->Arg(10000);
BENCHMARK(Overlap_Bullet)->Arg(100)->Arg(10000);
BENCHMARK(Step_Engine)->Unit(benchmark::kMicrosecond);
BENCHMARK(Step_EngineDriving)->Unit(benchmark::kMicrosecond);
BENCHMARK(Step_Bullet)->Unit(benchmark::kMicrosecond);
