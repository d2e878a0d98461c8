// One detonation's victims: the overlap sphere, a line-of-sight ray per victim, the damage calls
// and the pushes of ExplosiveObject::blast_at (no effects, no sound), against the same overlap
// and rays on raw Bullet.
//
//   Blast/Explosive/N   a barrel's blast over N breakable crates with rigid bodies on a ring
//                       4 m around it (radius 7), every crate in sight
//   Blast/Bullet/N/0    a sphere contact test of radius 7 and one ray of 14 m to each object it
//                       found, over the same boxes in a btCollisionWorld
//   Blast/Bullet/N/1    the rays alone, one to each box
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "game/combat/explosive_object.h"
#include "kits/fps/breakable_object.h"

namespace {

using namespace nr;
using nr::game::ExplosiveObject;

constexpr float kRadius = 7;
constexpr float kRing = 4;
constexpr float kCrate = 0.7f;

Vec3 crate_at(int i, int n) {
  const float a = 2 * 3.14159265f * float(i) / float(n);
  return {kRing * std::cos(a), 0, kRing * std::sin(a)};
}

struct Yard {
  std::unique_ptr<World> world;
  ExplosiveObject* barrel = nullptr;
  explicit Yard(int crates) {
    log::set_stderr(false);
    world = std::make_unique<World>();
    PhysicsWorld::install(*world);
    for (int i = 0; i < crates; ++i) {
      GameObject& c = world->create_object("Crate" + std::to_string(i));
      c.transform().set_position(crate_at(i, crates));
      c.add_component<BoxCollider>().set_size({kCrate, kCrate, kCrate});
      auto& rb = c.add_component<Rigidbody>();
      rb.set_mass(10);
      rb.set_use_gravity(false);
      c.add_component<BreakableObject>().hitPoints = 1e30f;  // never breaks: every blast finds it
    }
    GameObject& b = world->create_object("Barrel");
    b.add_component<BoxCollider>().set_size({0.7f, 1.2f, 0.7f});
    barrel = &b.add_component<ExplosiveObject>();
    barrel->radius = kRadius;
    world->step();
  }
};

void BM_BlastExplosive(benchmark::State& state) {
  Yard yard(int(state.range(0)));
  for (auto _ : state) yard.barrel->blast_at({0, 0, 0});
  state.counters["victims"] = yard.barrel->last_victims();
}

// ---------------------------------------------------------------- raw Bullet

struct RawYard {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  btBoxShape crate{btVector3(kCrate / 2, kCrate / 2, kCrate / 2)};
  btBoxShape barrel_shape{btVector3(0.35f, 0.6f, 0.35f)};
  btSphereShape sphere{kRadius};
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  btCollisionObject probe;
  bool skip_overlap = false;

  explicit RawYard(int crates) {
    auto add = [&](btCollisionShape& shape, Vec3 at) {
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(&shape);
      o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
      world.addCollisionObject(o.get());
      objects.push_back(std::move(o));
    };
    for (int i = 0; i < crates; ++i) add(crate, crate_at(i, crates));
    add(barrel_shape, {0, 0, 0});
    // The barrel stands without a rigid body: a static object, as the engine keeps it.
    objects.back()->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform::getIdentity());
    world.updateAabbs();
  }
  ~RawYard() {
    for (auto& o : objects) world.removeCollisionObject(o.get());
  }

  struct Found : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe = nullptr;
    std::vector<const btCollisionObject*> hits;
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
      const btCollisionObject* o = a->getCollisionObject() == probe ? b->getCollisionObject() : a->getCollisionObject();
      for (const btCollisionObject* h : hits)
        if (h == o) return 0;
      hits.push_back(o);
      return 0;
    }
  };

  int blast() {
    Found found;
    found.probe = &probe;
    found.hits.reserve(objects.size());
    if (skip_overlap) {
      for (auto& o : objects) found.hits.push_back(o.get());
    } else {
      world.contactTest(&probe, found);
    }
    int seen = 0;
    const btVector3 from(0, 0, 0);
    for (const btCollisionObject* o : found.hits) {
      const btVector3 to_o = o->getWorldTransform().getOrigin() - from;
      if (to_o.length2() == 0) continue;
      const btVector3 to = from + to_o.normalized() * (2 * kRadius);
      btCollisionWorld::ClosestRayResultCallback cb(from, to);
      cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
      world.rayTest(from, to, cb);
      seen += cb.m_collisionObject == o;
    }
    return seen;
  }
};

void BM_BlastBullet(benchmark::State& state) {
  RawYard raw(int(state.range(0)));
  raw.skip_overlap = state.range(1) != 0;
  int seen = 0;
  for (auto _ : state) {
    seen = raw.blast();
    benchmark::DoNotOptimize(seen);
  }
  state.counters["victims"] = seen;
}

}  // namespace

BENCHMARK(BM_BlastExplosive)->Name("Blast/Explosive")->Arg(4)->Arg(16);
BENCHMARK(BM_BlastBullet)->Name("Blast/Bullet")->Args({4, 0})->Args({16, 0})->Args({4, 1})->Args({16, 1});
