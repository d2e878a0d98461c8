/*
 * Settles each reference the moment it is read, by a path look-up among the world's live objects,
 * and keeps the first failure over later ones.
 */
#include "engine/scene/live_load_context.h"

#include "engine/core/world.h"

namespace nr {

void LiveLoadContext::error(const std::string& what) {
  if (problem_.empty()) problem_ = what;
}

void LiveLoadContext::defer_ref(const std::string& path, std::function<std::string(GameObject&)> bind) {
  GameObject* o = world_.find_path(path, true);
  if (!o) return error("no object at \"" + path + "\"");
  const std::string p = bind(*o);
  if (!p.empty()) error("\"" + path + "\" " + p);
}

}  // namespace nr
