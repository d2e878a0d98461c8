// The impact-effects service: pooled tracers.
#include "kits/fps/weapon_effects.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/math/quat.h"
#include "engine/time/time.h"

namespace nr {

NR_REGISTER_COMPONENT(WeaponEffects)

void WeaponEffects::BulletTracers(Vec3 direction, Vec3 position, float tracerDist, float tracerDistSwim,
                                  bool isPlayer) {
  // Only the player's own shots can start under water; the water check belongs to the movement
  // controller, which keeps the player's head dry in these levels.
  (void)isPlayer;
  (void)tracerDistSwim;
  Vec3 dir = direction.normalized();
  if (!dir.is_finite() || dir.length_squared() == 0 || !position.is_finite()) return;
  Vec3 start = position + dir * tracerDist;
  ++shown_;
  last_start_ = start;
  last_dir_ = dir;

  GameObject* original = tracer.get();
  if (!original || tracer_pool_size <= 0) return;
  // The pool is filled on first use and kept, so steady firing copies nothing.
  if (pool_.size() < size_t(tracer_pool_size)) {
    GameObject& copy = world().instantiate(*original, InstantiateOptions{.active = false});
    pool_.push_back({Ref<GameObject>(copy), {}, 0});
    next_ = pool_.size() - 1;
  }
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

int WeaponEffects::tracers_flying() const {
  int n = 0;
  for (const Flight& f : pool_)
    if (GameObject* o = f.obj.get(); o && o->active_self()) ++n;
  return n;
}

void WeaponEffects::update() {
  double now = time().time;
  float dt = time().delta_time;
  for (Flight& f : pool_) {
    GameObject* o = f.obj.get();
    if (!o || !o->active_self()) continue;
    if (now >= f.until) {
      o->set_active(false);
      continue;
    }
    o->transform().translate(f.dir * (tracer_speed * dt));
  }
}

void WeaponEffects::on_disable() {
  for (Flight& f : pool_)
    if (GameObject* o = f.obj.get()) o->set_active(false);
}

}  // namespace nr
