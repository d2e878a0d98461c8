// Controller: holds the scene's six controllers.
#pragma once

#include "game/core/game_elements.h"

namespace nr::game {

// Forward declarations are enough for the Ref fields below. Code that calls through one of them
// includes that controller's own header, as general_controller.cpp does for sound, level and
// change.
class GeneralController;
class LevelController;
class SoundController;
class CameraController;
class HintController;
class PlayerChange;

// Calls pass through here from the hub, as in game().controller->sound->GamePlay().
class Controller : public GameElements {
  NR_COMPONENT(Controller, GameElements)
 public:
  NR_REQUIRED(Ref<GeneralController>, general, "the level flow");
  NR_REQUIRED(Ref<LevelController>, level, "the destination chain");
  NR_REQUIRED(Ref<SoundController>, sound, "the sound states");
  NR_REQUIRED(Ref<CameraController>, camera, "the cameras");
  NR_REQUIRED(Ref<HintController>, hint, "the hint and cash boxes");
  NR_REQUIRED(Ref<PlayerChange>, change, "the body switch");
};

}  // namespace nr::game
