// TimerToStay: counts whole seconds of game time since its first frame.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"

namespace nr::game {

// In a scene: anywhere; `time` is the count (no other component reads it). It counts in game
// time, so it holds while the game is paused, and goes on while its object is inactive.
class TimerToStay : public Component {
  NR_COMPONENT(TimerToStay, Component)
 public:
  NR_FIELD(float, time, "state: whole seconds since the first frame") = 0;

  static void reflect(TypeBuilder<TimerToStay>& t);
  void start() override;
  void UpdateTime();
};

}  // namespace nr::game
