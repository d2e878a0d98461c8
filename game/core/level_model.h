// LevelModel: the state of the level being played — its start and end waits, the fade overlay,
// the extra failure and success texts, and the current level itself (CurrentLevelInfo, which
// the level publishes when it becomes active).
#pragma once

#include <string>

#include "game/core/game_elements.h"

namespace nr {
class Text;
class Animator;
}  // namespace nr

namespace nr::game {

class LevelView;

class LevelModel : public GameElements {
  NR_COMPONENT(LevelModel, GameElements)
 public:
  bool isSimple = false;
  bool isLevelStartDelay = false;
  float StartDelayTime = 0;
  bool isLevelEndTime = false;
  float EndTime = 0;
  bool isGameOverDelay = false;
  float GameOverDelay = 0;
  Ref<Animator> FadeInAndOut;
  bool isLevelFailedExtraText = false;
  Ref<Text> levelFailedText;
  std::string FailedText;
  bool isLevelCompleteExtraText = false;
  Ref<Text> levelCompleteText;
  std::string CompletedText;
  Ref<LevelView> CurrentLevelInfo;

  static void reflect(TypeBuilder<LevelModel>& t);
};

}  // namespace nr::game
