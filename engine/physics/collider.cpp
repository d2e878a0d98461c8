// Collider: joining and leaving the physics world, and the settings every shape shares.
#include "engine/physics/collider.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/physics/rigidbody.h"

namespace nr {

// Moves a collider in and out of the physics world as it is enabled, disabled, reshaped or
// destroyed, and guards the settings all shapes share. The world sets physics_ on joining and
// clears it on leaving, so non-null means there is something to leave or reshape. Changes of
// centre or trigger role go through shape_changed(); friction and bounciness are only stored, and
// contacts read them through the getters.
NR_REGISTER_COMPONENT(Collider)

Collider::~Collider() {
  // The world's record points back at this collider, so it has to go first. After a normal
  // on_disable() physics_ is already null.
  if (physics_) physics_->leave(*this);
}

void Collider::on_enable() {
  if (!(friction_ >= 0) || friction_ > 1000) {
    log::warn("{} ({}): friction {} is out of range 0..1000; 0.6 is used", object().path(), type_name(), friction_);
    friction_ = 0.6f;
  }
  if (!(bounciness_ >= 0 && bounciness_ <= 1)) {
    log::warn("{} ({}): bounciness {} is out of range 0..1; clamped", object().path(), type_name(), bounciness_);
    // 1.5 becomes 1 and -0.2 becomes 0, while NaN and both infinities become 0.
    bounciness_ = std::isfinite(bounciness_) ? std::fmin(std::fmax(bounciness_, 0.0f), 1.0f) : 0.0f;
  }
  PhysicsWorld* pw = PhysicsWorld::of(world());
  if (!pw) {
    static bool told = false;  // a set-up mistake of the program, not of data: once is enough
    if (!told) log::error("{} ({}): this world has no physics; colliders stay out of it", object().path(), type_name());
    told = true;
    return;
  }
  pw->join(*this);
}

void Collider::on_disable() {
  if (physics_) physics_->leave(*this);
}

void Collider::shape_changed() {
  // An enabled collider can still be outside the world: a mesh collider is turned away while its
  // mesh is empty, and joins here once it has one.
  if (physics_)
    physics_->reshape(*this);
  else if (is_active_and_enabled())
    if (PhysicsWorld* pw = PhysicsWorld::of(world())) pw->join(*this);
}

void Collider::leave_physics() {
  if (physics_) physics_->leave(*this);
}

void Collider::set_is_trigger(bool trigger) {
  if (trigger == is_trigger_) return;
  is_trigger_ = trigger;
  shape_changed();
}

void Collider::set_center(Vec3 c) {
  if (!c.is_finite()) {
    log::warn("{} ({}): center ignored: it must be finite numbers", object().path(), type_name());
    return;
  }
  center_ = c;
  shape_changed();
}

void Collider::set_friction(float f) {
  if (!(f >= 0) || f > 1000) {
    log::warn("{} ({}): friction {} ignored: it must be 0..1000", object().path(), type_name(), f);
    return;
  }
  friction_ = f;
}

void Collider::set_bounciness(float b) {
  if (!(b >= 0 && b <= 1)) {
    log::warn("{} ({}): bounciness {} ignored: it must be 0..1", object().path(), type_name(), b);
    return;
  }
  bounciness_ = b;
}

Rigidbody* Collider::attached_rigidbody() const {
  // Starts at the collider's own object, so the nearest body wins; a disabled one is passed over
  // and the search goes on above it.
  for (GameObject* o = &object(); o; o = o->parent())
    if (Rigidbody* rb = o->get_component<Rigidbody>(); rb && rb->is_active_and_enabled()) return rb;
  return nullptr;
}

}  // namespace nr
