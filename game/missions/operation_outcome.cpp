// OperationOutcome: watching for the first outcome, then its panel and buttons.
#include "game/missions/operation_outcome.h"

#include "engine/core/game_object.h"
#include "engine/core/name.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/text/format.h"
#include "engine/ui/text.h"
#include "game/menus/menu_support.h"
#include "game/menus/scene_controller.h"
#include "game/missions/levels_controller.h"
#include "kits/fps/fps_player.h"

namespace nr::game {

NR_REGISTER_COMPONENT(OperationOutcome)

namespace {
// The level controller's delayed recording of the win.
const Name& level_complete() {
  static const Name name("LevelComplete");
  return name;
}
}  // namespace

void OperationOutcome::reflect(TypeBuilder<OperationOutcome>& t) {
  t.op("NextOperation", &OperationOutcome::NextOperation);
  t.op("Operations", &OperationOutcome::Operations);
  t.op("Retry", &OperationOutcome::Retry);
}

void OperationOutcome::show_win() {
  win_shown_ = true;
  if (Text* t = winTime.get()) {
    format_min_sec(taken_, text_);
    t->set_text(text_);
  }
  if (GameObject* next = nextButton.get()) next->set_active(levels->shouldShowLevelCompleteStars);
  winPanel->set_active(true);
}

void OperationOutcome::update() {
  LevelsController& lc = *levels;
  const double now = time().time;
  switch (outcome_) {
    case Outcome::won:
      // The panel waits for the win to be recorded (the unlock and the last-operation flag).
      if (!win_shown_ && !world().delayed_calls().pending(lc, level_complete())) show_win();
      return;
    case Outcome::lost:
      // Targets that fall after his death end no task for him: no win is recorded.
      world().delayed_calls().cancel(lc, level_complete());
      return;
    case Outcome::playing:
      break;
  }
  if (started_ < 0 && lc.getCurrentLevelTask()) started_ = now;
  if (lc.m_level.areAllLevelTasksComplete()) {
    outcome_ = Outcome::won;
    taken_ = started_ < 0 ? 0 : now - started_;
    log::info("{} (OperationOutcome): operation {} won in {:.1f} s", object().path(), lc.currentLevel, taken_);
    return;
  }
  const FPSPlayer* s = soldier.get();
  if (s && s->hitPoints <= 0) {
    outcome_ = Outcome::lost;
    log::info("{} (OperationOutcome): operation {} lost", object().path(), lc.currentLevel);
    world().delayed_calls().cancel(lc, level_complete());
    lossPanel->set_active(true);
  }
}

void OperationOutcome::NextOperation() {
  SceneController* nav = run_navigator(*this, "NextOperation");
  if (!nav) return;
  nav->SetCurrentLevel(levels->currentLevel + 1);
  nav->OpenWeaponSelectionScene();
}

void OperationOutcome::Operations() {
  if (SceneController* nav = run_navigator(*this, "Operations")) nav->GotoMainMenu();
}

void OperationOutcome::Retry() {
  if (SceneController* nav = run_navigator(*this, "Retry")) nav->ReloadScene();
}

}  // namespace nr::game
