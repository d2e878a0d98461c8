// PlayerVehicleInput: drives the vehicle on its object from the player's controls (keyboard,
// gamepad, on-screen controls and session scripts all set the same named controls of the input
// state). The control names are looked up once, when the component starts.
//
// Scene fields: throttleControl, brakeControl, steerControl, handBrakeControl — the names of
// the controls read (defaults "Throttle", "Brake", "Steer", "HandBrake").
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/input/input.h"
#include "engine/reflect/type_builder.h"

namespace nr {

class VehicleController;

class PlayerVehicleInput : public Component {
  NR_COMPONENT(PlayerVehicleInput, Component)
 public:
  std::string throttleControl = "Throttle";
  std::string brakeControl = "Brake";
  std::string steerControl = "Steer";
  std::string handBrakeControl = "HandBrake";

  static void reflect(TypeBuilder<PlayerVehicleInput>& t);
  void start() override;
  void update() override;
  void on_disable() override;

 private:
  Ref<VehicleController> vehicle_;
  Input::ControlId throttle_, brake_, steer_, hand_brake_;
};

}  // namespace nr
