#include "game/core/level_model.h"

#include "engine/anim/animator.h"
#include "engine/ui/text.h"
#include "game/missions/level_view.h"

namespace nr::game {

NR_REGISTER_COMPONENT(LevelModel)

void LevelModel::reflect(TypeBuilder<LevelModel>& t) {
  using M = LevelModel;
  t.field("isSimple", &M::isSimple);
  t.field("isLevelStartDelay", &M::isLevelStartDelay);
  t.field("StartDelayTime", &M::StartDelayTime);
  t.field("isLevelEndTime", &M::isLevelEndTime);
  t.field("EndTime", &M::EndTime);
  t.field("isGameOverDelay", &M::isGameOverDelay);
  t.field("GameOverDelay", &M::GameOverDelay);
  t.field("FadeInAndOut", &M::FadeInAndOut);
  t.field("isLevelFailedExtraText", &M::isLevelFailedExtraText);
  t.field("levelFailedText", &M::levelFailedText);
  t.field("FailedText", &M::FailedText);
  t.field("isLevelCompleteExtraText", &M::isLevelCompleteExtraText);
  t.field("levelCompleteText", &M::levelCompleteText);
  t.field("CompletedText", &M::CompletedText);
  t.field("CurrentLevelInfo", &M::CurrentLevelInfo);
}

}  // namespace nr::game
