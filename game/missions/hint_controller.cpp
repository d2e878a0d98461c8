// HintController: the timed hint box.
#include "game/missions/hint_controller.h"

#include "engine/ui/text.h"
#include "game/core/game.h"
#include "game/core/hint_model.h"
#include "game/core/model.h"

namespace nr::game {

NR_REGISTER_COMPONENT(HintController)

void HintController::reflect(TypeBuilder<HintController>& t) {
  // Reached by name only as its own delayed call.
  t.op("HideHintBox", &HintController::HideHintBox);
}

void HintController::ShowHintBox(const std::string& textt, float showTime) {
  HintModel& hints = *game().model->hints;
  if (hints.HintBox->active_self()) return;
  hints.hintText->set_text(textt);
  hints.HintBox->set_active(true);
  invoke("HideHintBox", showTime);
}

void HintController::HideHintBox() { game().model->hints->HintBox->set_active(false); }

}  // namespace nr::game
