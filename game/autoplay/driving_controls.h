// DrivingControls: the driving control set of a scene-hub level. Every frame it hands the
// player's named controls ("Throttle", "Brake", "Steer", "HandBrake": keys, gamepad, on-screen
// controls, the autoplay pilot) to the car in use.
#pragma once

#include "engine/input/input.h"
#include "engine/reflect/ref_codec.h"
#include "game/core/game_elements.h"

namespace nr {
class VehicleController;
}

namespace nr::game {

// In a scene: on the driving control set (PlayerChange.UI[0]), under the controls panel, so
// that it drives only while the player is in the car and the controls are on screen. The car is
// GeneralModel.player[selected_player], or, in a scene without the hub (the task-based levels,
// where each body carries its own controls), the one named in `vehicle`. When the controls go away (a panel,
// a switch to foot, a car swap) the car it drove lets go of its pedals and steering.
class DrivingControls : public GameElements {
  NR_COMPONENT(DrivingControls, GameElements)
 public:
  NR_FIELD(Ref<VehicleController>, vehicle, "the car driven; empty: the hub's current car");

  static void reflect(TypeBuilder<DrivingControls>& t);
  void update() override;
  void on_disable() override;

  // The car the controls drive now, or null.
  VehicleController* car() const;

 private:
  void release();

  Ref<VehicleController> driven_;  // the car given input last; let go when another takes over
  // The controls, resolved on the first frame that has an input service.
  Input::ControlId throttle_, brake_, steer_, hand_brake_;
};

}  // namespace nr::game
