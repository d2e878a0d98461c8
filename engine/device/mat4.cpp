// Mat4: placements, views and projections.
#include "engine/device/mat4.h"

#include <cmath>

namespace nr {

// Builds the matrices that take a mesh from its own space to clip space, and applies them to
// points and directions. Vectors are columns, so the rightmost factor acts first: projection *
// view * placement. The builders start from the identity and overwrite the cells they need.
// Rotations must be unit quaternions, or the result is no pure rotation.
Mat4 Mat4::trs(Vec3 p, const Quat& q, Vec3 s) {
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  Mat4 r;
  r.at(0, 0) = (1 - 2 * (y * y + z * z)) * s.x;
  r.at(1, 0) = (2 * (x * y + z * w)) * s.x;
  r.at(2, 0) = (2 * (x * z - y * w)) * s.x;
  r.at(0, 1) = (2 * (x * y - z * w)) * s.y;
  r.at(1, 1) = (1 - 2 * (x * x + z * z)) * s.y;
  r.at(2, 1) = (2 * (y * z + x * w)) * s.y;
  r.at(0, 2) = (2 * (x * z + y * w)) * s.z;
  r.at(1, 2) = (2 * (y * z - x * w)) * s.z;
  r.at(2, 2) = (1 - 2 * (x * x + y * y)) * s.z;
  r.at(0, 3) = p.x;
  r.at(1, 3) = p.y;
  r.at(2, 3) = p.z;
  return r;
}

Mat4 Mat4::view(Vec3 p, const Quat& q) {
  // The inverse of a rigid placement: the transposed rotation, then the negated position.
  Mat4 rot = trs({}, q, {1, 1, 1});
  Mat4 v;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) v.at(r, c) = rot.at(c, r);
  // An unturned camera at (0, 0, -10) gets the last column (0, 0, 10).
  for (int r = 0; r < 3; ++r) v.at(r, 3) = -(v.at(r, 0) * p.x + v.at(r, 1) * p.y + v.at(r, 2) * p.z);
  return v;
}

Mat4 Mat4::perspective(float fov_degrees, float aspect, float near, float far) {
  const float f = 1.0f / std::tan(fov_degrees * 0.5f * 3.14159265358979f / 180.0f);
  Mat4 r;
  r.at(0, 0) = f / aspect;
  r.at(1, 1) = f;
  // With near 1 and far 3 this is 2 and the next cell -3: z = 1 gives -1, z = 3 gives (6 - 3) / 3
  // = 1.
  r.at(2, 2) = (far + near) / (far - near);
  r.at(2, 3) = -2 * far * near / (far - near);
  // Copies view z into w for the perspective divide.
  r.at(3, 2) = 1;
  r.at(3, 3) = 0;
  return r;
}

Mat4 Mat4::orthographic(float half_height, float aspect, float near, float far) {
  Mat4 r;
  r.at(0, 0) = 1 / (half_height * aspect);
  r.at(1, 1) = 1 / half_height;
  r.at(2, 2) = 2 / (far - near);
  r.at(2, 3) = -(far + near) / (far - near);
  return r;
}

Mat4 Mat4::screen(float width, float height) {
  Mat4 r;
  r.at(0, 0) = 2 / width;
  // Negative to turn y over: at height 600, pixel 0 maps to 1 and pixel 600 to -1.
  r.at(1, 1) = -2 / height;
  r.at(0, 3) = -1;
  r.at(1, 3) = 1;
  return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
      r.at(row, c) = s;
    }
  return r;
}

Vec3 Mat4::transform_point(Vec3 p) const {
  float v[4];
  for (int r = 0; r < 4; ++r) v[r] = at(r, 0) * p.x + at(r, 1) * p.y + at(r, 2) * p.z + at(r, 3);
  // Avoids dividing by zero for a point in the camera's plane.
  const float w = v[3] != 0 ? v[3] : 1.0f;
  return {v[0] / w, v[1] / w, v[2] / w};
}

// Leaves out the translation and keeps the scale, so the result may need normalising.
Vec3 Mat4::transform_direction(Vec3 d) const {
  return {at(0, 0) * d.x + at(0, 1) * d.y + at(0, 2) * d.z, at(1, 0) * d.x + at(1, 1) * d.y + at(1, 2) * d.z,
          at(2, 0) * d.x + at(2, 1) * d.y + at(2, 2) * d.z};
}

}  // namespace nr
