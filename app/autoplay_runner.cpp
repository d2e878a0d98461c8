// nightrun --autoplay: plays the chosen levels with the chosen pilot and prints what happens.
#include "app/autoplay_runner.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "app/game_app.h"
#include "engine/scene/scene_manager.h"
#include "game/autoplay/autopilot.h"
#include "game/autoplay/operation_pilot.h"
#include "game/menus/level_selection.h"
#include "game/menus/vehicle_selection.h"

namespace nr::app {

namespace {
// Plays a run of levels or of operations one after another and turns their results into the exit
// code. run_autoplay chooses between the two kinds, checks the number asked for and answers 2 for
// one out of range. Without a window each level or operation is one blocking call. With a window,
// the callback given to run_window lets the pilot think before each frame, and when a level ends
// it reports the result and begins the next. A lost or timed-out level does not stop the run; it
// only clears all_won.
constexpr int kLevels = 10;
// Far longer than any level's countdown with its extra time: a pilot that gets nowhere ends.
constexpr double kLevelSeconds = 900;


void report(const game::AutoplayResult& r) {
  char line[200];
  std::snprintf(line, sizeof line, "autoplay: level %d %s: %d medal(s), %.1f s of %.0f s, cash +%.0f (total %d)",
                r.level, game::outcome_name(r.outcome), r.medals, double(r.time_used), double(r.total_time),
                double(r.cash_earned), r.cash_total);
  std::cout << line << std::endl;
}

// In the window the pilot looks before every frame the window draws, so it can be watched (or
// photographed with --screenshot); the levels follow one another as headless.
int run_autoplay_window(GameApp& app, int first, int last, const game::AutopilotStyle& style) {
  World& world = app.world();
  std::unique_ptr<game::Autopilot> pilot;
  int level = first;
  double level_end = 0;
  bool all_won = true;
  // Starts level n. The old pilot goes before the load, while the scene it was built on is still
  // there, and the chosen level and car are set before the load because the scene picks its level
  // on its first frames.
  auto begin = [&](int n) {
    game::LevelSelection::levelSelected = n;
    game::VehicleSelection::selectedVehicle = 0;
    std::cout << "autoplay: level " << n << " with car 0" << std::endl;
    pilot.reset();
    if (!world.scenes().load_now("GamePlay")) {
      std::cout << "autoplay: the scene \"GamePlay\" did not load" << std::endl;
      return false;
    }
    pilot = std::make_unique<game::Autopilot>(world, std::cout, style);
    // The limit is set afresh for each level and counts unscaled time, so a changed time scale
    // does not stretch it.
    level_end = world.time().unscaled_time + kLevelSeconds;
    return true;
  };
  if (!begin(level)) return 1;
  // Returning true lets the frame be drawn and false ends the window's run. The callback shares
  // level, pilot and level_end with begin, so after begin(++level) the next call already steers
  // the new level.
  const int shown = app.run_window([&] {
    if (pilot->result().outcome == game::AutoplayResult::Outcome::playing &&
        world.time().unscaled_time < level_end) {
      pilot->think();
      return true;
    }
    pilot->release();
    game::AutoplayResult r = pilot->result();
    // A result still marked playing can get here only because the limit has passed, so it is
    // reported as timed out.
    if (r.outcome == game::AutoplayResult::Outcome::playing) r.outcome = game::AutoplayResult::Outcome::timed_out;
    r.level = level;
    report(r);
    all_won = all_won && r.won();
    if (level >= last) return false;
    return begin(++level);
  });
  // A failure of the window itself outranks the results of the levels.
  if (shown != 0) return shown;
  return all_won ? 0 : 1;
}

constexpr int kOperations = 5;

void report(const game::OperationResult& r) {
  char line[200];
  // snprintf cuts a long task name to fit the 200 bytes, terminator included.
  std::snprintf(line, sizeof line, "autoplay: operation %d %s: %.1f s, last task %s", r.operation,
                game::operation_outcome_name(r.outcome), r.seconds, r.task.c_str());
  std::cout << line << std::endl;
}

// The operations, in the window: the pilot thinks before every frame drawn.
int run_operations_window(GameApp& app, int first, int last) {
  World& world = app.world();
  std::unique_ptr<game::OperationPilot> pilot;
  int operation = first;
  double end = 0;
  bool all_won = true;
  // As with the levels, the old pilot is destroyed before the new operation loads. The limit here
  // counts the world's time and not its unscaled time.
  auto begin = [&](int n) {
    pilot.reset();
    if (!game::begin_operation(world, n)) {
      std::cout << "autoplay: operation " << n << " did not load" << std::endl;
      return false;
    }
    pilot = std::make_unique<game::OperationPilot>(world, n, std::cout);
    end = world.time().time + kLevelSeconds;
    return true;
  };
  if (!begin(operation)) return 1;
  const int shown = app.run_window([&] {
    if (pilot->result().outcome == game::OperationResult::Outcome::playing && world.time().time < end) {
      pilot->think();
      return true;
    }
    pilot->release();
    game::OperationResult r = pilot->result();
    if (r.outcome == game::OperationResult::Outcome::playing) r.outcome = game::OperationResult::Outcome::timed_out;
    report(r);
    all_won = all_won && r.won();
    if (operation >= last) return false;
    return begin(++operation);
  });
  if (shown != 0) return shown;
  return all_won ? 0 : 1;
}

int run_operations(GameApp& app, const AppOptions& options) {
  int first = 1, last = kOperations;
  if (options.operation != "all") {
    char* end = nullptr;
    const long n = std::strtol(options.operation.c_str(), &end, 10);
    // The number must use up the whole text: "3x" leaves end at the x and is refused. A number too
    // big for long is clamped by strtol and fails the range test, so the cast to int below gets 1
    // to 5.
    if (options.operation.empty() || *end != '\0' || n < 1 || n > kOperations) {
      std::cerr << "there is no operation \"" << options.operation << "\" (operations 1 to " << kOperations
                << ", or all)\n";
      return 2;
    }
    first = last = int(n);
  }
  if (options.window) return run_operations_window(app, first, last);
  bool all_won = true;
  for (int n = first; n <= last; ++n) {
    const game::OperationResult r = game::autoplay_operation(app.world(), n, std::cout, kLevelSeconds);
    report(r);
    all_won = all_won && r.won();
  }
  return all_won ? 0 : 1;
}

}  // namespace

int run_autoplay(GameApp& app, const AppOptions& options) {
  if (!options.operation.empty()) return run_operations(app, options);
  // A negative level means all of them: the default -1 plays 0 to 9, while 4 gives first = last =
  // 4. Level 10 is refused here.
  if (options.level >= kLevels) {
    std::cerr << "there is no level " << options.level << " (levels 0 to " << kLevels - 1 << ")\n";
    return 2;
  }
  const int first = options.level >= 0 ? options.level : 0;
  const int last = options.level >= 0 ? options.level : kLevels - 1;
  // The default style is the steady pilot; the seed matters to the person-like one alone.
  // Operations have returned above and take no style.
  game::AutopilotStyle style;
  if (options.pilot == "bold") style = game::AutopilotStyle::bold();
  if (options.pilot == "person") style = game::AutopilotStyle::person_like(options.seed);
  if (options.window) return run_autoplay_window(app, first, last, style);
  bool all_won = true;
  for (int level = first; level <= last; ++level) {
    game::AutoplayResult r = game::autoplay_level(app.world(), level, 0, std::cout, kLevelSeconds, style);
    r.level = level;
    report(r);
    all_won = all_won && r.won();
  }
  return all_won ? 0 : 1;
}

}  // namespace nr::app
