// nightrun --autoplay: plays the chosen levels with the chosen pilot and prints what happens.
#include "app/autoplay_runner.h"

#include <cstdio>
#include <iostream>

#include "app/game_app.h"
#include "game/autoplay/autopilot.h"

namespace nr::app {

namespace {
constexpr int kLevels = 10;
// Far longer than any level's countdown with its extra time: a pilot that gets nowhere ends.
constexpr double kLevelSeconds = 900;
}  // namespace

int run_autoplay(GameApp& app, const AppOptions& options) {
  if (options.level >= kLevels) {
    std::cerr << "there is no level " << options.level << " (levels 0 to " << kLevels - 1 << ")\n";
    return 2;
  }
  const int first = options.level >= 0 ? options.level : 0;
  const int last = options.level >= 0 ? options.level : kLevels - 1;
  game::AutopilotStyle style;
  if (options.pilot == "bold") style = game::AutopilotStyle::bold();
  if (options.pilot == "person") style = game::AutopilotStyle::person_like(options.seed);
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
