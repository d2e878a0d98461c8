// nightrun --autoplay: the built-in pilot plays the level of --level (or every level, 0 to 9,
// one after another), printing a line per event it sees: headless on the simulated clock, or in
// the window, where it can be watched (and photographed with --screenshot). --pilot picks who
// plays: the steady pilot, a bold one (a good player), or a person on a keyboard.
#pragma once

#include "app/app_options.h"

namespace nr::app {

class GameApp;

// 0 when every level played was won, 1 when one was not, 2 for a level the game lacks.
int run_autoplay(GameApp& app, const AppOptions& options);

}  // namespace nr::app
