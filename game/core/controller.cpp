#include "game/core/controller.h"

#include "game/audio/sound_controller.h"
#include "game/core/general_controller.h"
#include "game/missions/hint_controller.h"
#include "game/missions/level_controller.h"
#include "game/player/camera_controller.h"
#include "game/player/player_change.h"

namespace nr::game {

NR_REGISTER_COMPONENT(Controller)

void Controller::reflect(TypeBuilder<Controller>& t) {
  t.field("general", &Controller::general, Need::required);
  t.field("level", &Controller::level, Need::required);
  t.field("sound", &Controller::sound, Need::required);
  t.field("camera", &Controller::camera, Need::required);
  t.field("hint", &Controller::hint, Need::required);
  t.field("change", &Controller::change, Need::required);
}

}  // namespace nr::game
