// RosterCamera: keeps the chase camera on the roster's current body. A body that carries its own
// camera (the soldier's first-person view rides in him) is seen through that one, and the chase
// camera is put away; any other body (a jeep, the parachutist) is followed by the chase camera.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/reflect/ref_codec.h"
#include "engine/reflect/type_builder.h"

namespace nr {
class VehicleCamera;
}

namespace nr::game {

class PlayerController;

// In a scene: one, beside the roster. The roster itself touches no camera: this follows its
// current body after every frame's updates, switching the moment the body changes. It must not
// sit on the chase camera's object, which it puts away.
class RosterCamera : public Component {
  NR_COMPONENT(RosterCamera, Component)
 public:
  NR_REQUIRED(Ref<PlayerController>, roster, "the body roster whose current body is followed");
  NR_REQUIRED(Ref<VehicleCamera>, chaseCamera, "the chase camera for bodies without a camera of their own");

  void check_data(std::vector<std::string>& problems) const override;
  void late_update() override;

  // The body the camera was last put on; null before the first frame or with no current body.
  GameObject* followed() const { return followed_.get(); }

 private:
  Ref<GameObject> followed_;
};

}  // namespace nr::game
