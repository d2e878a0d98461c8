// HintController: shows a short message in the level's hint box for a while.
#pragma once

#include <string>

#include "game/core/game_elements.h"

namespace nr::game {

// In a scene: one per level, controller.hint of the hub; it has no fields and uses
// HintModel.HintBox and HintModel.hintText. A message that arrives while the box is showing is
// dropped, not queued (a door the player keeps bumping into does not stack its messages).
class HintController : public GameElements {
  NR_COMPONENT(HintController, GameElements)
 public:
  static void reflect(TypeBuilder<HintController>& t);

  // Shows `textt` in the hint box for `showTime` seconds, unless the box is already shown.
  void ShowHintBox(const std::string& textt, float showTime);

 private:
  void HideHintBox();
};

}  // namespace nr::game
