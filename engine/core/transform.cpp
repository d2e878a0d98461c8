// Transform: local placement and the world values derived from the parents.
#include "engine/core/transform.h"

#include "engine/core/game_object.h"

namespace nr {

// Stores placement relative to the parent and derives world values by recursing up the parent
// chain on each read, caching nothing. World setters convert through the parent's current
// placement and end in the local setters, which advance the shared epoch. For a root, local and
// world values are the same.
void Transform::set_local_position(Vec3 p) {
  local_position_ = p;
  touch();
}
void Transform::set_local_rotation(Quat q) {
  local_rotation_ = q.normalized();
  touch();
}
void Transform::set_local_scale(Vec3 s) {
  local_scale_ = s;
  touch();
}

Vec3 Transform::position() const {
  const GameObject* p = owner_.parent();
  if (!p) return local_position_;
  return p->transform().transform_point(local_position_);
}

Quat Transform::rotation() const {
  const GameObject* p = owner_.parent();
  if (!p) return local_rotation_;
  return p->transform().rotation() * local_rotation_;
}

Vec3 Transform::lossy_scale() const {
  const GameObject* p = owner_.parent();
  if (!p) return local_scale_;
  return scale(p->transform().lossy_scale(), local_scale_);
}

Vec3 Transform::transform_point(Vec3 local) const { return position() + rotation() * scale(lossy_scale(), local); }

// Undoes transform_point in reverse order: subtract the position, rotate back, then divide by the
// scale.
Vec3 Transform::inverse_transform_point(Vec3 world) const {
  Vec3 d = rotation().inverse() * (world - position());
  Vec3 s = lossy_scale();
  // An axis scaled to zero yields 0, since its original coordinate cannot be recovered.
  auto inv = [](float v) { return v != 0 ? 1.0f / v : 0.0f; };
  return {d.x * inv(s.x), d.y * inv(s.y), d.z * inv(s.z)};
}

void Transform::set_position(Vec3 p) {
  const GameObject* parent = owner_.parent();
  set_local_position(parent ? parent->transform().inverse_transform_point(p) : p);
}

void Transform::set_rotation(Quat q) {
  const GameObject* parent = owner_.parent();
  set_local_rotation(parent ? parent->transform().rotation().inverse() * q : q);
}

void Transform::set_position_and_rotation(Vec3 p, Quat q) {
  set_position(p);
  set_rotation(q);
}

void Transform::look_at(Vec3 target, Vec3 up) {
  Vec3 d = target - position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation is kept.
  if (d.length_squared() < 1e-12f) return;
  set_rotation(Quat::look_rotation(d, up));
}

}  // namespace nr
