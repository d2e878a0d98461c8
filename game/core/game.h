// Game: the scene hub. Hub-aware components reach every record and controller of their scene
// through game().model / view / controller.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"

namespace nr::game {

class Model;
class View;
class Controller;

class Game : public Component {
  NR_COMPONENT(Game, Component)
 public:
  NR_REQUIRED(Ref<Model>, model, "the records");
  NR_REQUIRED(Ref<View>, view, "the level container");
  NR_REQUIRED(Ref<Controller>, controller, "the controllers");
};

}  // namespace nr::game
