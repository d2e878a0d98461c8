// The demo scene's countdown: shows the engine's machinery in one small component — a timed
// sequence that counts down, a delayed call that switches a lamp, a per-frame timer, and a
// preference written each run.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"

namespace nr::demo {

class DemoCountdown : public Component {
  NR_COMPONENT(DemoCountdown, Component)
 public:
  NR_FIELD(float, seconds, "countdown length") = 3;
  NR_FIELD(float, lampDelay, "seconds after lift-off until the lamp switches") = 0.5f;
  NR_REQUIRED(Ref<GameObject>, lamp, "the object switched");
  NR_FIELD(std::string, runsKey, "preference counting the runs") = "DemoRuns";
  // State shown in dumps.
  NR_FIELD(int, remaining, "state: seconds left") = 0;
  NR_FIELD(float, elapsed, "state: seconds since the start") = 0;
  NR_FIELD(bool, liftedOff, "state: the countdown has ended") = false;

  static void reflect(TypeBuilder<DemoCountdown>& t);
  void start() override;
  void update() override;
  void SwitchLamp();
  void Restart();

 private:
  Sequence Countdown();
};

}  // namespace nr::demo
