// The impact-effects service: pooled tracers, impact puffs and bullet marks.
#include "kits/fps/weapon_effects.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/math/quat.h"
#include "engine/physics/collider.h"
#include "engine/physics/raycast_hit.h"
#include "engine/render/primitive_mesh.h"
#include "engine/time/time.h"
#include "kits/fps/explosion_effects.h"

namespace nr {

NR_REGISTER_COMPONENT(WeaponEffects)

namespace {
struct Look {
  Color color;
  float size;
};
// The size is a base value: update draws the puff from 0.4 to 1.3 times as large over its life.
Look look_of(WeaponEffects::Surface s) {
  switch (s) {
    case WeaponEffects::Surface::flesh: return {{0.55f, 0.05f, 0.05f, 1}, 0.25f};
    case WeaponEffects::Surface::metal: return {{1.0f, 0.85f, 0.45f, 1}, 0.12f};
    case WeaponEffects::Surface::wood: return {{0.55f, 0.4f, 0.25f, 1}, 0.2f};
    case WeaponEffects::Surface::water: return {{0.7f, 0.8f, 0.9f, 1}, 0.45f};
    default: return {{0.6f, 0.58f, 0.52f, 1}, 0.22f};
  }
}
}  // namespace

// The tags are read from the collider's own object, not its parents. No collider, or no matching
// tag, gives other.
WeaponEffects::Surface WeaponEffects::surface_of(const Collider* c) {
  if (!c) return Surface::other;
  const GameObject& o = c->object();
  if (o.compare_tag("Flesh")) return Surface::flesh;
  if (o.compare_tag("Metal")) return Surface::metal;
  if (o.compare_tag("Wood")) return Surface::wood;
  if (o.compare_tag("Water")) return Surface::water;
  return Surface::other;
}

// Pieces start inactive under the service's object, and stay unseen until a caller places and
// activates them.
GameObject* WeaponEffects::make_piece(const char* name, bool sphere) {
  GameObject& g = world().create_object(name, &object());
  auto& m = g.add_component<PrimitiveMesh>();
  m.shape = sphere ? PrimitiveShape::sphere : PrimitiveShape::box;
  g.set_active(false);
  return &g;
}

// Walks the pool as a ring, so the slot returned is the one handed out longest ago, even if its
// piece is still showing: with 16 puffs, index 15 is followed by 0. Null means the pool is empty,
// as with a pool size of 0. The pointer stays good because the pools do not grow after warm.
WeaponEffects::Puff* WeaponEffects::next_piece(std::vector<Puff>& pool, size_t& next, const char* name, bool sphere) {
  warm();
  if (pool.empty()) return nullptr;
  Puff& p = pool[next % pool.size()];
  next = (next + 1) % pool.size();
  // A mark is destroyed with the surface it sat on: the slot gets a new piece.
  if (!p.obj) p.obj = make_piece(name, sphere);
  return &p;
}

// Fills the pools once. It is called from start and again by the effect calls, so a shot fired
// before start still finds its pieces. With no tracer object the tracer pool stays empty.
void WeaponEffects::warm() {
  if (warmed_) return;
  warmed_ = true;
  if (GameObject* original = tracer.get())
    for (int i = 0; i < tracer_pool_size; ++i) {
      GameObject& copy = world().instantiate(*original, InstantiateOptions{.active = false});
      pool_.push_back({Ref<GameObject>(copy), {}, 0});
    }
  for (int i = 0; i < impact_pool_size; ++i) puffs_.push_back({make_piece("ImpactPuff", true), 0, 0.2f, {}});
  for (int i = 0; i < mark_pool_size; ++i) marks_pool_.push_back({make_piece("BulletMark", false), 0, 0.06f, {}});
}

void WeaponEffects::start() { warm(); }

void WeaponEffects::BulletTracers(Vec3 direction, Vec3 position, float tracerDist, float tracerDistSwim,
                                  bool isPlayer) {
  // Only the player's own shots can start under water; the town's water is shallow, so the
  // swimming distance is not used.
  (void)isPlayer;
  (void)tracerDistSwim;
  Vec3 dir = direction.normalized();
  // A zero direction has no heading to fly along, and a non-finite value would end up in the
  // transform; such a shot is not counted either.
  if (!dir.is_finite() || dir.length_squared() == 0 || !position.is_finite()) return;
  Vec3 start = position + dir * tracerDist;
  // Counted and recorded before the pool is looked at, so the counters and last start work even
  // with no tracer to show.
  ++shown_;
  last_start_ = start;
  last_dir_ = dir;
  warm();
  if (pool_.empty()) return;
  if (next_ >= pool_.size()) next_ = 0;
  Flight& f = pool_[next_];
  next_ = (next_ + 1) % pool_.size();
  GameObject* obj = f.obj.get();
  if (!obj) return;  // destroyed with its scene part; the slot stays dark
  obj->transform().set_position_and_rotation(start, Quat::look_rotation(dir));
  f.dir = dir;
  f.until = time().time + tracer_time;
  obj->set_active(true);
}

// Places the puff and stores its birth time, size and colour; update turns those into the mesh's
// look. A melee hit on flesh stores 0.25 * 0.5 = 0.125.
void WeaponEffects::ImpactEffects(Collider* hitcol, Vec3 hitPoint, bool NpcAttack, bool meleeAttack, Vec3 rayNormal) {
  (void)NpcAttack;
  if (!hitPoint.is_finite() || !rayNormal.is_finite()) return;
  ++impacts_;
  last_surface_ = surface_of(hitcol);
  Puff* taken = next_piece(puffs_, next_puff_, "ImpactPuff", true);
  if (!taken) return;
  Puff& p = *taken;
  GameObject* o = p.obj.get();
  const Look look = look_of(last_surface_);
  p.born = time().time;
  p.size = look.size * (meleeAttack ? 0.5f : 1.0f);
  p.color = look.color;
  // Lifted 0.05 off the surface along the normal, so the puff's centre is not buried in it.
  o->transform().set_position(hitPoint + rayNormal.normalized() * 0.05f);
  o->set_active(true);
}

// Moves the oldest mark onto the object that was hit, as its child, so it follows that object.
// This also means the mark dies with that object unless ReleaseMarks is called first.
void WeaponEffects::BulletMarks(const RaycastHit& hit, bool meleeAttack) {
  GameObject* on = hit.object.get();
  if (!on || !hit.point.is_finite() || !hit.normal.is_finite()) return;
  Vec3 n = hit.normal.normalized();
  if (n.length_squared() == 0) return;
  ++marks_;
  Puff* taken = next_piece(marks_pool_, next_mark_, "BulletMark", false);
  if (!taken) return;
  Puff& m = *taken;
  GameObject* o = m.obj.get();
  if (o->parent() != on) o->set_parent(on, true);
  // On floors and ceilings the normal is almost parallel to the up vector, which leaves the look
  // rotation undefined; forward is used there instead.
  const Vec3 up = std::abs(n.y) > 0.95f ? Vec3::forward() : Vec3::up();
  o->transform().set_position_and_rotation(hit.point + n * 0.004f, Quat::look_rotation(n, up));
  o->transform().set_local_scale({1, 1, 1});
  if (auto* mesh = o->get_component<PrimitiveMesh>()) {
    mesh->size = meleeAttack ? Vec3{0.012f, 0.18f, 0.004f} : Vec3{0.05f, 0.05f, 0.004f};
    // Also restores the alpha to 0.9, since a reused piece may have been faded by update.
    mesh->color = {0.05f, 0.05f, 0.05f, 0.9f};
  }
  m.born = time().time;
  o->set_active(true);
}

void WeaponEffects::ExplosionEffect(Vec3 position) {
  ExplosionEffects* e = get_component<ExplosionEffects>();
  if (!e) e = &object().add_component<ExplosionEffects>();
  e->Explode(position);
}

// Marks go back under the service's object, hidden, so they outlive the surface. Their slots keep
// their place in the ring and next_piece need not build new ones.
void WeaponEffects::ReleaseMarks(const GameObject& surface) {
  for (Puff& m : marks_pool_)
    if (GameObject* o = m.obj.get(); o && o->is_descendant_of(surface)) {
      o->set_parent(&object(), true);
      o->set_active(false);
    }
}

// Counts by the active flag, which update clears when a tracer's time is up; destroyed tracers are
// skipped.
int WeaponEffects::tracers_flying() const {
  int n = 0;
  for (const Flight& f : pool_)
    if (GameObject* o = f.obj.get(); o && o->active_self()) ++n;
  return n;
}

int WeaponEffects::impacts_showing() const {
  int n = 0;
  for (const Puff& p : puffs_)
    if (GameObject* o = p.obj.get(); o && o->active_self()) ++n;
  return n;
}

int WeaponEffects::marks_showing() const {
  int n = 0;
  for (const Puff& p : marks_pool_)
    if (GameObject* o = p.obj.get(); o && o->active_self()) ++n;
  return n;
}

void WeaponEffects::update() {
  const double now = time().time;
  const float dt = time().delta_time;
  for (Flight& f : pool_) {
    GameObject* o = f.obj.get();
    if (!o || !o->active_self()) continue;
    if (now >= f.until) {
      o->set_active(false);
      continue;
    }
    // At 250 m/s a 0.02 s frame moves the tracer 5 m, and its 0.15 s life covers about 37.5 m. It
    // is not stopped by what it meets.
    o->transform().translate(f.dir * (tracer_speed * dt));
  }
  for (Puff& p : puffs_) {
    GameObject* o = p.obj.get();
    if (!o || !o->active_self()) continue;
    // An impact_time of zero or less counts as already over, which avoids dividing by zero.
    const float t = impact_time > 0 ? float(now - p.born) / impact_time : 1.0f;
    if (t >= 1) {
      o->set_active(false);
      continue;
    }
    // The puff swells and thins out.
    if (auto* mesh = o->get_component<PrimitiveMesh>()) {
      // Grows linearly: a flesh puff of 0.25 starts at 0.1, is 0.2125 at half its life and nears
      // 0.325 as its alpha reaches 0.
      const float s = p.size * (0.4f + 0.9f * t);
      mesh->size = {s, s, s};
      mesh->color = {p.color.r, p.color.g, p.color.b, 1 - t};
    }
  }
  for (Puff& m : marks_pool_) {
    GameObject* o = m.obj.get();
    if (!o || !o->active_self()) continue;
    const float age = float(now - m.born);
    // The fade takes one second after mark_time. With 12, a mark keeps alpha 0.9 up to 12 s, has
    // 0.45 at 12.5 s and is hidden at 13 s.
    if (age >= mark_time + 1) {
      o->set_active(false);
    } else if (age > mark_time) {
      if (auto* mesh = o->get_component<PrimitiveMesh>()) mesh->color.a = 0.9f * (mark_time + 1 - age);
    }
  }
}

// Tracers and puffs are short-lived and rely on update to move and end them, so they are hidden
// here rather than left frozen in view. Marks are not touched.
void WeaponEffects::on_disable() {
  for (Flight& f : pool_)
    if (GameObject* o = f.obj.get()) o->set_active(false);
  for (Puff& p : puffs_)
    if (GameObject* o = p.obj.get()) o->set_active(false);
}

}  // namespace nr
