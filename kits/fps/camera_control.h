// CameraControl: the camera controller on the first-person camera. After every frame's
// movement it puts the camera at the player's eyes, looking the way he faces (tilted by the
// look pitch, plus the look controller's recoil), or, in third-person view, zoomDistance behind
// and above him.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"

namespace nr {

class CameraControl : public Component {
  NR_COMPONENT(CameraControl, Component)
 public:
  NR_FIELD(Ref<GameObject>, playerObj, "the player's character object (the camera follows it while it is active)");
  NR_FIELD(Ref<GameObject>, weaponObj, "the weapon holder (it rides with the camera, under it)");
  NR_FIELD(bool, thirdPersonActive, "the view is behind the player") = false;
  NR_FIELD(bool, rotating, "state: the view is being turned") = false;
  NR_FIELD(float, zoomDistance, "metres behind the player in third-person view") = 3;
  NR_FIELD(float, eye_height, "the eyes above the player's placement, for a player without a movement controller") = 0.7f;
  NR_FIELD(float, pitch, "degrees the view looks down (negative: up)") = 0;

  void late_update() override;
};

}  // namespace nr
