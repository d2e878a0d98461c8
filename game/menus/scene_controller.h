// SceneController: kept alive across scene loads; carries the task-based level number and the
// starting weapon (`currentLevel`, `currentWeapon`) between scenes. Its behaviour comes with the
// menus.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"

namespace nr::game {

class SceneController : public Component {
  NR_COMPONENT(SceneController, Component)
 public:
  static inline Ref<SceneController> instance;
  int currentLevel = 1;
  int currentWeapon = 0;
  static void reflect(TypeBuilder<SceneController>& t) {
    t.field("currentLevel", &SceneController::currentLevel);
    t.field("currentWeapon", &SceneController::currentWeapon);
  }
};

}  // namespace nr::game
