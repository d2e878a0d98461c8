#include "game/player/camera_controller.h"

namespace nr::game {

NR_REGISTER_COMPONENT(CameraController)

}  // namespace nr::game
