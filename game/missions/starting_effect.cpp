// StartingEffect: the opening and ending sequences of a level.
#include "game/missions/starting_effect.h"

#include "engine/core/world.h"
#include "game/core/controller.h"
#include "game/core/game.h"
#include "game/core/general_controller.h"
#include "game/core/general_model.h"
#include "game/core/hint_model.h"
#include "game/core/level_model.h"
#include "game/core/model.h"
#include "game/missions/destination_info.h"
#include "game/missions/level_controller.h"
#include "game/missions/level_view.h"
#include "game/player/player_change.h"

namespace nr::game {

NR_REGISTER_COMPONENT(StartingEffect)

void StartingEffect::reflect(TypeBuilder<StartingEffect>& t) {
  t.op("StoppingEffect", &StartingEffect::StoppingEffect);
  t.op("ActivateControls", &StartingEffect::ActivateControls);
  t.op("ActivatingPlayerAndEnemies", &StartingEffect::ActivatingPlayerAndEnemies);
}

void StartingEffect::check_data(std::vector<std::string>& problems) const {
  if (timeToActive.size() < Effects.size())
    problems.push_back("timeToActive: needs " + std::to_string(Effects.size()) + " entries (one per step of Effects), has " +
                       std::to_string(timeToActive.size()));
}

void StartingEffect::on_enable() {
  currentEffect = 0;
  // The skip button comes first: a sequence with no steps ends at once and hides it again.
  world().guarded(this, "skipButton", [this] { game().model->general->skipButton->set_active(true); });
  start_sequence("StartEffect", StartEffect());
}

Sequence StartingEffect::StartEffect() {
  if (currentEffect < 0 || size_t(currentEffect) >= Effects.size()) {
    EndEffect();
    co_return;
  }
  if (currentEffect > 0)
    if (GameObject* previous = at(Effects, currentEffect - 1).get()) previous->set_active(false);
  if (GameObject* step = at(Effects, currentEffect).get()) step->set_active(true);
  co_await wait_seconds(at(timeToActive, currentEffect));
  currentEffect += 1;
  start_sequence("StartEffect", StartEffect());
  co_await wait_seconds(0.1);
}

void StartingEffect::EndEffect() {
  GeneralModel& general = *game().model->general;
  if (isStartingEffect) {
    // The last step goes (an empty list has none to hide).
    if (currentEffect > 0 && size_t(currentEffect - 1) < Effects.size())
      if (GameObject* last = Effects[size_t(currentEffect - 1)].get()) last->set_active(false);
    // The controls come 1 s later even if part of the hand-over below fails.
    invoke("ActivateControls", 1.0f);
    world().guarded(this, "skipButton", [&] { general.skipButton->set_active(false); });
    ActivatingPlayerAndEnemies();
  } else {
    world().guarded(this, "CompletelyLevelEnd", [&] { game().controller->general->CompletelyLevelEnd(); });
    general.forceLevelComplete = true;
    world().guarded(this, "skipButton", [&] { general.skipButton->set_active(false); });
    world().guarded(this, "HintBox", [&] { game().model->hints->HintBox->set_active(false); });
  }
  object().set_active(false);
}

void StartingEffect::StoppingEffect() {
  // Once the sequence has ended (its object is inactive) a late skip has nothing to advance.
  if (!object().active_in_hierarchy()) return;
  stop_sequence("StartEffect");
  currentEffect += 1;
  start_sequence("StartEffect", StartEffect());
}

void StartingEffect::ActivateControls() { game().controller->general->activatingPanels(GeneralController::kControlsPanel); }

void StartingEffect::ActivatingPlayerAndEnemies() {
  // Each part of the hand-over runs on its own, so a broken one does not hold up the others.
  World& w = world();
  w.guarded(this, "ChangePlayer", [this] { game().controller->change->ChangePlayer(); });
  w.guarded(this, "ActivateEnemies", [this] { game().controller->change->ActivateEnemies(); });
  w.guarded(this, "SetTheActiveLevelStartingPosition",
            [this] { game().controller->level->SetTheActiveLevelStartingPosition(); });
  w.guarded(this, "CheckAvailablilty", [this] {
    game().model->level->CurrentLevelInfo->current_destination_info().CheckAvailablilty();
  });
}

}  // namespace nr::game
