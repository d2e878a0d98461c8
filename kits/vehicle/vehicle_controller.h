// VehicleController: a drivable vehicle on ray-cast wheels: each wheel is a spring that pushes
// the body up from the ground the wheel's ray meets, with tyre grip across the wheel and the
// motor and brakes along it. It sits next to a Rigidbody (the vehicle's mass) and the body's
// colliders; the wheels themselves have no colliders. `input` is set by the controls each frame.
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

  NR_FIELD_AS("wheels", std::vector<VehicleWheel>, wheels_,
              "the wheels; empty: four from wheel_base, track and wheel_height");
  NR_FIELD_AS("wheel_base", float, wheel_base_, "front to rear axle, for the four default wheels") = 2.6f;
  NR_FIELD_AS("track", float, track_, "left to right wheel, for the default wheels") = 1.6f;
  NR_FIELD_AS("wheel_height", float, wheel_height_, "the default wheels' mounts below the body's origin") = -0.2f;
  NR_FIELD_AS("wheel_radius", float, wheel_radius_, "the default wheels' radius") = 0.35f;
  NR_FIELD_AS("drive", DriveWheels, drive_,
              "\"rear\" (default), \"front\" or \"all\": the driven wheels of the four") = DriveWheels::rear;
  NR_FIELD_AS("max_speed_kmh", float, max_speed_kmh_, "the motor gives nothing beyond it") = 120;
  NR_FIELD_AS("reverse_speed_kmh", float, reverse_speed_kmh_, "top speed in reverse") = 30;
  NR_FIELD_AS("acceleration", float, acceleration_, "6 m/s² at full throttle on flat ground") = 6;
  NR_FIELD_AS("brake_deceleration", float, brake_deceleration_, "m/s² at a full brake") = 12;
  NR_FIELD_AS("hand_brake_deceleration", float, hand_brake_deceleration_,
              "m/s² on flat ground, shared by the hand-brake wheels") = 8;
  NR_FIELD_AS("max_steer_angle", float, max_steer_angle_, "degrees of lock at low speed") = 35;
  NR_FIELD_AS("high_speed_steer", float, high_speed_steer_, "fraction of the lock left at top speed") = 0.4f;
  NR_FIELD_AS("steer_speed", float, steer_speed_, "full lock to straight in 1/4 s") = 4;
  NR_FIELD_AS("suspension_length", float, suspension_length_, "metres of travel") = 0.3f;
  NR_FIELD_AS("suspension_frequency", float, suspension_frequency_, "spring frequency in Hz") = 1.6f;
  NR_FIELD_AS("suspension_damping", float, suspension_damping_, "damping ratio") = 0.6f;
  NR_FIELD_AS("grip", float, grip_, "tyre friction") = 1.2f;
  NR_FIELD_AS("hand_brake_grip", float, hand_brake_grip_, "tyre friction of the locked wheels") = 0.4f;
  NR_FIELD_AS("center_of_mass_offset", Vec3, center_of_mass_offset_,
              "added to the body's own centre of mass (low is stable)"){0, -0.4f, 0};
  NR_FIELD_AS("hold_when_stopped", bool, hold_when_stopped_,
              "with no pedal pressed and almost at rest, the brakes hold it (so it does not roll away on a slope)") =
      true;
  NR_FIELD_AS("ground_mask", LayerMask, ground_mask_,
              "layers the wheels stand on (default: every layer but 2)") = LayerMask::default_raycast();

  int hand_brake_wheels_ = 0;
  float steer_ = 0;  // -1..1, eased toward the input
  float steer_angle_ = 0;
  bool left_ = false, right_ = false;
  std::vector<RaycastHit> hits_;  // reused by every wheel's ray
};

}  // namespace nr
