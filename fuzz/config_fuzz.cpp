// Fuzz target: the configuration document as the server could send it. The ad hub, the
// configuration handler and the loading overlay run as in the main menu; every answer ends in
// the document applied or the built-in identifiers, never a crash.
#include <cstdint>
#include <string>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/prefs/preferences.h"
#include "engine/scene/scene_loader.h"
#include "game/services/configuration_handler.h"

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
    nr::log::set_stderr(false);
    nr::WorldOptions o;
    o.data_dir = NR_DATA_DIR_FOR_FUZZ;
    o.seed = 1;
    world = new nr::World(std::move(o));
    world->add_service(nr::Preferences::open(":memory:"));
    auto r = nr::SceneLoader(*world).load_text(kHub, "hub.json");
    if (!r.ok()) __builtin_trap();
    world->adopt(std::move(r.roots));
    world->step();
    handler = world->find_object_of_type<nr::game::ConfigurationHandler>();
    if (!handler) __builtin_trap();
  }
  handler->JSONstring.assign(reinterpret_cast<const char*>(data), size);
  handler->DisplayData();
  // Let the ad simulators' pending work settle now and then, so it does not pile up.
  if (++runs % 256 == 0) world->run_frames(2);
  nr::log::clear_recent();
  return 0;
}
