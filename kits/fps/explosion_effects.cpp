// The blasts' flash, light, debris and scorch marks, pooled.
#include "kits/fps/explosion_effects.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/math/quat.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"
#include "engine/random/random.h"
#include "engine/render/light.h"
#include "engine/render/primitive_mesh.h"
#include "engine/time/time.h"

namespace nr {

// Plays blasts from a ring of reusable bursts. warm builds the objects inactive, Explode takes the
// next burst, stamps its birth time, places its parts and activates them, and update derives
// flash, light and scorch from the burst's age while moving the debris step by step. Parts are
// switched off as their times run out, never destroyed, so their active flags also serve as the
// record that the counting methods read.
NR_REGISTER_COMPONENT(ExplosionEffects)

namespace {
constexpr Color kFlash{1.0f, 0.62f, 0.2f, 1};
constexpr Color kDebris{0.16f, 0.14f, 0.12f, 1};
constexpr Color kScorch{0.03f, 0.03f, 0.03f, 0.85f};
constexpr float kGravity = 9.81f;
}  // namespace

GameObject& ExplosionEffects::make_piece(const char* name, PrimitiveShape shape, Color color) {
  // Top-level: a burst stays where it went off, however the character carrying this service moves.
  GameObject& g = world().create_object(name);
  auto& m = g.add_component<PrimitiveMesh>();
  m.shape = shape;
  m.color = color;
  g.set_active(false);
  return g;
}

void ExplosionEffects::warm() {
  // Reached from both start and Explode, so a blast that comes before start still finds a filled
  // pool.
  if (warmed_) return;
  warmed_ = true;
  // A negative pool_size counts as zero, since converting it straight to size_t would ask for a
  // huge vector.
  bursts_.resize(size_t(std::max(0, pool_size)));
  for (Burst& b : bursts_) {
    b.flash = &make_piece("ExplosionFlash", PrimitiveShape::sphere, kFlash);
    GameObject& light = world().create_object("ExplosionLight");
    auto& l = light.add_component<Light>();
    l.light_type = LightType::point;
    l.color = {1.0f, 0.7f, 0.35f, 1};
    // Read once when the pool is built, so changing light_range afterwards does not reach these
    // lights.
    l.range = light_range;
    light.set_active(false);
    b.light = &light;
    b.scorch = &make_piece("ScorchMark", PrimitiveShape::cylinder, kScorch);
    for (int i = 0; i < debris_count; ++i) b.debris.push_back({&make_piece("Debris", PrimitiveShape::box, kDebris), {}, {}});
  }
}

void ExplosionEffects::start() { warm(); }

void ExplosionEffects::Explode(Vec3 position) {
  if (!position.is_finite()) return;
  warm();
  // Counted before the empty-pool return, so the total includes blasts that had no burst to show
  // them.
  ++shown_;
  if (bursts_.empty()) return;
  // The modulo needs a non-empty pool, hence the return above. With four bursts, the fifth blast
  // takes the first one again, even if it is still showing.
  Burst& b = bursts_[next_ % bursts_.size()];
  next_ = (next_ + 1) % bursts_.size();
  b.born = time().time;
  // A fallback floor one metre below the blast. It must be set before place_scorch, which replaces
  // it when it finds fixed ground.
  b.floor = position.y - 1;
  if (GameObject* f = b.flash.get()) {
    f->transform().set_position(position);
    f->set_active(true);
  }
  if (GameObject* l = b.light.get()) {
    l->transform().set_position(position + Vec3{0, 0.5f, 0});
    l->set_active(true);
  }
  place_scorch(b, position);
  Random& r = world().random();
  for (Piece& p : b.debris) {
    GameObject* o = p.obj.get();
    if (!o) continue;
    // Up and out: a cone that leans outward, never down into the ground.
    const Vec3 dir = Vec3{r.range(-1.0f, 1.0f), r.range(0.4f, 1.2f), r.range(-1.0f, 1.0f)}.normalized();
    // With debris_speed 11, pieces leave at 4.95 to 11 metres a second.
    p.velocity = dir * (debris_speed * r.range(0.45f, 1.0f));
    p.spin = {r.range(-400.0f, 400.0f), r.range(-400.0f, 400.0f), r.range(-400.0f, 400.0f)};
    const float s = r.range(0.08f, 0.28f);
    if (auto* m = o->get_component<PrimitiveMesh>()) m->size = {s, s * 0.6f, s};
    o->transform().set_position(position + dir * 0.3f);
    o->set_active(true);
  }
}

void ExplosionEffects::place_scorch(Burst& b, Vec3 position) {
  GameObject* s = b.scorch.get();
  PhysicsWorld* physics = PhysicsWorld::of(world());
  if (!s) return;
  // Hides the mark of the burst's previous use first, so a blast with no fixed ground below does
  // not leave the old one showing.
  s->set_active(false);
  RaycastHit hit;
  // Only ground that does not move: a mark on a body would hang in the air once it flies.
  if (!physics || !physics->raycast(position + Vec3{0, 0.2f, 0}, Vec3{0, -1, 0}, &hit, scorch_reach + 0.2f,
                                    LayerMask::default_raycast(), TriggerQuery::ignore) ||
      hit.rigidbody)
    return;
  Vec3 n = hit.normal.normalized();
  if (n.length_squared() == 0) n = Vec3::up();
  Vec3 along = cross(Vec3::right(), n);
  // The cross product vanishes when the normal lies along the right axis, as on a wall facing that
  // way, so another axis then supplies the direction.
  if (along.length_squared() < 1e-6f) along = cross(Vec3::forward(), n);
  // The one centimetre lift keeps the mark from flickering against the surface it lies on.
  s->transform().set_position_and_rotation(hit.point + n * 0.01f, Quat::look_rotation(along.normalized(), n));
  if (auto* m = s->get_component<PrimitiveMesh>()) {
    m->size = {scorch_size, 0.01f, scorch_size};
    // Restores the full alpha that an earlier fade in update may have lowered.
    m->color = kScorch;
  }
  b.floor = hit.point.y;
  s->set_active(true);
}

void ExplosionEffects::update() {
  const double now = time().time;
  const float dt = time().delta_time;
  for (Burst& b : bursts_) {
    // A negative birth time marks a burst that has not been used yet.
    if (b.born < 0) continue;
    const float age = float(now - b.born);
    if (GameObject* f = b.flash.get(); f && f->active_self()) {
      // A flash_time of zero or less ends the flash at once instead of dividing by it.
      const float t = flash_time > 0 ? age / flash_time : 1.0f;
      if (t >= 1) {
        f->set_active(false);
      } else if (auto* m = f->get_component<PrimitiveMesh>()) {
        // Grows from 30 to 100 percent of flash_size: with 4, from 1.2 to 4 metres.
        const float size = flash_size * (0.3f + 0.7f * t);
        m->size = {size, size, size};
        m->color = {kFlash.r, kFlash.g * (1 - 0.5f * t), kFlash.b, 1 - t};
      }
    }
    if (GameObject* l = b.light.get(); l && l->active_self()) {
      const float t = light_time > 0 ? age / light_time : 1.0f;
      // The squared falloff dims quickly at first: halfway through light_time, an intensity of 10
      // is down to 2.5.
      if (t >= 1) l->set_active(false);
      else if (auto* light = l->get_component<Light>()) light->intensity = light_intensity * (1 - t) * (1 - t);
    }
    for (Piece& p : b.debris) {
      GameObject* o = p.obj.get();
      if (!o || !o->active_self()) continue;
      if (age >= debris_time) {
        o->set_active(false);
        continue;
      }
      Transform& tr = o->transform();
      Vec3 at = tr.position();
      // The velocity test lets a piece that starts at floor level still rise. A resting piece
      // stays active, and so counted, until debris_time.
      if (at.y <= b.floor + 0.05f && p.velocity.y <= 0) continue;  // come to rest on the ground
      p.velocity.y -= kGravity * dt;
      at = at + p.velocity * dt;
      at.y = std::max(at.y, b.floor + 0.05f);
      tr.set_position_and_rotation(at, tr.rotation() * Quat::euler(p.spin * dt));
    }
    if (GameObject* s = b.scorch.get(); s && s->active_self()) {
      // The fade takes one second past scorch_time: with 20, at age 20.25 the alpha is 0.85 *
      // 0.75, about 0.64.
      if (age >= scorch_time + 1) s->set_active(false);
      else if (age > scorch_time)
        if (auto* m = s->get_component<PrimitiveMesh>()) m->color.a = kScorch.a * (scorch_time + 1 - age);
    }
  }
}

// A burst with both flash and light showing counts once.
int ExplosionEffects::flashes_showing() const {
  int n = 0;
  for (const Burst& b : bursts_) {
    const GameObject* f = b.flash.get();
    const GameObject* l = b.light.get();
    if ((f && f->active_self()) || (l && l->active_self())) ++n;
  }
  return n;
}

int ExplosionEffects::debris_flying() const {
  int n = 0;
  for (const Burst& b : bursts_)
    for (const Piece& p : b.debris)
      if (const GameObject* o = p.obj.get(); o && o->active_self()) ++n;
  return n;
}

int ExplosionEffects::scorches_showing() const {
  int n = 0;
  for (const Burst& b : bursts_)
    if (const GameObject* s = b.scorch.get(); s && s->active_self()) ++n;
  return n;
}

}  // namespace nr
