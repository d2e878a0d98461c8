// The demo scene's countdown: shows the engine's machinery in one small component — a timed
// sequence that counts down, a delayed call that switches a lamp, a per-frame timer, and a
// preference written each run.
//
// Scene fields: seconds (countdown length), lampDelay (seconds after lift-off until the lamp
// switches), lamp (the object switched), runsKey (preference counting the runs).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"

namespace nr::demo {

class DemoCountdown : public Component {
  NR_COMPONENT(DemoCountdown, Component)
 public:
  float seconds = 3;
  float lampDelay = 0.5f;
  Ref<GameObject> lamp;
  std::string runsKey = "DemoRuns";
  // State shown in dumps.
  int remaining = 0;
  float elapsed = 0;
  bool liftedOff = false;

  static void reflect(TypeBuilder<DemoCountdown>& t);
  void start() override;
  void update() override;
  void SwitchLamp();
  void Restart();

 private:
  Sequence Countdown();
};

}  // namespace nr::demo
