// VehicleReset: puts a car that is upside down or stuck back on its wheels, on the road at the
// last road point it passed, facing along the road. The countdown runs on.
#pragma once

#include "engine/input/input.h"
#include "game/core/game_elements.h"

namespace nr {
class VehicleController;
}

namespace nr::game {

// In a scene: beside DrivingControls on the driving controls (so it works only while the player
// drives and the controls are on screen), on the car those controls drive. A reset is offered once the car in use has been upside down (or on its side)
// for `stuckSeconds`, or has stayed below `stuckSpeed` m/s for `stuckSeconds` with the gas held;
// the offer stands until the car gets going again. While offered, `button` (the "Reset" button)
// is shown, and the "Reset" control (that button, the R key) does it. No reset once the level is
// won or lost, nor for a car that has crashed (a wreck). Each road point sits on a road at a
// car's height, turned along the road; the generator keeps them outside every trigger volume.
class VehicleReset : public GameElements {
  NR_COMPONENT(VehicleReset, GameElements)
 public:
  NR_REQUIRED(Ref<GameObject>, resetPoints, "parent of the road points a car is put back at");
  NR_FIELD(Ref<GameObject>, button, "the Reset button, shown while a reset is offered");
  NR_FIELD(float, stuckSeconds, "seconds upside down, or stuck with the gas held, before a reset is offered") = 3;
  NR_FIELD(float, stuckSpeed, "metres a second below which a car with the gas held is stuck") = 0.5f;
  NR_FIELD(float, passRadius, "metres within which the car has passed a road point") = 10;

  bool offered() const { return offered_; }
  // The road point the car would be put back at, or null.
  GameObject* last_point() const;
  // Puts the car back now, if a reset is offered (the Reset button's operation as well).
  void ResetVehicle();

  static void reflect(TypeBuilder<VehicleReset>& t);
  void check_data(std::vector<std::string>& problems) const override;
  void on_enable() override;
  void on_disable() override;
  void update() override;

 private:
  VehicleController* car() const;
  void show_button(bool on);

  Ref<VehicleController> tracked_;
  int last_ = -1;
  float upside_down_for_ = 0, stuck_for_ = 0;
  bool offered_ = false;
  Input::ControlId reset_, throttle_;
};

}  // namespace nr::game
