// Timer: the level countdown — remaining and used time, the medal rating, and the time-up
// report to the level flow.
#pragma once

#include <string>
#include <vector>

#include "game/core/game_elements.h"

namespace nr {
class Text;
}

namespace nr::game {

// In a scene: one per level (GeneralModel.timer), placed so that its first frame comes after the
// level has been chosen: on the controls panel, which first shows when the opening ends (it then
// counts only while the controls are shown). On its first frame it takes TotalTime, Time1 and
// Time2 from the current level. Scene fields: timerText (remaining time), DialogueTimeText (time
// used), Medals and DialogueMedals (three medal widgets each, in play and on a dialog: [0] first,
// [1] second, [2] third medal), levelnumber (unused). currentMedals, isComplete (the countdown
// runs), timeStart (remaining seconds) and TimeConsumeInLevel (seconds used) are its state.
class Timer : public GameElements {
  NR_COMPONENT(Timer, GameElements)
 public:
  // What a rewarded video buys.
  static constexpr float kExtraTime = 40.0f;

  float Time1 = 0;
  float Time2 = 0;
  float TotalTime = 0;
  float timeStart = 0;
  Ref<Text> timerText;
  Ref<Text> DialogueTimeText;
  int levelnumber = 0;
  std::vector<Ref<GameObject>> Medals;
  std::vector<Ref<GameObject>> DialogueMedals;
  int currentMedals = 0;
  bool isComplete = false;
  float TimeConsumeInLevel = 0;

  static void reflect(TypeBuilder<Timer>& t);
  void check_data(std::vector<std::string>& problems) const override;
  void start() override;
  void update() override;

  void TimerAgain();
  void updateTime();
  void updateMedals();

 private:
  void show_medals(std::vector<Ref<GameObject>>& widgets, int count);
  std::string text_;  // formatting buffer, reused every frame
};

}  // namespace nr::game
