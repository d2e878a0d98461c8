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
  Ref<Slider> musics;
  Ref<Slider> sounds;
  static void reflect(TypeBuilder<UIModel>& t);
};

}  // namespace nr::game
