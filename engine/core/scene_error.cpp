// Raising a scene error, with the reference or array it is about when there is one.
#include "engine/core/scene_error.h"

namespace nr {

void throw_scene_error(const std::string& what) { throw SceneError(what); }
void throw_scene_error_about(const void* subject, const std::string& what) { throw SceneError(what, subject); }

}  // namespace nr
