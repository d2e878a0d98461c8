/*
 * Runs a restartable countdown that ends by switching a lamp after a short delay. Starting the
 * component counts the run and calls Restart, which launches the sequence; the sequence then
 * schedules SwitchLamp by name.
 */
#include "game/demo/demo_countdown.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/prefs/preferences.h"

namespace nr::demo {

NR_REGISTER_COMPONENT(DemoCountdown)

void DemoCountdown::reflect(TypeBuilder<DemoCountdown>& t) {
  t.op("SwitchLamp", &DemoCountdown::SwitchLamp);
  t.op("Restart", &DemoCountdown::Restart);
}

void DemoCountdown::start() {
  // Counted here and not in Restart, so restarting does not add a run; without a preferences
  // service the count is skipped.
  if (auto* prefs = world().service<Preferences>()) prefs->set_int(runsKey, prefs->get_int(runsKey) + 1);
  Restart();
}

// Restart leaves this total alone, so it spans restarts.
void DemoCountdown::update() { elapsed += time().delta_time; }

void DemoCountdown::Restart() {
  // Both the old sequence and a lamp call still pending must go first, or two countdowns would
  // share remaining and the old call would switch the lamp during the new count.
  stop_sequence("Countdown");
  cancel_invoke("SwitchLamp");
  liftedOff = false;
  start_sequence("Countdown", Countdown());
}

Sequence DemoCountdown::Countdown() {
  // Rounds up to whole steps: 2.5 gives 3 waits of one second. Zero or less skips the loop and
  // lifts off at once.
  remaining = int(std::ceil(seconds));
  while (remaining > 0) {
    log::info("demo: {}", remaining);
    co_await wait_seconds(1.0);
    --remaining;
  }
  liftedOff = true;
  log::info("demo: lift-off");
  invoke("SwitchLamp", lampDelay);
}

void DemoCountdown::SwitchLamp() {
  lamp->set_active(!lamp->active_self());
  log::info("demo: lamp {}", lamp->active_self() ? "on" : "off");
}

}  // namespace nr::demo
