// VehicleCamera: the smooth chase camera.
#include "kits/vehiclecam/vehicle_camera.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/math/quat.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace nr {

NR_REGISTER_COMPONENT(VehicleCamera)

namespace {

constexpr float kRadToDeg = 57.2957795f;

// The share of the remaining way covered in `dt` seconds when easing over `smooth_time`.
float ease(float dt, float smooth_time) {
  if (!(smooth_time > 0)) return 1.0f;
  if (!(dt > 0)) return 0.0f;
  return 1.0f - std::exp(-dt / smooth_time);
}

// Turns `from` towards `to` (degrees) the short way round by share `t`.
float ease_angle(float from, float to, float t) {
  float d = std::remainder(to - from, 360.0f);
  float r = from + d * t;
  return std::remainder(r, 360.0f);
}

// The heading of a direction on the ground plane, or false when it has none.
bool ground_heading(Vec3 v, float min_length, float& out) {
  Vec3 flat{v.x, 0, v.z};
  if (!(flat.length() > min_length)) return false;
  out = std::atan2(flat.x, flat.z) * kRadToDeg;
  return true;
}

}  // namespace

void VehicleCamera::set_target(GameObject* t) {
  if (t == target.get()) return;
  target = t;
  placed_ = false;
}

void VehicleCamera::on_enable() { placed_ = false; }

float VehicleCamera::wanted_heading(const GameObject& t, float fallback) const {
  float h = fallback;
  const float min_speed = smooth_follow.min_follow_speed > 0 ? smooth_follow.min_follow_speed : 0.0f;
  const Vec3 nose = t.transform().forward();
  // Only forward motion leads the camera: reversing keeps it behind the nose.
  const bool forward = velocity_.x * nose.x + velocity_.z * nose.z > 0;
  if (smooth_follow.follow_velocity && forward && ground_heading(velocity_, min_speed, h)) return h;
  if (ground_heading(nose, 1e-4f, h)) return h;
  return fallback;
}

float VehicleCamera::clear_length(const GameObject& t, Vec3 aim, Vec3 wanted) const {
  const Vec3 arm = wanted - aim;
  const float length = arm.length();
  const float radius = smooth_follow.wall_radius;
  PhysicsWorld* physics = PhysicsWorld::of(world());
  if (!physics || !(radius > 0) || !(length > 1e-4f)) return length;
  const Vec3 dir = arm / length;
  // The target's own body (a car's shell) is no wall: the cast goes on past it.
  const Rigidbody* own = t.get_component_in_parent<Rigidbody>();
  float travelled = 0;
  for (int pass = 0; pass < 4 && travelled < length; ++pass) {
    RaycastHit hit;
    if (!physics->sphere_cast(aim + dir * travelled, radius, dir, &hit, length - travelled, smooth_follow.wall_mask,
                              TriggerQuery::ignore))
      return length;
    if (own && hit.rigidbody.get() == own) {
      travelled += hit.distance + radius;
      continue;
    }
    return std::max(0.0f, travelled + hit.distance);
  }
  return std::min(travelled, length);
}

void VehicleCamera::late_update() {
  GameObject* t = target.get();
  if (!t) return;
  const float dt = time().delta_time;
  const Vec3 pos = t->transform().position();
  if (!pos.is_finite()) return;

  if (!placed_ || followed_ != t->id()) {
    followed_ = t->id();
    last_position_ = pos;
    velocity_ = {};
    yaw_ = wanted_heading(*t, yaw_);
    height_ = pos.y + smooth_follow.height;
    arm_ = -1;  // no arm yet: the camera takes the clear length at once
    placed_ = true;
  } else {
    if (dt > 0) {
      const Vec3 step = (pos - last_position_) / dt;
      if (step.is_finite()) velocity_ = lerp(velocity_, step, ease(dt, smooth_follow.velocity_smooth_time));
    }
    last_position_ = pos;
    yaw_ = ease_angle(yaw_, wanted_heading(*t, yaw_), ease(dt, smooth_follow.rotation_smooth_time));
    height_ += (pos.y + smooth_follow.height - height_) * ease(dt, smooth_follow.height_smooth_time);
  }

  const Quat heading = Quat::euler(0, yaw_, 0);
  Vec3 cam = pos - heading * Vec3::forward() * smooth_follow.distance;
  cam.y = height_;
  const Vec3 aim = pos + Vec3::up() * smooth_follow.look_height;
  const float clear = clear_length(*t, aim, cam);
  // In at once before a wall, out again eased, so the view never passes through it.
  if (arm_ < 0 || clear < arm_)
    arm_ = clear;
  else
    arm_ += (clear - arm_) * ease(dt, smooth_follow.wall_recover_time);
  const Vec3 out = cam - aim;
  const float full = out.length();
  if (full > 1e-4f) cam = aim + out * (arm_ / full);
  Transform& me = object().transform();
  const Vec3 look = aim - cam;
  me.set_position_and_rotation(cam, look.length_squared() > 1e-8f ? Quat::look_rotation(look) : heading);
}

}  // namespace nr
