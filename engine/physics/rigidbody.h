// Rigidbody: makes its object move under physics: gravity, forces, impulses and contacts. The
// colliders on its object and below it (down to another rigid body) make up its shape. A
// kinematic body is moved only by code (its transform, move_position) and pushes dynamic
// bodies without being pushed.
//
// Rules:
// - Forces wait for the next physics step. force is newtons over one step, acceleration ignores
//   the mass, impulse is newton-seconds, velocity_change ignores the mass; all at once.
// - add_explosion_force (the common engine's definition): from `position`, with `radius` > 0 a
//   body whose centre of mass lies farther than `radius` gets nothing and a nearer one gets
//   force x (1 - distance / radius); radius 0 gives the full force at any distance. The push
//   points from the explosion, moved down by `upwards_modifier` for the direction only, to the
//   centre of mass, so a positive modifier lifts. It acts at the centre of mass (no spin).
// - Velocities set by code take effect at once. A value that is not a finite number (a NaN
//   velocity, force, position) is refused with a warning naming the body; nothing changes.
// - A kinematic body and a body out of the physics world (inactive object, disabled) take no
//   forces. Deactivating the body's object stops it: it comes back at rest.
// - Moving the object's transform teleports the body (velocity kept).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/quat.h"
#include "engine/math/vec3.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/positive.h"
#include "engine/reflect/type_builder.h"

namespace nr {

namespace physics_detail {
struct BodyRec;
}

enum class ForceMode { force, acceleration, impulse, velocity_change };

struct RigidbodyConstraints {
  static constexpr uint32_t none = 0;
  static constexpr uint32_t freeze_position_x = 2, freeze_position_y = 4, freeze_position_z = 8;
  static constexpr uint32_t freeze_rotation_x = 16, freeze_rotation_y = 32, freeze_rotation_z = 64;
  static constexpr uint32_t freeze_position = 14, freeze_rotation = 112, freeze_all = 126;
};

class Rigidbody : public Component {
  NR_COMPONENT(Rigidbody, Component)
 public:
  // ---- settings
  float mass() const { return mass_.value; }
  void set_mass(float mass);
  float drag() const { return drag_; }
  void set_drag(float drag);
  float angular_drag() const { return angular_drag_; }
  void set_angular_drag(float drag);
  bool use_gravity() const { return use_gravity_; }
  void set_use_gravity(bool on);
  bool is_kinematic() const { return is_kinematic_; }
  void set_is_kinematic(bool on);
  float max_angular_velocity() const { return max_angular_velocity_; }
  void set_max_angular_velocity(float radians_per_second);
  uint32_t constraints() const;  // freeze_rotation included
  void set_constraints(uint32_t bits);
  bool freeze_rotation() const { return freeze_rotation_; }
  void set_freeze_rotation(bool on);

  // ---- motion
  Vec3 velocity() const;
  void set_velocity(Vec3 v);
  Vec3 angular_velocity() const;  // radians per second, world axes
  void set_angular_velocity(Vec3 w);
  Vec3 position() const;
  Quat rotation() const;
  // Moves the body (a kinematic one carries what it pushes along).
  void move_position(Vec3 p);
  void move_rotation(Quat q);
  // The centre of mass in the object's own axes (world units); by default the volume-weighted
  // centre of its colliders.
  Vec3 center_of_mass() const;
  void set_center_of_mass(Vec3 local);
  void reset_center_of_mass();
  Vec3 world_center_of_mass() const;
  // The velocity of a point fixed to the body, in world space.
  Vec3 point_velocity(Vec3 world_point) const;
  bool is_sleeping() const;
  void wake_up();

  // ---- forces (applied at the next physics step)
  void add_force(Vec3 force, ForceMode mode = ForceMode::force);
  void add_relative_force(Vec3 force, ForceMode mode = ForceMode::force);
  void add_torque(Vec3 torque, ForceMode mode = ForceMode::force);
  void add_relative_torque(Vec3 torque, ForceMode mode = ForceMode::force);
  void add_force_at_position(Vec3 force, Vec3 position, ForceMode mode = ForceMode::force);
  void add_explosion_force(float force, Vec3 position, float radius, float upwards_modifier = 0,
                           ForceMode mode = ForceMode::force);

  PhysicsWorld* physics() const { return physics_; }
  bool in_world() const { return rec_ != nullptr; }

  static void reflect(TypeBuilder<Rigidbody>& t);
  void on_enable() override;
  void on_disable() override;
  ~Rigidbody() override;

 private:
  friend class PhysicsWorld;
  friend struct PhysicsWorld::Impl;
  // Warns once per body and kind of call about a refused value.
  bool refuse(const char* what, bool finite);
  bool takes_forces() const;
  void settings_changed();

  physics_detail::BodyRec* rec_ = nullptr;
  PhysicsWorld* physics_ = nullptr;

  NR_FIELD_AS("mass", Positive<float>, mass_, "above 0"){1.0f};
  NR_FIELD_AS("drag", float, drag_, "0 (0 or more): slows the body's motion, per second") = 0;
  NR_FIELD_AS("angular_drag", float, angular_drag_, "0.05 (0 or more): slows its spin") = 0.05f;
  NR_FIELD_AS("use_gravity", bool, use_gravity_, "the world's gravity pulls it") = true;
  NR_FIELD_AS("is_kinematic", bool, is_kinematic_,
              "moved only by code; pushes dynamic bodies without being pushed") = false;
  NR_FIELD_AS("max_angular_velocity", float, max_angular_velocity_, "7 radians per second (0 or more)") = 7;
  NR_FIELD_AS("freeze_rotation", bool, freeze_rotation_, "true keeps it upright (the walking player)") = false;
  NR_FIELD_AS("constraints", uint32_t, constraints_,
              "the common engine's freeze bits, added up: 2, 4, 8 position x, y, z; 16, 32, 64 rotation x, y, z") = 0;

  // Motion kept while the body is not in the physics world.
  Vec3 velocity_{};
  Vec3 angular_velocity_{};
  // What code asked for since the last step: impulses and direct velocity changes.
  Vec3 impulse_{}, velocity_change_{}, angular_impulse_{}, angular_velocity_change_{};
  bool has_pending_ = false;
  Vec3 center_of_mass_{};
  bool center_of_mass_set_ = false;
  std::vector<const char*> warned_;  // the calls already warned about
};

}  // namespace nr
