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
  NR_FIELD(bool, isSimple, "a level without start and end waits") = false;
  NR_FIELD(bool, isLevelStartDelay, "wait StartDelayTime before play") = false;
  NR_FIELD(float, StartDelayTime, "seconds of the start wait") = 0;
  NR_FIELD(bool, isLevelEndTime, "wait EndTime before the win panel") = false;
  NR_FIELD(float, EndTime, "seconds of the end wait") = 0;
  NR_FIELD(bool, isGameOverDelay, "wait GameOverDelay before the failure panel") = false;
  NR_FIELD(float, GameOverDelay, "seconds before the failure panel") = 0;
  NR_REQUIRED(Ref<Animator>, FadeInAndOut, "the fade overlay's animator");
  NR_FIELD(bool, isLevelFailedExtraText, "show FailedText on a loss") = false;
  NR_FIELD(Ref<Text>, levelFailedText, "shows FailedText");
  NR_FIELD(std::string, FailedText, "the extra failure text");
  NR_FIELD(bool, isLevelCompleteExtraText, "show CompletedText on a win") = false;
  NR_FIELD(Ref<Text>, levelCompleteText, "shows CompletedText");
  NR_FIELD(std::string, CompletedText, "the extra success text");
  NR_FIELD(Ref<LevelView>, CurrentLevelInfo, "state: the level played, published when it becomes active");
};

}  // namespace nr::game
