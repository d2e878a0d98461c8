// Rotations as unit quaternions; Euler angles are degrees, applied Z, then X, then Y
// (the common engine's order), so designer data reads the way level editors show it.
#pragma once

#include "engine/math/vec3.h"

namespace nr {

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr bool operator==(const Quat&) const = default;

  static constexpr Quat identity() { return {}; }
  static Quat axis_angle(Vec3 axis, float degrees);
  static Quat euler(float x_deg, float y_deg, float z_deg);
  static Quat euler(Vec3 deg) { return euler(deg.x, deg.y, deg.z); }
  // Rotation whose forward (+Z) looks along `forward`, with `up` kept as close as possible.
  static Quat look_rotation(Vec3 forward, Vec3 up = Vec3::up());

  Quat operator*(const Quat& o) const;
  Vec3 operator*(Vec3 v) const;
  Quat inverse() const { return {-x, -y, -z, w}; }
  Quat normalized() const;
  Vec3 to_euler() const;
  bool is_finite() const;
};

Quat slerp(const Quat& a, const Quat& b, float t);
// Angle in degrees between two rotations.
float angle_between(const Quat& a, const Quat& b);

}  // namespace nr
