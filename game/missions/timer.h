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
// Time2 from the current level.
class Timer : public GameElements {
  NR_COMPONENT(Timer, GameElements)
 public:
  // What a rewarded video buys.
  static constexpr float kExtraTime = 40.0f;

  NR_FIELD(float, Time1, "remaining seconds below which the third medal is lost (from the level)") = 0;
  NR_FIELD(float, Time2, "remaining seconds below which the second medal is lost (from the level)") = 0;
  NR_FIELD(float, TotalTime, "seconds on the countdown (from the level)") = 0;
  NR_FIELD(float, timeStart, "state: remaining seconds") = 0;
  NR_REQUIRED(Ref<Text>, timerText, "the remaining time in play");
  NR_REQUIRED(Ref<Text>, DialogueTimeText, "the time used, on the win dialog");
  NR_FIELD(int, levelnumber, "unused") = 0;
  NR_FIELD_N(std::vector<Ref<GameObject>>, Medals, 3, "three medal widgets in play: first, second, third");
  NR_FIELD_N(std::vector<Ref<GameObject>>, DialogueMedals, 3, "three medal widgets on the win dialog");
  NR_FIELD(int, currentMedals, "state: the medals the time left earns") = 0;
  NR_FIELD(bool, isComplete, "state: the countdown runs") = false;
  NR_FIELD(float, TimeConsumeInLevel, "state: seconds used") = 0;

  static void reflect(TypeBuilder<Timer>& t);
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
