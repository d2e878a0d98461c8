// Rigidbody: settings checked on the way in, forces gathered until the next physics step, and
// motion read from and written to the physics world.
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

namespace nr {

// Keeps a body's settings and pending forces on the component and passes them to the physics world
// once the body has joined it. physics_ decides where motion lives: while it is set, velocities
// are read from and written to the physics world; otherwise the fields here hold them. Setters
// check a value first, store it, then announce the change. Force calls all end in add_force or
// add_torque, which only add to sums and leave the motion itself alone.
NR_REGISTER_COMPONENT(Rigidbody)

void Rigidbody::reflect(TypeBuilder<Rigidbody>& t) {
  t.op("wake_up", &Rigidbody::wake_up);
  t.op("set_is_kinematic", &Rigidbody::set_is_kinematic);
  t.op("set_use_gravity", &Rigidbody::set_use_gravity);
}

// Covers a body destroyed while still joined, so the physics world is told before the object's
// memory goes.
Rigidbody::~Rigidbody() {
  if (physics_) physics_->leave(*this);
}

// Repairs out-of-range settings before join hands the body over. A NaN fails both comparisons in
// fix and so gets the fallback too.
void Rigidbody::on_enable() {
  auto fix = [&](float& v, float fallback, const char* name) {
    if (v >= 0 && v <= 1e6f) return;
    log::warn("{} (Rigidbody): {} {} is out of range; {} is used", object().path(), name, v, fallback);
    v = fallback;
  };
  fix(drag_, 0, "drag");
  fix(angular_drag_, 0.05f, "angular_drag");
  fix(max_angular_velocity_, 7, "max_angular_velocity");
  if (constraints_ & ~RigidbodyConstraints::freeze_all) {
    log::warn("{} (Rigidbody): constraints {} has bits that mean nothing; they are dropped", object().path(),
              constraints_);
    constraints_ &= RigidbodyConstraints::freeze_all;
  }
  PhysicsWorld* pw = PhysicsWorld::of(world());
  if (!pw) {
    static bool told = false;  // a set-up mistake of the program, not of data: once is enough
    if (!told) log::error("{} (Rigidbody): this world has no physics; bodies stay out of it", object().path());
    told = true;
    return;
  }
  pw->join(*this);
}

void Rigidbody::on_disable() {
  if (physics_) physics_->leave(*this);
}

// Returns true when the caller must drop the value. The warning is given once per name for each
// body, so a bad call repeated every frame is still refused but logs a single line.
bool Rigidbody::refuse(const char* what, bool ok) {
  if (ok) return false;
  if (std::find(warned_.begin(), warned_.end(), what) != warned_.end()) return true;
  warned_.push_back(what);
  log::warn("{} (Rigidbody): {} ignored: the value is not a finite number or out of range", object().path(), what);
  return true;
}

// Forces on a kinematic body, or on one with no rec_, are dropped at the call, not saved for
// later.
bool Rigidbody::takes_forces() const { return rec_ && !is_kinematic_; }

// The false asks for no rebuild; switching kinematic or moving the centre of mass passes true
// instead.
void Rigidbody::settings_changed() {
  if (physics_) physics_->body_settings_changed(*this, false);
}

// ---------------------------------------------------------------- settings

void Rigidbody::set_mass(float m) {
  if (refuse("mass", m > 0 && std::isfinite(m) && m <= 1e9f)) return;
  mass_.value = m;
  settings_changed();
}

void Rigidbody::set_drag(float d) {
  if (refuse("drag", d >= 0 && d <= 1e6f)) return;
  drag_ = d;
  settings_changed();
}

void Rigidbody::set_angular_drag(float d) {
  if (refuse("angular_drag", d >= 0 && d <= 1e6f)) return;
  angular_drag_ = d;
  settings_changed();
}

void Rigidbody::set_use_gravity(bool on) {
  use_gravity_ = on;
  settings_changed();
}

void Rigidbody::set_is_kinematic(bool on) {
  // An unchanged value must stop here, since going on would ask for a needless rebuild.
  if (on == is_kinematic_) return;
  is_kinematic_ = on;
  if (physics_) physics_->body_settings_changed(*this, true);
}

void Rigidbody::set_max_angular_velocity(float w) {
  if (refuse("max_angular_velocity", w >= 0 && w <= 1e6f)) return;
  max_angular_velocity_ = w;
}

uint32_t Rigidbody::constraints() const {
  return constraints_ | (freeze_rotation_ ? RigidbodyConstraints::freeze_rotation : 0u);
}

void Rigidbody::set_constraints(uint32_t bits) {
  constraints_ = bits & RigidbodyConstraints::freeze_all;
  // True only when every rotation bit is set; freezing a single axis leaves the flag off and lives
  // in constraints_ alone.
  freeze_rotation_ = (constraints_ & RigidbodyConstraints::freeze_rotation) == RigidbodyConstraints::freeze_rotation;
  settings_changed();
}

void Rigidbody::set_freeze_rotation(bool on) {
  freeze_rotation_ = on;
  // Without clearing these bits, constraints() would go on reporting rotation as frozen. Position
  // bits stay as they were.
  if (!on) constraints_ &= ~RigidbodyConstraints::freeze_rotation;
  settings_changed();
}

// ---------------------------------------------------------------- motion

Vec3 Rigidbody::velocity() const { return physics_ ? physics_->body_velocity(*this, false) : velocity_; }

void Rigidbody::set_velocity(Vec3 v) {
  if (refuse("velocity", v.is_finite())) return;
  if (physics_)
    physics_->set_body_velocity(*this, v, false);
  else
    velocity_ = v;
}

Vec3 Rigidbody::angular_velocity() const { return physics_ ? physics_->body_velocity(*this, true) : angular_velocity_; }

void Rigidbody::set_angular_velocity(Vec3 w) {
  if (refuse("angular_velocity", w.is_finite())) return;
  // Shortens the vector but keeps its axis: with a limit of 7, (0, 14, 0) is scaled by 0.5 to (0,
  // 7, 0). The limit is never negative, so l is above zero whenever the division runs.
  if (float l = w.length(); l > max_angular_velocity_) w = w * (max_angular_velocity_ / l);
  if (physics_)
    physics_->set_body_velocity(*this, w, true);
  else
    angular_velocity_ = w;
}

Vec3 Rigidbody::position() const { return object().transform().position(); }
Quat Rigidbody::rotation() const { return object().transform().rotation(); }

void Rigidbody::move_position(Vec3 p) {
  if (refuse("move_position", p.is_finite())) return;
  // The object is moved before sweep_body is called, so position() already gives the new place
  // when the physics world hears of it.
  object().transform().set_position(p);
  if (physics_) physics_->sweep_body(*this);
}

void Rigidbody::move_rotation(Quat q) {
  if (refuse("move_rotation", q.is_finite())) return;
  object().transform().set_rotation(q);
  if (physics_) physics_->sweep_body(*this);
}

Vec3 Rigidbody::center_of_mass() const {
  if (physics_) return physics_->body_center_of_mass(*this);
  // Outside the physics world only a centre set by code is known; otherwise the object's origin
  // stands in.
  return center_of_mass_set_ ? center_of_mass_ : Vec3{};
}

void Rigidbody::set_center_of_mass(Vec3 local) {
  if (refuse("center_of_mass", local.is_finite())) return;
  center_of_mass_ = local;
  center_of_mass_set_ = true;
  if (physics_) physics_->body_settings_changed(*this, true);
}

void Rigidbody::reset_center_of_mass() {
  center_of_mass_set_ = false;
  if (physics_) physics_->body_settings_changed(*this, true);
}

// Turns the local offset and adds the position; the object's scale plays no part in this sum.
Vec3 Rigidbody::world_center_of_mass() const { return position() + rotation() * center_of_mass(); }

// Adds the spin's share to the linear velocity: turning at (0, 2, 0), a point 3 along x from the
// centre of mass gains (0, 0, -6).
Vec3 Rigidbody::point_velocity(Vec3 p) const {
  return velocity() + cross(angular_velocity(), p - world_center_of_mass());
}

bool Rigidbody::is_sleeping() const { return physics_ && physics_->body_sleeping(*this); }

void Rigidbody::wake_up() {
  if (physics_) physics_->wake_body(*this);
}

// ---------------------------------------------------------------- forces

void Rigidbody::add_force(Vec3 f, ForceMode mode) {
  if (refuse("add_force", f.is_finite())) return;
  if (!takes_forces()) return;
  // The continuous modes are turned into one step's worth here: a force of 100 over a 0.02 s step
  // adds 2 to impulse_, the same as an impulse of 2. Modes that disregard mass go to
  // velocity_change_, so the two sums must stay apart.
  const float dt = time().fixed_delta_time;
  switch (mode) {
    case ForceMode::force:
      impulse_ += f * dt;
      break;
    case ForceMode::acceleration:
      velocity_change_ += f * dt;
      break;
    case ForceMode::impulse:
      impulse_ += f;
      break;
    case ForceMode::velocity_change:
      velocity_change_ += f;
      break;
  }
  has_pending_ = true;
}

void Rigidbody::add_relative_force(Vec3 f, ForceMode mode) {
  if (refuse("add_relative_force", f.is_finite())) return;
  // The rotation is read now, so turning the body before the next step does not redirect this
  // push.
  add_force(rotation() * f, mode);
}

void Rigidbody::add_torque(Vec3 t, ForceMode mode) {
  if (refuse("add_torque", t.is_finite())) return;
  if (!takes_forces()) return;
  const float dt = time().fixed_delta_time;
  switch (mode) {
    case ForceMode::force:
      angular_impulse_ += t * dt;
      break;
    case ForceMode::acceleration:
      angular_velocity_change_ += t * dt;
      break;
    case ForceMode::impulse:
      angular_impulse_ += t;
      break;
    case ForceMode::velocity_change:
      angular_velocity_change_ += t;
      break;
  }
  has_pending_ = true;
}

void Rigidbody::add_relative_torque(Vec3 t, ForceMode mode) {
  if (refuse("add_relative_torque", t.is_finite())) return;
  add_torque(rotation() * t, mode);
}

void Rigidbody::add_force_at_position(Vec3 f, Vec3 p, ForceMode mode) {
  if (refuse("add_force_at_position", f.is_finite() && p.is_finite())) return;
  if (!takes_forces()) return;
  add_force(f, mode);
  // The lever arm runs from the centre of mass, so a push straight through it adds no spin. A
  // force of (0, 0, 10) applied 2 along x gives a torque of (0, -20, 0).
  add_torque(cross(p - world_center_of_mass(), f), mode);
}

void Rigidbody::add_explosion_force(float force, Vec3 position, float radius, float upwards_modifier, ForceMode mode) {
  if (refuse("add_explosion_force", std::isfinite(force) && position.is_finite() && radius >= 0 &&
                                        std::isfinite(radius) && std::isfinite(upwards_modifier)))
    return;
  if (!takes_forces()) return;
  Vec3 com = world_center_of_mass();
  float dist = distance(com, position);
  // A radius of 0 means no limit and full strength at any distance.
  if (radius > 0 && dist > radius) return;
  // Fades linearly to 0 at the edge: radius 10 and distance 4 leave 0.6, so a force of 500 pushes
  // with 300.
  float falloff = radius > 0 ? 1 - dist / radius : 1;
  // Lowering the source tilts the push upwards; the falloff above still uses the true position.
  Vec3 from = position - Vec3{0, upwards_modifier, 0};
  Vec3 dir = (com - from).normalized();
  // With the centre of mass exactly on the lowered source there is no direction to push in, so up
  // is used.
  if (dir == Vec3{}) dir = Vec3::up();
  add_force(dir * (force * falloff), mode);
}

}  // namespace nr
