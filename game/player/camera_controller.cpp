// CameraController: cycles the chase camera through the viewpoints of the car in use.
#include "game/player/camera_controller.h"

#include <climits>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "game/core/game.h"
#include "game/core/general_model.h"
#include "game/core/model.h"
#include "game/player/extra_features.h"
#include "kits/vehiclecam/vehicle_camera.h"

namespace nr::game {

NR_REGISTER_COMPONENT(CameraController)

void CameraController::reflect(TypeBuilder<CameraController>& t) {
  t.op("changeCameraAngle", static_cast<void (CameraController::*)()>(&CameraController::changeCameraAngle));
  t.op("setMinimapTarget", &CameraController::setMinimapTarget);
}

VehicleCamera& CameraController::vehicle_camera() const {
  GameObject* cam = world().main_camera();
  if (!cam) throw_scene_error("no active main camera (an object tagged MainCamera) to move to a viewpoint");
  auto* follow = cam->get_component<VehicleCamera>();
  if (!follow) throw_scene_error("the main camera " + cam->path() + " has no VehicleCamera");
  return *follow;
}

void CameraController::changeCameraAngle() {
  GeneralModel& general = *game().model->general;
  GameObject& body = *at(general.player, general.selected_player);
  auto* features = body.get_component_in_children<ExtraFeatures>(true);
  GameObject* angles = features ? features->CameraAngle.get() : nullptr;
  // A body without viewpoints cannot take the press; the counter stays as it was.
  if (!angles || angles->child_count() == 0) {
    log::warn("{} has no camera viewpoints (ExtraFeatures.CameraAngle children); the camera press is ignored",
              body.path());
    return;
  }
  VehicleCamera& follow = vehicle_camera();

  // The counter only grows; at its top it starts again from 0 rather than overflow.
  general.camera_no = general.camera_no == INT_MAX ? 0 : general.camera_no + 1;
  const int n = int(angles->child_count());
  const int index = ((general.camera_no % n) + n) % n;
  log::info("camera viewpoint {}", index);
  follow.set_follow_velocity(index == 0);
  follow.set_target(angles->child(size_t(index)));
}

}  // namespace nr::game
