// The rocket: a rigid body that strikes what it meets.
#include "kits/fps/arrow_projectile.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/primitive_mesh.h"
#include "engine/time/time.h"
#include "kits/fps/damage_receiver.h"
#include "kits/fps/fps_player.h"
#include "kits/fps/object_pool.h"
#include "kits/fps/weapon_effects.h"

namespace nr {

NR_REGISTER_COMPONENT(ArrowProjectile)

void ArrowProjectile::reflect(TypeBuilder<ArrowProjectile>& t) {
  t.op("InitializeProjectile", &ArrowProjectile::InitializeProjectile);
}

void ArrowProjectile::InitializeProjectile() {
  launched_ = time().time;
  last_ = object().transform().position();
  flying_ = true;
  for (PrimitiveMesh* m : object().get_components_in_children<PrimitiveMesh>(true)) m->set_enabled(visibleDelay <= 0);
}

void ArrowProjectile::update() {
  if (!flying_) return;
  if (time().time >= launched_ + visibleDelay)
    for (PrimitiveMesh* m : object().get_components_in_children<PrimitiveMesh>(true))
      if (!m->enabled()) m->set_enabled(true);
}

void ArrowProjectile::fixed_update() {
  if (!flying_) return;
  const Vec3 now_at = object().transform().position();
  PhysicsWorld* physics = PhysicsWorld::of(world());
  const Vec3 step = now_at - last_;
  RaycastHit hit;
  // What it passed through since the last step (a fast body would tunnel through a thin wall).
  if (physics && step.length() > 1e-4f &&
      physics->raycast(last_, step.normalized(), &hit, step.length() + 0.3f, hitMask, TriggerQuery::ignore) &&
      hit.object && !hit.object->is_descendant_of(object()) && hit.object.get() != &object()) {
    finish(hit.object.get(), hit.point, hit.normal);
    return;
  }
  last_ = now_at;
  if (time().time > launched_ + maxFlightTime) finish(nullptr, now_at, Vec3::up());
}

void ArrowProjectile::finish(GameObject* struck, Vec3 point, Vec3 normal) {
  flying_ = false;
  ++strikes_;
  if (struck)
    if (DamageReceiver* r = DamageReceiver::any_on(*struck)) {
      Damage d;
      d.amount = damage + damageAddAmt;
      d.is_player = true;
      d.is_explosion = true;
      d.attacker_pos = point;
      r->ApplyDamage(d);
      if (auto* player = world().find_object_of_type<FPSPlayer>()) player->UpdateHitTime();
    }
  if (auto* fx = world().find_object_of_type<WeaponEffects>())
    fx->ImpactEffects(nullptr, point, false, false, normal);
  // A projectile carrying its own explosive stops where it is and leaves it to that explosive to
  // blast and to go back to the pool.
  if (DamageReceiver::on(object(), DamageKind::explosive)) {
    if (auto* rb = object().get_component<Rigidbody>()) {
      rb->set_velocity({});
      rb->set_angular_velocity({});
    }
    return;
  }
  if (auto* pool = world().find_object_of_type<ObjectPool>()) pool->RecyclePooledObj(objectPoolIndex, &object());
  else object().set_active(false);
}

}  // namespace nr
