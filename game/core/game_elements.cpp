/*
 * Looks up the scene's Game, caching it separately in each component; game() turns a null from
 * find_game() into a scene error.
 */
#include "game/core/game_elements.h"

#include "engine/core/world.h"
#include "game/core/game.h"

namespace nr::game {

NR_REGISTER_COMPONENT(GameElements)

Game* GameElements::find_game() const {
  World& w = world();
  Game* g = cached_.get();
  if (!g || cached_scene_ != w.scene_serial() || !g->object().active_in_hierarchy()) {
    g = w.find_object_of_type<Game>();
    // A null result is stored too, but the !g test makes the next call search again, so a Game
    // activated later is still found.
    cached_ = g;
    cached_scene_ = w.scene_serial();
  }
  return g;
}

Game& GameElements::game() const {
  Game* g = find_game();
  if (!g) throw_scene_error("the scene has no active Game");
  return *g;
}

}  // namespace nr::game
