// CameraController: the camera button of the vehicles. Each press moves the chase camera to the
// next viewpoint of the car in use.
//
// In a scene: one per gameplay scene, controller.camera of the hub. It has no fields: the press
// counter is GeneralModel.camera_no, the car in use is GeneralModel.player[selected_player],
// its viewpoints are the children of its ExtraFeatures.CameraAngle, and the camera moved is the
// VehicleCamera on the main camera. Bind the camera button to changeCameraAngle (no argument).
#pragma once

#include "game/core/game_elements.h"

namespace nr {
class VehicleCamera;
}

namespace nr::game {

class CameraController : public GameElements {
  NR_COMPONENT(CameraController, GameElements)
 public:
  // Advances the press counter and shows viewpoint (counter modulo the viewpoint count): the
  // first press shows viewpoint 1, and the standard chase view (0) comes back after as many
  // presses as the car has viewpoints. Velocity following is on at viewpoint 0 only. A car
  // without viewpoints ignores the press.
  void changeCameraAngle();
  // Kept for scene wiring; they do nothing.
  void changeCameraAngle(int val) { (void)val; }
  void setMinimapTarget() {}

  static void reflect(TypeBuilder<CameraController>& t);

 private:
  VehicleCamera& vehicle_camera() const;
};

}  // namespace nr::game
