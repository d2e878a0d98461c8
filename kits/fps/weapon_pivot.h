// WeaponPivot: the weapon pivot and sway, on the first-person camera. Turning the view makes the
// weapon lag behind and catch up: every frame the change of the camera's heading and pitch sets
// the target animation offset (animOffsetTarg: x pitch, y yaw, z roll, degrees), which eases back
// to rest; the weapon holder pitches by its x, and the weapon in hand adds its y to its yaw and
// its z to its roll. Sway is scaled by the weapon's sway amounts (zoomed or not).
#pragma once

#include "engine/core/component.h"
#include "engine/math/vec3.h"
#include "engine/reflect/type_builder.h"

namespace nr {

class WeaponPivot : public Component {
  NR_COMPONENT(WeaponPivot, Component)
 public:
  NR_FIELD(Vec3, animOffsetTarg, "state: the sway offset, degrees (x pitch, y yaw, z roll)");
  NR_FIELD(bool, deadzoneZooming, "zooming keeps dead-zone aiming (shells and smoke follow the dead zone)") = false;
  NR_FIELD(Ref<GameObject>, weaponObj, "the weapon holder it pitches (null: the camera controller's)");
  NR_FIELD(float, sway_amount, "degrees of sway per degree the view turned in a frame") = 0.6f;
  NR_FIELD(float, max_sway, "degrees of sway at most") = 4;
  NR_FIELD(float, return_speed, "how fast the sway eases back (of the way per second)") = 8;

  void update() override;

 private:
  bool seen_ = false;
  float last_yaw_ = 0, last_pitch_ = 0;
};

}  // namespace nr
