// A world with the services a headless run of the game has (preferences in memory, input, HTTP,
// the platform, UI, audio without a device, physics), for programs that play levels unwatched.
#pragma once

#include <memory>

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/http/http_client.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/platform.h"
#include "engine/prefs/preferences.h"
#include "engine/render/quality_settings.h"
#include "engine/ui/ui_system.h"

namespace nr::test {

inline std::unique_ptr<World> make_playing_world(uint64_t seed = 11) {
  auto world = std::make_unique<World>(WorldOptions{.seed = seed});
  world->add_service(Preferences::open(":memory:"));
  auto in = std::make_unique<Input>();
  in->bind_defaults();
  world->add_service(std::move(in));
  world->add_service(std::make_unique<HttpClient>());
  world->add_service(std::make_unique<Platform>());
  world->add_service(std::make_unique<UiSystem>());
  world->add_service(std::make_unique<AudioSystem>(*world));
  QualitySettings::of(*world);
  PhysicsWorld::install(*world);
  return world;
}

}  // namespace nr::test
