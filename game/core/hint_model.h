// HintModel: the hint box and the cash box with their texts.
#pragma once

#include "game/core/game_elements.h"

namespace nr {
class Text;
}

namespace nr::game {

class HintModel : public GameElements {
  NR_COMPONENT(HintModel, GameElements)
 public:
  Ref<GameObject> HintBox;
  Ref<Text> hintText;
  Ref<GameObject> CashBox;
  Ref<Text> CashBoxText;
  static void reflect(TypeBuilder<HintModel>& t);
};

}  // namespace nr::game
