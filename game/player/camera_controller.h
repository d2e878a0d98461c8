// CameraController: Cycles the vehicle camera viewpoint.
// Declared here so that the hub's look-ups are real; its fields and behaviour come with the
// level-play work.
#pragma once

#include "game/core/game_elements.h"

namespace nr::game {

class CameraController : public GameElements {
  NR_COMPONENT(CameraController, GameElements)
};

}  // namespace nr::game
