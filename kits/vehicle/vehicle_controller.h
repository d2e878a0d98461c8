// VehicleController: a drivable vehicle on ray-cast wheels: each wheel is a spring that pushes
// the body up from the ground the wheel's ray meets, with tyre grip across the wheel and the
// motor and brakes along it. It sits next to a Rigidbody (the vehicle's mass) and the body's
// colliders; the wheels themselves have no colliders. `input` is set by the controls each frame.
//
// Scene data:
//   "wheels"                array of wheels (vehicle_wheel.h); empty: four wheels from
//                           "wheel_base", "track" and "wheel_height", front ones steering,
//                           "drive" ones driven, rear ones on the hand brake
//   "wheel_base" 2.6, "track" 1.6, "wheel_height" -0.2, "wheel_radius" 0.35
//   "drive"                 "rear" (or "front", "all"): the driven wheels of the four
//   "max_speed_kmh"         120: the motor gives nothing beyond it
//   "reverse_speed_kmh"     30
//   "acceleration"          6 m/s² at full throttle on flat ground
//   "brake_deceleration"    12 m/s² at a full brake
//   "hand_brake_deceleration" 8 m/s² on flat ground, shared by the hand-brake wheels
//   "max_steer_angle"       35 degrees at low speed; "high_speed_steer" 0.4 of it at top speed
//   "steer_speed"           4: full lock to straight in 1/4 s
//   "suspension_length"     0.3 m of travel; "suspension_frequency" 1.6 Hz; "suspension_damping" 0.6
//   "grip"                  1.2: tyre friction; "hand_brake_grip" 0.4 on the locked wheels
//   "center_of_mass_offset" [0, -0.4, 0]: added to the body's own centre of mass (low is stable)
//   "hold_when_stopped"     true: with no pedal pressed and almost at rest, the brakes hold it
//                           (so it does not roll away on a slope)
//   "ground_mask"           layers the wheels stand on (default: every layer but 2)
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/raycast_hit.h"
#include "engine/reflect/type_builder.h"
#include "kits/vehicle/vehicle_input.h"
#include "kits/vehicle/vehicle_wheel.h"

namespace nr {

class Rigidbody;

enum class DriveWheels { rear = 0, front = 1, all = 2 };

class VehicleController : public Component {
  NR_COMPONENT(VehicleController, Component)
 public:
  VehicleInput input;

  // ---- state of the last physics step
  float speed_kmh() const;                            // along the vehicle's forward axis; negative in reverse
  float forward_speed() const;                        // m/s
  float steer_angle() const { return steer_angle_; }  // degrees, right positive
  int grounded_wheels() const;
  bool is_grounded() const { return grounded_wheels() > 0; }
  const std::vector<VehicleWheel>& wheel_states() const { return wheels_; }
  Rigidbody* body() const;

  float max_speed_kmh() const { return max_speed_kmh_; }
  void set_max_speed_kmh(float kmh);

  // ---- named operations for on-screen controls
  void set_throttle(float amount) { input.set_throttle(amount); }
  void set_brake(float amount) { input.set_brake(amount); }
  void set_steering(float amount) { input.set_steering(amount); }
  void set_hand_brake(bool on) { input.hand_brake = on; }
  void set_left(bool held);
  void set_right(bool held);

  static void reflect(TypeBuilder<VehicleController>& t);
  void awake() override;
  void start() override;
  void on_disable() override;
  void fixed_update() override;
  void check_data(std::vector<std::string>& problems) const override;

 private:
  void make_wheels();
  void drive_wheel(VehicleWheel& w, Rigidbody& rb, float dt, float drive_force, float brake_force, int wheel_count);
  void place_visual(VehicleWheel& w, float dt);

  std::vector<VehicleWheel> wheels_;
  float wheel_base_ = 2.6f;
  float track_ = 1.6f;
  float wheel_height_ = -0.2f;
  float wheel_radius_ = 0.35f;
  DriveWheels drive_ = DriveWheels::rear;
  float max_speed_kmh_ = 120;
  float reverse_speed_kmh_ = 30;
  float acceleration_ = 6;
  float brake_deceleration_ = 12;
  float hand_brake_deceleration_ = 8;
  float max_steer_angle_ = 35;
  float high_speed_steer_ = 0.4f;
  float steer_speed_ = 4;
  float suspension_length_ = 0.3f;
  float suspension_frequency_ = 1.6f;
  float suspension_damping_ = 0.6f;
  float grip_ = 1.2f;
  float hand_brake_grip_ = 0.4f;
  Vec3 center_of_mass_offset_{0, -0.4f, 0};
  bool hold_when_stopped_ = true;
  LayerMask ground_mask_ = LayerMask::default_raycast();

  int hand_brake_wheels_ = 0;
  float steer_ = 0;  // -1..1, eased toward the input
  float steer_angle_ = 0;
  bool left_ = false, right_ = false;
  std::vector<RaycastHit> hits_;  // reused by every wheel's ray
};

}  // namespace nr
