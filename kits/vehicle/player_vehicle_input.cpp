/*
 * Feeds the player's controls into the VehicleController on the same object. At start it resolves
 * the controller and the four control ids; each update then reads those ids and writes the values
 * through the controller's input, doing nothing when the controller or the Input service is
 * missing. Disabling it clears that input, because the last pedal values would otherwise stay in
 * force.
 */
#include "kits/vehicle/player_vehicle_input.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "kits/vehicle/vehicle_controller.h"

namespace nr {

NR_REGISTER_COMPONENT(PlayerVehicleInput)

void PlayerVehicleInput::reflect(TypeBuilder<PlayerVehicleInput>& t) {
  t.field("throttleControl", &PlayerVehicleInput::throttleControl);
  t.field("brakeControl", &PlayerVehicleInput::brakeControl);
  t.field("steerControl", &PlayerVehicleInput::steerControl);
  t.field("handBrakeControl", &PlayerVehicleInput::handBrakeControl);
}

void PlayerVehicleInput::start() {
  vehicle_ = object().get_component<VehicleController>();
  if (Input* in = world().service<Input>()) {
    throttle_ = in->control(throttleControl);
    brake_ = in->control(brakeControl);
    steer_ = in->control(steerControl);
    hand_brake_ = in->control(handBrakeControl);
  }
}

void PlayerVehicleInput::update() {
  VehicleController* v = vehicle_.get();
  Input* in = world().service<Input>();
  if (!v || !in) return;
  // The negative half of a pedal axis counts as not pressed: -0.4 on the throttle axis gives 0,
  // not braking.
  v->input.set_throttle(std::max(0.0f, in->axis(throttle_)));
  v->input.set_brake(std::max(0.0f, in->axis(brake_)));
  v->input.set_steering(in->axis(steer_));
  v->input.hand_brake = in->button(hand_brake_);
}

void PlayerVehicleInput::on_disable() {
  // A vehicle the player has left coasts with everything let go.
  if (VehicleController* v = vehicle_.get()) v->input.release();
}

}  // namespace nr
