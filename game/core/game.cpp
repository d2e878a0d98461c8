#include "game/core/game.h"

#include "game/core/controller.h"
#include "game/core/model.h"
#include "game/core/view.h"

namespace nr::game {

NR_REGISTER_COMPONENT(Game)

void Game::reflect(TypeBuilder<Game>& t) {
  t.field("model", &Game::model, Need::required);
  t.field("view", &Game::view, Need::required);
  t.field("controller", &Game::controller, Need::required);
}

}  // namespace nr::game
