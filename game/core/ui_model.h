// UIModel: the level's music and sound volume sliders, driven by the sound controller.
#pragma once

#include "game/core/game_elements.h"

namespace nr {
class Slider;
}

namespace nr::game {

class UIModel : public GameElements {
  NR_COMPONENT(UIModel, GameElements)
 public:
  NR_REQUIRED(Ref<Slider>, musics, "the music volume slider");
  NR_REQUIRED(Ref<Slider>, sounds, "the sound volume slider");
};

}  // namespace nr::game
