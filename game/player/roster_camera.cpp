// RosterCamera: switching the view with the current body.
#include "game/player/roster_camera.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "game/player/player_controller.h"
#include "kits/vehiclecam/vehicle_camera.h"

namespace nr::game {

NR_REGISTER_COMPONENT(RosterCamera)

void RosterCamera::check_data(std::vector<std::string>& problems) const {
  const VehicleCamera* chase = chaseCamera.get();
  if (chase && &chase->object() == &object())
    problems.push_back("sits on the chase camera's own object: putting the camera away would stop it");
}

void RosterCamera::late_update() {
  PlayerController* r = roster.get();
  VehicleCamera* chase = chaseCamera.get();
  if (!r || !chase) return;
  GameObject* body = r->m_player();
  // The camera is touched only on a change of body, so whatever else moves or hides it between
  // changes is left alone. At the start, with no current body, both sides are null and nothing
  // happens.
  if (body == followed_.get()) return;
  followed_ = body;
  if (!body) return;  // no current body: the view stays where it is
  const bool own_view = body->get_component_in_children<Camera>(true) != nullptr;
  chase->object().set_active(!own_view);
  if (own_view) return;
  // The target is set before the snap, so the snap works from the new body and not from the one
  // just left.
  chase->set_target(body);
  chase->snap();
}

}  // namespace nr::game
