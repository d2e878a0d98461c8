// Timer: the countdown, its two time displays and the medal rating.
#include "game/missions/timer.h"

#include "engine/core/world.h"
#include "engine/text/format.h"
#include "engine/ui/text.h"
#include "game/core/controller.h"
#include "game/core/game.h"
#include "game/core/general_controller.h"
#include "game/core/level_model.h"
#include "game/core/model.h"
#include "game/missions/level_view.h"

namespace nr::game {

NR_REGISTER_COMPONENT(Timer)

void Timer::reflect(TypeBuilder<Timer>& t) {
  t.op("TimerAgain", &Timer::TimerAgain);
  t.op("updateTime", &Timer::updateTime);
  t.op("updateMedals", &Timer::updateMedals);
}

void Timer::start() {
  LevelView& level = *game().model->level->CurrentLevelInfo;
  TotalTime = level.TotalTime;
  Time1 = level.OneStarDeductionTime;
  Time2 = level.TwoStarDeductionTime;
  timeStart = TotalTime;
  isComplete = true;
}

void Timer::update() {
  if (!isComplete) return;
  updateTime();
  updateMedals();
}

void Timer::TimerAgain() {
  isComplete = true;
  timeStart = kExtraTime;
}

void Timer::updateTime() {
  const float d = time().delta_time;
  timeStart -= d;
  TimeConsumeInLevel += d;
  // Minutes and seconds, each of two digits at least; a time that has just passed zero shows
  // 00:00 rather than a negative minute.
  format_min_sec(double(timeStart), text_);
  timerText->set_text(text_);
  format_min_sec(double(TotalTime - timeStart), text_);
  DialogueTimeText->set_text(text_);
}

void Timer::show_medals(std::vector<Ref<GameObject>>& widgets, int count) {
  at(widgets, 0)->set_active(true);
  at(widgets, 1)->set_active(count >= 2);
  if (count == 2) at(widgets, 2)->set_active(false);
}

void Timer::updateMedals() {
  const float r = timeStart;
  if (Time2 < r && r < Time1) {
    show_medals(Medals, 2);
    show_medals(DialogueMedals, 2);
    currentMedals = 2;
  } else if (0 < r && r < Time2) {
    // The third widgets keep whatever they show.
    show_medals(Medals, 1);
    show_medals(DialogueMedals, 1);
    currentMedals = 1;
  } else if (r < 1) {
    at(Medals, 0)->set_active(false);
    // Stop before reporting, so a report that fails half-way cannot repeat every frame.
    isComplete = false;
    game().controller->general->TimesUp();
  } else {
    currentMedals = 3;
  }
}

}  // namespace nr::game
