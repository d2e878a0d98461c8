// VehicleCamera: the chase camera of the vehicles. It sits on the main camera and, after every
// frame's updates, trails its follow target: `distance` behind it on the ground plane, `height`
// above it, aimed `look_height` above it.
//
// Rules:
// - Heading. With follow_velocity on, the camera swings round behind the direction the target
//   moves in (its motion measured from frame to frame, so a kinematic or scripted move counts as
//   well as a physics one) once it moves faster than min_follow_speed; slower, and with
//   follow_velocity off, it goes behind the target's nose (its forward on the ground plane). A
//   target pointing straight up or down keeps the last heading. Motion against the nose
//   (reversing) never counts: a reversing car keeps the camera behind its nose, so the view
//   does not swing round to face the driver.
// - Walls. In a world with physics, a sphere of `wall_radius` is cast from the aim point to
//   where the camera would sit, against solid colliders of `wall_mask` (trigger volumes, and
//   the colliders of the target's own rigid body, are passed through); when it meets one, the
//   camera is pulled in along that line to where the sphere touched, at once, and goes back
//   out over `wall_recover_time` once the way is clear, so a wall never comes between the
//   camera and the car.
// - Smoothing. Swings and height changes ease in over their smooth times, in game time: a paused
//   game holds the camera still. The distance on the ground plane is always kept exactly.
// - A new target (set_target), the camera's activation, and snap() place the camera at once
//   on its next step; the target's motion is measured afresh from there.
// - No target, or a target that has been destroyed: the camera stays where it is.
// - Nothing on the per-frame path allocates.
#pragma once

#include "engine/core/component.h"
#include "engine/math/vec3.h"
#include "engine/reflect/ref_codec.h"
#include "engine/reflect/type_builder.h"
#include "kits/vehiclecam/smooth_follow_settings.h"

namespace nr {

// On the main camera of a scene with vehicles.
class VehicleCamera : public Component {
  NR_COMPONENT(VehicleCamera, Component)
 public:
  NR_FIELD(Ref<GameObject>, target, "the object followed (a vehicle, or one of its viewpoints); may be empty");
  NR_FIELD(SmoothFollowSettings, smooth_follow, "the trailing settings, including the velocity-following switch");

  GameObject* target_object() const { return target.get(); }
  void set_target(GameObject* t);
  bool follow_velocity() const { return smooth_follow.follow_velocity; }
  void set_follow_velocity(bool on) { smooth_follow.follow_velocity = on; }
  // Places the camera at once on its next step instead of easing in.
  void snap() { placed_ = false; }
  // The target's motion as the camera measures it (units per second, world axes).
  Vec3 measured_velocity() const { return velocity_; }
  // The heading the camera trails at, in degrees about the vertical axis (0 looks along +z).
  float heading() const { return yaw_; }
  // How far the camera sits from its aim point now, walls pulling it in.
  float arm_length() const { return arm_; }

  void on_enable() override;
  void late_update() override;

 private:
  // The heading the camera should be turning to, in degrees; `fallback` when none can be told.
  float wanted_heading(const GameObject& t, float fallback) const;
  // How far from `aim` towards `wanted` the camera may sit before a wall (the whole way: |wanted - aim|).
  float clear_length(const GameObject& t, Vec3 aim, Vec3 wanted) const;

  bool placed_ = false;   // the camera has been placed on the current target
  Id followed_{};         // the target the motion was measured on
  Vec3 last_position_{};
  Vec3 velocity_{};
  float yaw_ = 0;
  float height_ = 0;      // world height of the camera
  float arm_ = 0;         // from the aim point to the camera, pulled in before walls
};

}  // namespace nr
