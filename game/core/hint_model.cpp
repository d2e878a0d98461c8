#include "game/core/hint_model.h"

#include "engine/ui/text.h"

namespace nr::game {

NR_REGISTER_COMPONENT(HintModel)

void HintModel::reflect(TypeBuilder<HintModel>& t) {
  t.field("HintBox", &HintModel::HintBox);
  t.field("hintText", &HintModel::hintText);
  t.field("CashBox", &HintModel::CashBox);
  t.field("CashBoxText", &HintModel::CashBoxText);
}

}  // namespace nr::game
