// The look controller: the vertical look angle and the recoil.
#include "kits/fps/mouse_look.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/time/time.h"
#include "kits/fps/camera_control.h"

namespace nr {

// kick() adds to the recoil within max_recoil either way; update() fades it, then rebuilds inputY
// from the sibling camera controller.
NR_REGISTER_COMPONENT(MouseLook)

void MouseLook::kick(float up, float sideways) {
  if (!std::isfinite(up) || !std::isfinite(sideways)) return;
  recoilY = std::clamp(recoilY + up, -max_recoil, max_recoil);
  recoilX = std::clamp(recoilX + sideways, -max_recoil, max_recoil);
}

void MouseLook::update() {
  const float dt = time().delta_time;
  if (dt > 0) {
    const float keep = std::exp(-std::max(0.0f, recoil_recovery) * dt);
    recoilX *= keep;
    recoilY *= keep;
    // Exponential decay only approaches zero, so tiny remainders are cut off.
    if (std::abs(recoilX) < 1e-4f) recoilX = 0;
    if (std::abs(recoilY) < 1e-4f) recoilY = 0;
  }
  // Pitch counts downward: a pitch of -10 with 2 degrees of recoil gives 12.
  if (CameraControl* cam = get_component<CameraControl>()) inputY = -cam->pitch + recoilY;
}

}  // namespace nr
