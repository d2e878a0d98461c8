// CameraControl: the camera controller on the first-person camera. After every frame's
// movement it puts the camera at the player's eyes, looking the way he faces (tilted by the
// look pitch), or, in third-person view, zoomDistance behind and above him.
//
// Scene data:
//   playerObj          the player's character object (the camera follows it while it is active)
//   weaponObj          the weapon holder (it rides with the camera as its child)
//   thirdPersonActive  false; zoomDistance 3: how far behind the player the third-person view sits
//   rotating           false: set while the view is being turned by the look controller
//   eye_height         0.7: the eyes above the player's placement, for a player without a
//                      movement controller (one that has it says where his eyes are)
//   pitch              0: degrees the view looks down (negative: up)
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"

namespace nr {

class CameraControl : public Component {
  NR_COMPONENT(CameraControl, Component)
 public:
  Ref<GameObject> playerObj;
  Ref<GameObject> weaponObj;
  bool thirdPersonActive = false;
  bool rotating = false;
  float zoomDistance = 3;
  float eye_height = 0.7f;
  float pitch = 0;

  static void reflect(TypeBuilder<CameraControl>& t);
  void late_update() override;
};

}  // namespace nr
