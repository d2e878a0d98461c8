// Game: the scene hub. Hub-aware components reach every record and controller of their scene
// through game().model / view / controller.
//
// Scene fields: model, view, controller (all required).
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
  Ref<Model> model;
  Ref<View> view;
  Ref<Controller> controller;
  static void reflect(TypeBuilder<Game>& t);
};

}  // namespace nr::game
