// Controller: holds the scene's six controllers.
//
// Scene fields: general, level, sound, camera, hint, change (all required).
#pragma once

#include "game/core/game_elements.h"

namespace nr::game {

class GeneralController;
class LevelController;
class SoundController;
class CameraController;
class HintController;
class PlayerChange;

class Controller : public GameElements {
  NR_COMPONENT(Controller, GameElements)
 public:
  Ref<GeneralController> general;
  Ref<LevelController> level;
  Ref<SoundController> sound;
  Ref<CameraController> camera;
  Ref<HintController> hint;
  Ref<PlayerChange> change;
  static void reflect(TypeBuilder<Controller>& t);
};

}  // namespace nr::game
