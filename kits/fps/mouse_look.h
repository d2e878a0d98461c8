// MouseLook: the look controller, on the first-person camera beside its camera controller. The
// controls turn the soldier and tilt the camera (the walking controls); this component keeps the
// vertical look angle the weapons read (inputY, degrees, up positive), the recoil a shot kicks
// the view by (recoilX sideways, recoilY up, degrees, easing back at recoil_recovery), which the
// camera controller adds to the view, and whether the weapon aims inside a dead zone
// (dzAiming: the weapon moves in the zone before the view turns).
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"

namespace nr {

class MouseLook : public Component {
  NR_COMPONENT(MouseLook, Component)
 public:
  NR_FIELD(bool, dzAiming, "dead-zone aiming: the weapon moves within a zone before the view turns") = false;
  NR_FIELD(float, inputY, "state: the vertical look angle, degrees, up positive") = 0;
  NR_FIELD(float, recoilX, "state: sideways recoil, degrees") = 0;
  NR_FIELD(float, recoilY, "state: upward recoil, degrees") = 0;
  NR_FIELD(float, recoil_recovery, "how fast the recoil eases back (of the way per second)") = 6;
  NR_FIELD(float, max_recoil, "degrees the recoil adds up to at most") = 25;

  void update() override;
  // A shot's kick.
  void kick(float up, float sideways);
};

}  // namespace nr
