// Fuzz target: the scene loader, over the game's own components and templates (data/). Any
// bytes load as a scene or give problems; nothing crashes and nothing half-built is kept.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/scene/scene_loader.h"
#include "fuzz/fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static nr::World* world = nr::fuzz::new_world();
  std::string text(reinterpret_cast<const char*>(data), size);
  nr::SceneLoader::Result r = nr::SceneLoader(*world).load_text(text, "fuzz.json");
  if (!r.ok() && !r.roots.empty()) std::abort();
  nr::log::clear_recent();
  return 0;
}
