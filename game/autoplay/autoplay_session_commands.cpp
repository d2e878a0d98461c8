/*
 * Adds a "pilot" command that lets an Autopilot play the running level for a limited time. The
 * pilot is kept between steps and replaced when the scene changes, so several steps can share one
 * run. Each step checks its numbers, plays, and fails only on bad numbers or a timeout; a lost
 * level ends it normally.
 */
#include "game/autoplay/autoplay_session_commands.h"

#include <memory>
#include <stdexcept>

#include "engine/core/world.h"
#include "engine/session/session_runner.h"
#include "game/autoplay/autopilot.h"

namespace nr::game {

namespace {

bool parse_number(const std::string& s, double& out) {
  try {
    size_t used = 0;
    out = std::stod(s, &used);
    // Trailing text such as "5s" is refused; stod throws if there is no number at all.
    return used == s.size() && out >= 0;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

void add_autoplay_session_commands(SessionRunner& runner) {
  // One pilot per scene load, so that it keeps count of what it has seen across the steps.
  struct State {
    std::unique_ptr<Autopilot> pilot;
    uint64_t scene = ~0ull;
  };
  // Shared, so copies of the command use the same pilot.
  auto state = std::make_shared<State>();
  runner.add_command("pilot", 1, 2, "pilot SECONDS [DESTINATIONS]", [state](SessionRunner& r, const SessionStep& step) {
    // -1 means no count was given, as parse_number() refuses negatives.
    double seconds = 0, count = -1;
    if (!parse_number(step.args[0], seconds) || (step.args.size() > 1 && !parse_number(step.args[1], count))) {
      r.fail(step, "SECONDS and DESTINATIONS must be numbers of 0 or more");
      return;
    }
    World& w = r.world();
    if (!state->pilot || state->scene != w.scene_serial()) {
      state->pilot = std::make_unique<Autopilot>(w, r.out());
      state->scene = w.scene_serial();
    }
    Autopilot& pilot = *state->pilot;
    const int before = pilot.result().destinations;
    const AutoplayResult::Outcome o = count < 0 ? pilot.play(seconds) : pilot.play_destinations(int(count), seconds);
    if (o == AutoplayResult::Outcome::timed_out)
      r.fail(step, "the level was still on after " + step.args[0] + " s (" +
                       std::to_string(pilot.result().destinations - before) + " destination(s) reached)");
  });
}

}  // namespace nr::game
