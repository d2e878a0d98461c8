// VehicleInput: what the driver asks of a vehicle this moment, in one place whatever the controls
// are: the three on-screen steering schemes of the "Steer" setting (steering wheel, arrow
// buttons, tilt), the pedals, the hand brake, and keyboard or gamepad axes. Every setter clamps
// to its range and reads a value that is not a number as 0, so nothing odd reaches the wheels.
#pragma once

namespace nr {

// The values of the "Steer" setting.
enum class SteerScheme { wheel = 0, buttons = 1, tilt = 2 };

struct VehicleInput {
  float throttle = 0;       // 0..1: the gas pedal
  float brake = 0;          // 0..1: brakes while rolling forward, reverses once stopped
  float steering = 0;       // -1 full left .. 1 full right
  bool hand_brake = false;  // locks the hand-brake wheels (the rear ones by default)

  void set_throttle(float amount);
  void set_brake(float amount);
  void set_steering(float amount);
  // The steering-wheel widget turned `degrees` (right positive) of its `lock_degrees`.
  void set_wheel(float degrees, float lock_degrees = 180);
  // The arrow buttons held; both or neither steer straight. The vehicle eases the wheels over.
  void set_buttons(bool left, bool right);
  // The phone tilted sideways: the accelerometer's sideways reading in g (right positive). Below
  // `dead_zone_g` it steers straight; at `full_tilt_g` it steers fully.
  void set_tilt(float sideways_g, float full_tilt_g = 0.5f, float dead_zone_g = 0.05f);
  // Keyboard or gamepad: horizontal steers; vertical forward is gas, backward is the brake.
  void set_axes(float horizontal, float vertical);
  // Everything let go (the controls hidden, the player out of the vehicle).
  void release();
};

}  // namespace nr
