// The soldier's shots: Fire through HitObject plus the weapon's per-frame phases, against the
// same rays cast on raw Bullet.
//
//   Shots/Rifle/0      one automatic rifle shot (2 rays: crosshair and shot) and one frame of
//                      the rifle's phases, with 32 shells out
//   Shots/Shotgun/0    one 8-pellet blast (16 rays) and one frame of the shotgun's phases
//   .../1              the same without the spent case (its pooled body joins the physics world)
//   Rays/Bullet/1, 8   the same number of rays from the same camera along the same spread, with
//                      the same mask, through btCollisionWorld over the range's boxes
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/preferences.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/ui_system.h"
#include "game/combat/weapon_behavior.h"
#include "game/core/pref_keys.h"
#include "kits/fps/ironsights.h"
#include "kits/fps/object_pool.h"
#include "kits/fps/player_weapons.h"

namespace {

using namespace nr;
using nr::game::WeaponBehavior;

constexpr const char* kWeapons = "Soldier/Body/FPSCamera/Shake/Weapons";

struct Range {
  std::unique_ptr<World> world;
  explicit Range(int slot) {
    log::set_stderr(false);
    WorldOptions o;
    o.seed = 5;
    world = std::make_unique<World>(std::move(o));
    PhysicsWorld::install(*world);
    auto& prefs = static_cast<Preferences&>(world->add_service(Preferences::open(":memory:")));
    prefs.set_float(game::keys::kSoundVolume, 1);
    world->add_service(std::make_unique<AudioSystem>(*world));
    UiSystem::of(*world);
    auto r = SceneLoader(*world).load_file(world->data_dir() + "/scenes/WeaponRange.json");
    world->adopt(std::move(r.roots));
    world->run_seconds(2.5);
    auto* inv = world->find_path(kWeapons, true)->get_component<PlayerWeapons>();
    inv->select_weapon(slot);
    world->run_seconds(1.0);
  }
  WeaponBehavior& weapon(const char* name) const {
    return *world->find_path(std::string(kWeapons) + "/" + name, true)->get_component<WeaponBehavior>();
  }
};

// The gates a held trigger passes on its beat, opened for every iteration.
void ready(WeaponBehavior& w) {
  w.bulletsLeft = w.bulletsPerClip;
  w.lastFireTime = w.nextFireTime = -1e9;
  w.shootStartTime = -10;
  w.semiState = false;
}

void shots(benchmark::State& state, int slot, const char* name) {
  Range range(slot);
  WeaponBehavior& w = range.weapon(name);
  if (state.range(0) == 1) w.spawnShell = false;
  World& world = *range.world;
  ObjectPool* pool = world.find_object_of_type<ObjectPool>();
  // 32 shells out.
  for (int i = 0; i < 32; ++i) pool->SpawnPooledObj(0, {0, -50, 0}, {});
  for (auto _ : state) {
    ready(w);
    world.guarded(&w, "bench", [&] {
      w.Fire();
      w.update();
      w.late_update();
    });
  }
  state.counters["shots"] = w.shots_fired();
}

void BM_ShotsRifle(benchmark::State& state) { shots(state, 0, "Rifle"); }
void BM_ShotsShotgun(benchmark::State& state) { shots(state, 2, "Shotgun"); }

// ---------------------------------------------------------------- raw Bullet

struct RawRange {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;

  // The range's boxes as Bullet objects, each in the group of its layer.
  explicit RawRange(World& from) {
    for (BoxCollider* b : from.find_objects_of_type<BoxCollider>()) {
      const Transform& t = b->object().transform();
      const Vec3 s = b->size() * 0.5f;
      const Vec3 sc = t.lossy_scale();
      auto shape = std::make_unique<btBoxShape>(btVector3(s.x * sc.x, s.y * sc.y, s.z * sc.z));
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(shape.get());
      const Quat q = t.rotation();
      const Vec3 c = t.transform_point(b->center());
      o->setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(c.x, c.y, c.z)));
      world.addCollisionObject(o.get(), int(1u << b->object().layer()), -1);
      shapes.push_back(std::move(shape));
      objects.push_back(std::move(o));
    }
    world.updateAabbs();
  }
  ~RawRange() {
    for (auto& o : objects) world.removeCollisionObject(o.get());
  }
  bool ray(Vec3 a, Vec3 dir, float length, uint32_t mask) {
    const btVector3 from(a.x, a.y, a.z), to = from + btVector3(dir.x, dir.y, dir.z) * length;
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    cb.m_collisionFilterMask = int(mask);
    cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    world.rayTest(from, to, cb);
    benchmark::DoNotOptimize(cb.m_hitPointWorld);
    return cb.hasHit();
  }
};

void BM_RaysBullet(benchmark::State& state) {
  const int pellets = int(state.range(0));
  Range range(pellets > 1 ? 2 : 0);
  WeaponBehavior& w = range.weapon(pellets > 1 ? "Shotgun" : "Rifle");
  RawRange raw(*range.world);
  const Transform& cam = range.world->find_path("Soldier/Body/FPSCamera", true)->transform();
  const Vec3 eye = cam.position();
  const Vec3 fwd = cam.forward();
  std::vector<Vec3> spread;
  for (int i = 0; i < 64; ++i) spread.push_back(w.SprayDirection());
  size_t i = 0;
  int hits = 0;
  for (auto _ : state) {
    for (int p = 0; p < pellets; ++p) {
      const Vec3 d = spread[i++ & 63];
      hits += raw.ray(eye, (fwd + d).normalized(), w.range, w.bulletMask.bits);  // the crosshair's target
      hits += raw.ray(eye, d.normalized(), w.range, w.bulletMask.bits);          // the shot
    }
  }
  state.counters["hit_share"] = double(hits) / double(state.iterations() * 2 * pellets);
}

}  // namespace

BENCHMARK(BM_ShotsRifle)->Name("Shots/Rifle")->Arg(0)->Arg(1);
BENCHMARK(BM_ShotsShotgun)->Name("Shots/Shotgun")->Arg(0)->Arg(1);
BENCHMARK(BM_RaysBullet)->Name("Rays/Bullet")->Arg(1)->Arg(8);
BENCHMARK_MAIN();
