// ExtraFeatures: the viewpoint holder of a body.
#include "game/player/extra_features.h"

#include "engine/core/game_object.h"

namespace nr::game {

NR_REGISTER_COMPONENT(ExtraFeatures)

void ExtraFeatures::check_data(std::vector<std::string>& problems) const {
  if (const GameObject* angles = CameraAngle.get(); angles && angles->child_count() == 0)
    problems.push_back("CameraAngle: needs at least one viewpoint child, has none");
}

}  // namespace nr::game
