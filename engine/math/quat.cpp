// Quaternion arithmetic and the Euler-angle conversions.
#include "engine/math/quat.h"

#include <algorithm>
#include <cmath>

namespace nr {

namespace {
// Builds rotations from an axis, Euler angles or a view direction, combines and applies them, and
// turns them back into angles. Angles are degrees at the interface and radians inside, with kDeg
// converting both ways. In a product a * b the right-hand rotation acts first. Applying, blending
// and measuring rotations assume unit quaternions.
constexpr float kDeg = 3.14159265358979f / 180.0f;
}

Quat Quat::axis_angle(Vec3 axis, float degrees) {
  Vec3 n = axis.normalized();
  float h = degrees * kDeg * 0.5f;
  float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::euler(float xd, float yd, float zd) {
  // Z first, then X, then Y: q = qy * qx * qz.
  return axis_angle(Vec3::up(), yd) * axis_angle(Vec3::right(), xd) * axis_angle(Vec3::forward(), zd);
}

Quat Quat::look_rotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.normalized();
  if (f.length_squared() < 1e-12f) return identity();
  Vec3 r = cross(up, f).normalized();
  if (r.length_squared() < 1e-12f) r = cross(Vec3{1, 0, 0}, f).normalized();
  Vec3 u = cross(f, r);
  // Rotation matrix with columns r, u, f to quaternion.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quat q;
  // Each branch first finds a component that is not small, with s four times its size, and divides
  // by s to get the rest; a tiny divisor would magnify rounding errors. For the identity matrix
  // the trace is 3, s is 4 and w is 1.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

Quat Quat::operator*(const Quat& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Rotates v with two cross products instead of building a matrix.
Vec3 Quat::operator*(Vec3 v) const {
  Vec3 u{x, y, z};
  Vec3 t = cross(u, v) * 2.0f;
  return v + t * w + cross(u, t);
}

Quat Quat::normalized() const {
  float l = std::sqrt(x * x + y * y + z * z + w * w);
  // Written as !(l > ...) so that a NaN length also ends up as identity.
  if (!(l > 1e-12f) || !std::isfinite(l)) return identity();
  return {x / l, y / l, z / l, w / l};
}

Vec3 Quat::to_euler() const {
  // Inverse of euler(): q = qy * qx * qz.
  float sinx = 2 * (w * x - y * z);
  // Rounding can push the sine just past 1, where asin would give NaN.
  sinx = std::clamp(sinx, -1.0f, 1.0f);
  float ex = std::asin(sinx);
  float ey = std::atan2(2 * (w * y + x * z), 1 - 2 * (x * x + y * y));
  float ez = std::atan2(2 * (w * z + x * y), 1 - 2 * (x * x + z * z));
  // Negative angles move up by a turn, so an x angle of -30 comes back as 330.
  auto wrap = [](float d) { return d < 0 ? d + 360.0f : d; };
  return {wrap(ex / kDeg), wrap(ey / kDeg), wrap(ez / kDeg)};
}

bool Quat::is_finite() const {
  return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w);
}

Quat slerp(const Quat& a, const Quat& b0, float t) {
  Quat b = b0;
  float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // q and -q are the same rotation; flipping b makes the blend take the shorter way.
  if (d < 0) {
    d = -d;
    b = {-b.x, -b.y, -b.z, -b.w};
  }
  // Close together, sin(th) nears zero and the division below would lose precision, so a straight
  // blend is used and normalized.
  if (d > 0.9995f) {
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .normalized();
  }
  float th = std::acos(d);
  float s = std::sin(th);
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float angle_between(const Quat& a, const Quat& b) {
  // The absolute value treats q and -q as equal, so the result lies between 0 and 180 degrees.
  float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  d = std::min(d, 1.0f);
  return 2.0f * std::acos(d) / kDeg;
}

}  // namespace nr
