// Fuzz target: the configuration document as the server could send it, read as the handler reads
// it; now and then the whole answer path runs with the ad hub and the loading overlay as in the
// main menu. Every answer ends in the document applied or the built-in identifiers, never a crash.
#include <cstdint>
#include <string>

#include "engine/core/world.h"
#include "engine/json/json_value.h"
#include "engine/log/log.h"
#include "engine/prefs/preferences.h"
#include "engine/scene/scene_loader.h"
#include "game/services/ad_network.h"
#include "game/services/configuration_handler.h"
#include "fuzz/fuzz_world.h"

namespace {

constexpr const char* kHub = R"({"objects": [
  {"name": "Monetization", "components": [{"type": "CorvaneMonetization", "fields": {
    "Android_Package_Name": "com.nightrun.game", "default_UnityGameId": "4781236", "default_is_ads": true,
    "BannerAdPosition": "Bottom"}}]},
  {"name": "Configuration", "components": [{"type": "ConfigurationHandler", "fields": {"appId": "nightrun-android"}}]},
  {"name": "Loading", "components": [{"type": "CustomLoading"}]}
]})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static nr::World* world = nullptr;
  static nr::game::ConfigurationHandler* handler = nullptr;
  static int runs = 0;
  if (!world) {
    world = nr::fuzz::new_world();
    world->add_service(nr::Preferences::open(":memory:"));
    auto r = nr::SceneLoader(*world).load_text(kHub, "hub.json");
    if (!r.ok()) __builtin_trap();
    world->adopt(std::move(r.roots));
    world->step();
    handler = world->find_object_of_type<nr::game::ConfigurationHandler>();
    if (!handler) __builtin_trap();
  }
  std::string text(reinterpret_cast<const char*>(data), size);
  nr::game::AdNetwork read;
  (void)nr::game::ConfigurationHandler::read_document(text, read);
  // The whole answer path (apply or fall back, start the networks, the first ads) now and then:
  // it is the same for every document once read, and slow next to the read.
  if (++runs % 64 == 0) {
    handler->JSONstring = std::move(text);
    handler->DisplayData();
    world->run_frames(2);
  }
  nr::log::clear_recent();
  return 0;
}
