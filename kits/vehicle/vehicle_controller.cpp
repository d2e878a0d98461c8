// VehicleController: per physics step, the pedals and steering become forces at each wheel.
#include "kits/vehicle/vehicle_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace nr {

template <>
struct EnumNames<DriveWheels> {
  static const std::vector<std::pair<const char*, DriveWheels>>* names() {
    // Static, so the returned pointer stays valid after the call.
    static const std::vector<std::pair<const char*, DriveWheels>> n{
        {"rear", DriveWheels::rear}, {"front", DriveWheels::front}, {"all", DriveWheels::all}};
    return &n;
  }
};

NR_REGISTER_COMPONENT(VehicleController)

void VehicleController::reflect(TypeBuilder<VehicleController>& t) {
  t.op("set_throttle", &VehicleController::set_throttle);
  t.op("set_brake", &VehicleController::set_brake);
  t.op("set_steering", &VehicleController::set_steering);
  t.op("set_hand_brake", &VehicleController::set_hand_brake);
  t.op("set_left", &VehicleController::set_left);
  t.op("set_right", &VehicleController::set_right);
}

namespace {
constexpr float kKmh = 3.6f;

// Tuning a designer can get wrong: out-of-range values are clamped with a warning naming them.
void keep_in(float& v, float lo, float hi, const char* name, const GameObject& o) {
  // A NaN fails both comparisons and so falls through to the correction.
  if (v >= lo && v <= hi) return;
  // A grip of 12 becomes 10, but NaN and either infinity become the lower bound, since clamp
  // cannot order a NaN.
  float fixed = std::isfinite(v) ? std::clamp(v, lo, hi) : lo;
  log::warn("{} (VehicleController): {} {} is out of range {}..{}; {} is used", o.path(), name, v, lo, hi, fixed);
  v = fixed;
}
}  // namespace

Rigidbody* VehicleController::body() const { return object().get_component<Rigidbody>(); }

// Corrects the tuning before anything uses it. The radius must stay above 0 because drive_wheel
// divides by it, and the default wheels are built last so that they take the corrected sizes.
void VehicleController::awake() {
  const GameObject& o = object();
  keep_in(wheel_base_, 0.1f, 50, "wheel_base", o);
  keep_in(track_, 0.1f, 20, "track", o);
  keep_in(wheel_height_, -10, 10, "wheel_height", o);
  keep_in(wheel_radius_, 0.05f, 5, "wheel_radius", o);
  keep_in(max_speed_kmh_, 0, 1000, "max_speed_kmh", o);
  keep_in(reverse_speed_kmh_, 0, 1000, "reverse_speed_kmh", o);
  keep_in(acceleration_, 0, 100, "acceleration", o);
  keep_in(brake_deceleration_, 0, 200, "brake_deceleration", o);
  keep_in(hand_brake_deceleration_, 0, 200, "hand_brake_deceleration", o);
  keep_in(max_steer_angle_, 0, 80, "max_steer_angle", o);
  keep_in(high_speed_steer_, 0, 1, "high_speed_steer", o);
  keep_in(steer_speed_, 0.1f, 100, "steer_speed", o);
  keep_in(suspension_length_, 0.01f, 5, "suspension_length", o);
  keep_in(suspension_frequency_, 0.2f, 10, "suspension_frequency", o);
  keep_in(suspension_damping_, 0, 2, "suspension_damping", o);
  keep_in(grip_, 0, 10, "grip", o);
  keep_in(hand_brake_grip_, 0, 10, "hand_brake_grip", o);
  for (VehicleWheel& w : wheels_) keep_in(w.radius, 0.05f, 5, "wheels radius", o);
  if (wheels_.empty()) make_wheels();
}

void VehicleController::make_wheels() {
  float x = track_ / 2, z = wheel_base_ / 2;
  // Testing for "not the other axle" makes "all" drive both axles.
  bool front_drive = drive_ != DriveWheels::rear, rear_drive = drive_ != DriveWheels::front;
  for (int i = 0; i < 4; ++i) {
    VehicleWheel w;
    bool front = i < 2;
    // Order is front left, front right, rear left, rear right. With the default sizes, wheel 1
    // sits at (0.8, -0.2, 1.3).
    w.position = {i % 2 ? x : -x, wheel_height_, front ? z : -z};
    w.radius = wheel_radius_;
    w.steer = front;
    w.drive = front ? front_drive : rear_drive;
    w.hand_brake = !front;
    wheels_.push_back(w);
  }
}

void VehicleController::start() {
  Rigidbody* rb = body();
  if (!rb) {
    log::error("{} (VehicleController): needs a Rigidbody on the same object; it will not drive", object().path());
    return;
  }
  // The offset is added to the body's current centre, so running this twice would shift it twice.
  rb->set_center_of_mass(rb->center_of_mass() + center_of_mass_offset_);
  hits_.reserve(8);
}

// The held flags are cleared along with the input; a stale right_ would otherwise cancel the next
// press of left.
void VehicleController::on_disable() {
  input.release();
  left_ = right_ = false;
  steer_ = 0;
}

void VehicleController::set_max_speed_kmh(float kmh) {
  // Written as a negated range test so that NaN is refused too. Unlike in awake, a bad value
  // leaves the old one in place.
  if (!(kmh >= 0 && kmh <= 1000)) {
    log::warn("{} (VehicleController): max_speed_kmh {} ignored: it must be 0..1000", object().path(), kmh);
    return;
  }
  max_speed_kmh_ = kmh;
}

// Both buttons are remembered, so letting go of one while the other is held steers to the held
// side instead of straight.
void VehicleController::set_left(bool held) {
  left_ = held;
  input.set_buttons(left_, right_);
}

void VehicleController::set_right(bool held) {
  right_ = held;
  input.set_buttons(left_, right_);
}

float VehicleController::forward_speed() const {
  Rigidbody* rb = body();
  return rb ? dot(rb->velocity(), object().transform().forward()) : 0;
}

float VehicleController::speed_kmh() const { return forward_speed() * kKmh; }

int VehicleController::grounded_wheels() const {
  int n = 0;
  for (const VehicleWheel& w : wheels_) n += w.grounded;
  return n;
}

// Works out steering and pedals once for the whole vehicle, then gives each wheel its part. The
// hand-brake wheels must be counted before the wheel loop, as drive_wheel divides by that count.
void VehicleController::fixed_update() {
  Rigidbody* rb = body();
  if (!rb || !rb->in_world() || rb->is_kinematic() || wheels_.empty()) return;
  const float dt = time().fixed_delta_time;
  if (!(dt > 0)) return;
  const float fs = forward_speed();

  // Steering eases toward the input; less lock the faster it goes.
  float target = std::isfinite(input.steering) ? std::clamp(input.steering, -1.0f, 1.0f) : 0.0f;
  // At steer_speed 4 and a 0.02 s step this is 0.08, so centre to full lock takes 13 steps.
  float step = steer_speed_ * dt;
  steer_ += std::clamp(target - steer_, -step, step);
  // At least 1 m/s, so a top speed of 0 does not divide by zero below.
  float top = std::max(max_speed_kmh_ / kKmh, 1.0f);
  // With 35 degrees of lock and 0.4 left at top speed, half of top speed gives 35 * 0.7 = 24.5
  // degrees.
  float lock = max_steer_angle_ * (1 + (high_speed_steer_ - 1) * std::clamp(std::fabs(fs) / top, 0.0f, 1.0f));
  steer_angle_ = steer_ * lock;

  // Pedals: gas while rolling back brakes, the brake once stopped reverses.
  float throttle = std::isfinite(input.throttle) ? std::clamp(input.throttle, 0.0f, 1.0f) : 0.0f;
  float brake = std::isfinite(input.brake) ? std::clamp(input.brake, 0.0f, 1.0f) : 0.0f;
  float drive = 0, braking = 0;
  if (throttle > 0) {
    if (fs < -0.5f)
      braking = throttle;
    else
      drive = throttle;
  }
  // Handled after the throttle, so with both pedals pressed near standstill the brake wins and
  // drive turns negative.
  if (brake > 0) {
    if (fs > 0.5f)
      braking = std::max(braking, brake);
    else
      drive = -brake;
  }
  if (drive > 0 && fs >= max_speed_kmh_ / kKmh) drive = 0;
  if (drive < 0 && -fs >= reverse_speed_kmh_ / kKmh) drive = 0;
  if (hold_when_stopped_ && throttle == 0 && brake == 0 && std::fabs(fs) < 0.5f) braking = 1;
  // Past the limit (downhill), the brakes keep it there.
  if (fs > max_speed_kmh_ / kKmh + 0.3f) braking = std::max(braking, 0.5f);

  int driven = 0;
  hand_brake_wheels_ = 0;
  for (const VehicleWheel& w : wheels_) {
    driven += w.drive;
    hand_brake_wheels_ += w.hand_brake;
  }
  const float mass = rb->mass();
  // The force is split among the driven wheels, so driving more of them does not add acceleration:
  // 1200 kg at 6 m/s² over two wheels is 3600 N each.
  float drive_force = driven ? mass * acceleration_ * drive / float(driven) : 0;
  float brake_force = mass * brake_deceleration_ * braking / float(wheels_.size());
  for (VehicleWheel& w : wheels_) {
    drive_wheel(w, *rb, dt, w.drive ? drive_force : 0, brake_force, int(wheels_.size()));
    // Must follow drive_wheel, which sets the compression and spin used here.
    place_visual(w, dt);
  }
}

void VehicleController::drive_wheel(VehicleWheel& w, Rigidbody& rb, float dt, float drive_force, float brake_force,
                                    int wheel_count) {
  Transform& t = object().transform();
  const Vec3 up = t.up();
  const Vec3 mount = t.transform_point(w.position);
  // The ray reaches the bottom of the wheel at full droop: 0.3 + 0.35 = 0.65 m from the mount.
  const float reach = suspension_length_ + w.radius;
  // Reset first, so each early return below leaves the wheel airborne.
  w.grounded = false;
  w.compression = 0;
  PhysicsWorld* pw = rb.physics();
  if (!pw) return;
  pw->raycast_all(mount, -up, hits_, reach, ground_mask_, TriggerQuery::ignore);
  const RaycastHit* ground = nullptr;
  // The vehicle's own colliders can lie on the ray and must not count as ground.
  for (const RaycastHit& h : hits_)
    if (h.rigidbody.get() != &rb) {
      ground = &h;
      break;
    }
  if (!ground) return;

  // The spring and its damper, tuned so the vehicle's share of mass on this wheel bounces at
  // the set frequency.
  const float share = rb.mass() / float(wheel_count);
  const float omega = 2 * 3.14159265f * suspension_frequency_;
  // Stiffness for a mass on a spring. A 300 kg share at 1.6 Hz gives about 30,300 N/m.
  const float k = share * omega * omega;
  const float c = 2 * suspension_damping_ * std::sqrt(k * share);
  w.grounded = true;
  w.compression = reach - ground->distance;
  w.contact = ground->point;
  float spring = k * w.compression - c * dot(rb.point_velocity(mount), up);
  // The spring never pulls the body down. The grip limits below are multiples of it, and a
  // negative value would swap the bounds passed to clamp.
  spring = std::max(spring, 0.0f);
  rb.add_force_at_position(up * spring, mount);

  // The tyre: directions on the ground's plane.
  const Vec3 n = ground->normal;
  Vec3 fwd = t.forward();
  if (w.steer) fwd = Quat::axis_angle(up, steer_angle_) * fwd;
  // Flattened onto the ground after steering, so the tyre pushes along a slope rather than into
  // it.
  fwd = (fwd - n * dot(fwd, n)).normalized();
  const Vec3 side = cross(n, fwd).normalized();
  const Vec3 v = rb.point_velocity(ground->point);
  // The across force aims to remove half of side_v per step, while the brakes may remove all of
  // along_v.
  const float side_v = dot(v, side), along_v = dot(v, fwd);
  const bool locked = input.hand_brake && w.hand_brake;
  // Grip grows with load: 3000 N on the spring at grip 1.2 allows 3600 N.
  const float limit = grip_ * spring;
  const float side_limit = (locked ? hand_brake_grip_ : grip_) * spring;
  // Gravity's pull along the ground, which a tyre at rest must hold against (slopes).
  const Vec3 g = pw->gravity();

  // Across: what stops the wheel sliding sideways this step, up to its grip.
  float across = std::clamp(-side_v * share / dt * 0.5f - share * dot(g, side), -side_limit, side_limit);
  // Along: the motor, the brakes (which stop it, and hold it against the slope, but never push
  // it the other way), a little rolling resistance.
  float brakes = brake_force + (locked ? rb.mass() * hand_brake_deceleration_ / float(hand_brake_wheels_) : 0);
  // The force that would stop the wheel's share of mass in this step and cancel the slope's pull,
  // capped by the brakes; with no braking the cap is 0.
  float hold = std::clamp(-along_v * share / dt - share * dot(g, fwd), -brakes, brakes);
  float along = std::clamp(drive_force + hold - along_v * share * 0.02f, -limit, limit);

  // Tyre forces act at the height of the centre of mass, so cornering does not roll it over.
  Vec3 com = rb.world_center_of_mass();
  // Only the height changes. The sideways and fore-and-aft offsets remain, so force at the front
  // wheels still turns the vehicle.
  Vec3 at = ground->point + up * dot(com - ground->point, up);
  rb.add_force_at_position(side * across + fwd * along, at);
  // Distance over radius gives radians, then degrees: 10 m/s for 0.02 s at radius 0.35 adds about
  // 33. An airborne wheel keeps its last angle.
  w.spin_degrees = std::fmod(w.spin_degrees + along_v * dt / w.radius * 57.29578f, 360.0f);
}

void VehicleController::place_visual(VehicleWheel& w, float) {
  GameObject* vis = w.visual.get();
  if (!vis) return;
  // The wheel's centre hangs at full travel in the air; a compression of 0.1 raises it to 0.2
  // below the mount.
  float drop = w.grounded ? suspension_length_ - w.compression : suspension_length_;
  Vec3 local = w.position - Vec3::up() * drop;
  if (vis->parent() == &object())
    vis->transform().set_local_position(local);
  else
    vis->transform().set_position(object().transform().transform_point(local));
  Quat turn = Quat::euler(w.spin_degrees, w.steer ? steer_angle_ : 0, 0);
  // Set in world space, so it holds whether or not the model is a child of the vehicle.
  vis->transform().set_rotation(object().transform().rotation() * turn);
}

void VehicleController::check_data(std::vector<std::string>& problems) const {
  if (!object().get_component<Rigidbody>()) problems.push_back("needs a Rigidbody on the same object");
}

}  // namespace nr
