// TimerToStay: one delayed call a second adds a second.
#include "game/missions/timer_to_stay.h"

namespace nr::game {

NR_REGISTER_COMPONENT(TimerToStay)

void TimerToStay::reflect(TypeBuilder<TimerToStay>& t) { t.op("UpdateTime", &TimerToStay::UpdateTime); }

void TimerToStay::start() {
  time = 0;
  invoke("UpdateTime", 1.0f);
}

void TimerToStay::UpdateTime() {
  time += 1.0f;
  invoke("UpdateTime", 1.0f);
}

}  // namespace nr::game
