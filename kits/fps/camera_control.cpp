// The first-person camera follows the player's eyes.
#include "kits/fps/camera_control.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "kits/fps/fps_rigid_body_walker.h"
#include "kits/fps/mouse_look.h"

namespace nr {

// Builds the view afresh in late_update from the player's placement, pitch and the recoil held by
// MouseLook, so recoil never accumulates in pitch.
NR_REGISTER_COMPONENT(CameraControl)

void CameraControl::late_update() {
  GameObject* player = playerObj.get();
  if (!player || !player->active_in_hierarchy()) return;
  Transform& p = player->transform();
  float eye = eye_height;
  if (auto* walker = player->get_component<FPSRigidBodyWalker>()) eye = walker->eye_height();
  float kick_up = 0, kick_side = 0;
  if (auto* look = get_component<MouseLook>()) {
    kick_up = look->recoilY;
    kick_side = look->recoilX;
  }
  // Positive pitch looks down, so upward kick is subtracted. Pitch -80 with kick 20 gives -100,
  // held at -89 to keep the view from tipping over backwards.
  Quat look = p.rotation() * Quat::euler(std::clamp(pitch - kick_up, -89.0f, 89.0f), kick_side, 0);
  Vec3 at = p.position() + p.up() * eye;
  if (thirdPersonActive) at = at - (look * Vec3::forward()) * zoomDistance + p.up() * 0.5f;
  object().transform().set_position_and_rotation(at, look);
}

}  // namespace nr
