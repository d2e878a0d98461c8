// VehicleInput: turning each kind of control into pedal and steering amounts.
#include "kits/vehicle/vehicle_input.h"

#include <algorithm>
#include <cmath>

namespace nr {

namespace {
// Infinity also reads as 0, not as the nearer bound.
float clean(float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f; }
}  // namespace

void VehicleInput::set_throttle(float amount) { throttle = clean(amount, 0, 1); }
void VehicleInput::set_brake(float amount) { brake = clean(amount, 0, 1); }
void VehicleInput::set_steering(float amount) { steering = clean(amount, -1, 1); }

void VehicleInput::set_wheel(float degrees, float lock_degrees) {
  // The negated test also catches a NaN lock, so the division below never sees zero, negative or
  // infinite locks.
  if (!(lock_degrees > 0) || !std::isfinite(lock_degrees)) return set_steering(0);
  set_steering(clean(degrees, -1e6f, 1e6f) / lock_degrees);
}

void VehicleInput::set_buttons(bool left, bool right) { steering = float(int(right) - int(left)); }

void VehicleInput::set_tilt(float sideways_g, float full_tilt_g, float dead_zone_g) {
  float g = clean(sideways_g, -4, 4);
  float dead = clean(dead_zone_g, 0, 4);
  float full = clean(full_tilt_g, 0, 4);
  // Also steers straight when the range is empty, which keeps the divisor below positive.
  if (std::fabs(g) <= dead || full <= dead) return set_steering(0);
  // Measured from the dead zone's edge, so steering starts from 0 without a jump: with the
  // defaults, 0.275 g gives 0.225 / 0.45 = 0.5.
  float amount = (std::fabs(g) - dead) / (full - dead);
  set_steering(g < 0 ? -amount : amount);
}

void VehicleInput::set_axes(float horizontal, float vertical) {
  set_steering(horizontal);
  // One axis feeds both pedals, so at most one is pressed.
  float v = clean(vertical, -1, 1);
  throttle = std::max(v, 0.0f);
  brake = std::max(-v, 0.0f);
}

void VehicleInput::release() { *this = VehicleInput{}; }

}  // namespace nr
