#include "game/menus/scene_controller.h"

namespace nr::game {

NR_REGISTER_COMPONENT(SceneController)

}  // namespace nr::game
