#include "app/autoplay_runner.h"

#include <cstdio>
#include <iostream>

#include "app/game_app.h"
#include "engine/scene/scene_manager.h"
#include "game/autoplay/autopilot.h"
#include "game/menus/level_selection.h"
#include "game/menus/vehicle_selection.h"

namespace nr::app {

namespace {
constexpr int kLevels = 10;
// Far longer than any level's countdown with its extra time: a pilot that gets nowhere ends.
constexpr double kLevelSeconds = 900;

// The level as autoplay_level sets it up, the pilot thinking before each of the window's steps.
int run_in_window(GameApp& app, int level, const game::AutopilotStyle& style) {
  game::LevelSelection::levelSelected = level;
  game::VehicleSelection::selectedVehicle = 0;
  std::cout << "autoplay: level " << level << " with car 0, in the window" << std::endl;
  if (!app.world().scenes().load_now("GamePlay")) {
    std::cerr << "the scene \"GamePlay\" did not load\n";
    return 1;
  }
  game::Autopilot pilot(app.world(), std::cout, style);
  bool released = false;
  const int rc = app.run_window([&] {
    if (pilot.result().outcome == game::AutoplayResult::Outcome::playing) {
      pilot.think();
    } else if (!released) {
      pilot.release();
      released = true;
    }
  });
  return rc;
}

}  // namespace

int run_autoplay(GameApp& app, const AppOptions& options) {
  if (options.level >= kLevels) {
    std::cerr << "there is no level " << options.level << " (levels 0 to " << kLevels - 1 << ")\n";
    return 2;
  }
  const int first = options.level >= 0 ? options.level : 0;
  game::AutopilotStyle style;
  if (options.pilot == "bold") style = game::AutopilotStyle::bold();
  if (options.pilot == "person") style = game::AutopilotStyle::person_like(options.seed);
  if (options.window) return run_in_window(app, first, style);
  const int last = options.level >= 0 ? options.level : kLevels - 1;
  bool all_won = true;
  for (int level = first; level <= last; ++level) {
    const game::AutoplayResult r = game::autoplay_level(app.world(), level, 0, std::cout, kLevelSeconds, style);
    char line[200];
    std::snprintf(line, sizeof line, "autoplay: level %d %s: %d medal(s), %.1f s of %.0f s, cash +%.0f (total %d)",
                  level, game::outcome_name(r.outcome), r.medals, double(r.time_used), double(r.total_time),
                  double(r.cash_earned), r.cash_total);
    std::cout << line << std::endl;
    all_won = all_won && r.won();
  }
  return all_won ? 0 : 1;
}

}  // namespace nr::app
