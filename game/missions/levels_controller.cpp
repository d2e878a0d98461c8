#include "game/missions/levels_controller.h"

#include "engine/core/game_object.h"
#include "game/combat/levels_ui_manager.h"

namespace nr::game {

NR_REGISTER_COMPONENT(LevelsController)

int LevelsController::totalLevels() const { return int(object().child_count()); }

void LevelsController::reflect(TypeBuilder<LevelsController>& t) {
  using L = LevelsController;
  t.field("currentLevel", &L::currentLevel);
  t.field("m_level", &L::m_level);
  t.field("levelTime", &L::levelTime);
  t.field("levelHealth", &L::levelHealth);
  t.field("shouldShowLevelCompleteStars", &L::shouldShowLevelCompleteStars);
  t.field("EnvNoForEachLevel", &L::EnvNoForEachLevel);
  t.field("m_levelUIManager", &L::m_levelUIManager);
  t.field("minimapIconsParent", &L::minimapIconsParent);
}

}  // namespace nr::game
