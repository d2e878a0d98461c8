// The services a run of the game on the simulated clock has, as tests, benchmarks and
// play-throughs without a window set them up: a preferences store (in memory unless told),
// input with the default bindings, HTTP, the platform, the UI system, audio with no output,
// quality settings and physics.
#pragma once

#include <string>

namespace nr {
class World;
}

namespace nr::game {

void add_play_services(World& world, const std::string& prefs_path = ":memory:");

}  // namespace nr::game
