// ExtraFeatures: a body's set of camera viewpoints for the chase camera.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/ref_codec.h"
#include "engine/reflect/type_builder.h"

namespace nr::game {

// On each vehicle of the roster (and any body the camera button may serve).
class ExtraFeatures : public Component {
  NR_COMPONENT(ExtraFeatures, Component)
 public:
  NR_REQUIRED(Ref<GameObject>, CameraAngle,
              "the holder of the viewpoints: one child per viewpoint, child 0 the standard chase view; the camera "
              "button cycles through them (CameraController)");

  void check_data(std::vector<std::string>& problems) const override;
};

}  // namespace nr::game
