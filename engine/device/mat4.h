// Mat4: a 4x4 float matrix, column-major as GL reads it, for placing meshes and cameras. The
// scene's axes are x right, y up, z forward (the camera looks along +z), which is the same
// handedness as GL's normalised device coordinates, so projections need no mirror.
#pragma once

#include "engine/math/quat.h"
#include "engine/math/vec3.h"

namespace nr {

struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // m[column * 4 + row]

  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }

  static Mat4 identity() { return {}; }
  // Translation x rotation x scale: a placement as a transform stores it.
  static Mat4 trs(Vec3 position, const Quat& rotation, Vec3 scale);
  // The view of a camera placed at `position` turned by `rotation` (scale is ignored).
  static Mat4 view(Vec3 position, const Quat& rotation);
  // Vertical field of view in degrees; depth runs from -1 at `near` to 1 at `far`.
  static Mat4 perspective(float fov_degrees, float aspect, float near, float far);
  // `half_height` units above and below the centre.
  static Mat4 orthographic(float half_height, float aspect, float near, float far);
  // Pixels with the origin at the top-left, y down: the UI's screen space.
  static Mat4 screen(float width, float height);

  Mat4 operator*(const Mat4& o) const;
  // The point transformed, with the perspective divide.
  Vec3 transform_point(Vec3 p) const;
  Vec3 transform_direction(Vec3 d) const;
  Vec3 column(int c) const { return {m[c * 4], m[c * 4 + 1], m[c * 4 + 2]}; }
};

}  // namespace nr
