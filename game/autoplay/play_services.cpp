// The services of a run on the simulated clock.
#include "game/autoplay/play_services.h"

#include <memory>

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/http/http_client.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/platform.h"
#include "engine/prefs/preferences.h"
#include "engine/render/quality_settings.h"
#include "engine/ui/ui_system.h"

namespace nr::game {

// Each service made here is handed to the world, which owns it from then on. Call it before
// loading a scene, since components look up services such as Input from the world.
void add_play_services(World& world, const std::string& prefs_path) {
  world.add_service(Preferences::open(prefs_path));
  auto in = std::make_unique<Input>();
  // Bound before the move, because `in` is empty afterwards.
  in->bind_defaults();
  world.add_service(std::move(in));
  world.add_service(std::make_unique<HttpClient>());
  world.add_service(std::make_unique<Platform>());
  world.add_service(std::make_unique<UiSystem>());
  world.add_service(std::make_unique<AudioSystem>(world));
  // Called for its effect on the world; the result is not needed here.
  QualitySettings::of(world);
  PhysicsWorld::install(world);
}

}  // namespace nr::game
