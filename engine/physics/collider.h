// Collider: the base of the shapes that take part in physics (BoxCollider, SphereCollider,
// CapsuleCollider, MeshCollider). A collider belongs to the nearest rigid body on its own object
// or above it (attached_rigidbody) and moves with it; without one it is static. A trigger
// collider (is_trigger) stops nothing: it reports colliders entering and leaving it (the rules
// are in physics_world.h).
//
// The component's "enabled" flag false takes the shape out of the physics world.
// Sizes are scaled by the object's world scale (its absolute value).
#pragma once

#include "engine/core/component.h"
#include "engine/math/vec3.h"
#include "engine/physics/physics_world.h"
#include "engine/reflect/type_builder.h"

namespace nr {

class Rigidbody;
class TriangleMesh;

namespace physics_detail {
struct ColliderRec;
}

class Collider : public Component {
  NR_COMPONENT(Collider, Component)
 public:
  // What the physics world builds for a collider, before the object's scale.
  struct Shape {
    enum class Kind { box, sphere, capsule, mesh };
    Kind kind = Kind::box;
    Vec3 size{1, 1, 1};   // box
    float radius = 0.5f;  // sphere, capsule
    float height = 2;     // capsule, end to end
    int axis = 1;         // capsule: 0 x, 1 y, 2 z
    const TriangleMesh* mesh = nullptr;
    bool convex = false;  // mesh: its convex hull
  };
  virtual Shape shape() const = 0;

  bool is_trigger() const { return is_trigger_; }
  void set_is_trigger(bool trigger);
  Vec3 center() const { return center_; }
  void set_center(Vec3 c);
  float friction() const { return friction_; }
  void set_friction(float f);
  float bounciness() const { return bounciness_; }
  void set_bounciness(float b);

  // The rigid body this collider moves with (on its object or the nearest above, active and
  // enabled), or null for a static collider.
  Rigidbody* attached_rigidbody() const;
  // The physics world it is part of, or null while it is out of it.
  PhysicsWorld* physics() const { return physics_; }
  // Whether it is part of the physics world now (enabled, on an active object, in a world with
  // physics).
  bool in_world() const { return rec_ != nullptr; }

  void on_enable() override;
  void on_disable() override;
  ~Collider() override;

 protected:
  // Subclasses call this when their shape changes, so the next step and query see it.
  void shape_changed();
  // Takes it out of the physics world until its shape is usable again.
  void leave_physics();

 private:
  friend class PhysicsWorld;
  friend struct PhysicsWorld::Impl;
  physics_detail::ColliderRec* rec_ = nullptr;
  PhysicsWorld* physics_ = nullptr;
  NR_FIELD_AS("is_trigger", bool, is_trigger_, "true: a trigger volume") = false;
  NR_FIELD_AS("center", Vec3, center_, "the shape's centre in the object's own axes, scaled with it"){};
  NR_FIELD_AS("friction", float, friction_, "0 or more (default 0.6); touching surfaces average theirs") = 0.6f;
  NR_FIELD_AS("bounciness", float, bounciness_, "0..1") = 0;
};

}  // namespace nr
