// GameElements: the base of every hub-aware component. Its `game` accessor finds the running
// scene's active Game; the result is kept for the life of the scene (a new scene, or the hub
// going away, makes it search again), so a component never holds another scene's hub.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"

namespace nr::game {

class Game;

class GameElements : public Component {
  NR_COMPONENT(GameElements, Component)
 public:
  // The scene's hub; raises a scene error (ending the running call) when the scene has none.
  Game& game() const;
  // The hub, or null when the scene has no active Game.
  Game* find_game() const;

 private:
  mutable Ref<Game> cached_;
  mutable uint64_t cached_scene_ = ~0ull;
};

}  // namespace nr::game
