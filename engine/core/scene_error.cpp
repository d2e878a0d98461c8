#include "engine/core/scene_error.h"

namespace nr {

void throw_scene_error(const std::string& what) { throw SceneError(what); }

}  // namespace nr
