// RaycastHit: what a ray, line or sphere cast met: the point and surface normal in world space,
// how far along the cast it lies, the triangle of a mesh collider, and the collider with its
// object, rigid body (empty for a static collider) and placement. The handles read empty once
// their targets are destroyed, so a hit may be kept across frames.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/vec3.h"

namespace nr {

class Collider;
class Rigidbody;

// Whether a query meets trigger volumes. Queries meet them unless told otherwise, as the
// common engine's do.
enum class TriggerQuery { include, ignore };

struct RaycastHit {
  Vec3 point{};
  Vec3 normal{};
  float distance = 0;       // from the cast's origin; for a sphere cast, how far the sphere moved
  int triangle_index = -1;  // the triangle of a mesh collider; -1 for other shapes
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;
  Ref<GameObject> object;  // the collider's object

  // The collider's placement; raises a scene error once the object is gone.
  Transform& transform() const { return object->transform(); }
};

}  // namespace nr
