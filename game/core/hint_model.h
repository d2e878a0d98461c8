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
  NR_REQUIRED(Ref<GameObject>, HintBox, "the hint box");
  NR_REQUIRED(Ref<Text>, hintText, "the hint box's text");
  NR_REQUIRED(Ref<GameObject>, CashBox, "the cash box");
  NR_REQUIRED(Ref<Text>, CashBoxText, "the cash box's text");
};

}  // namespace nr::game
