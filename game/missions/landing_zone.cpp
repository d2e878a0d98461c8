// LandingZone: watching the canopy come down, then the walk into the ring.
#include "game/missions/landing_zone.h"

#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "game/player/player_controller.h"
#include "kits/fps/parachute_body.h"

namespace nr::game {

NR_REGISTER_COMPONENT(LandingZone)

void LandingZone::check_data(std::vector<std::string>& problems) const {
  TaskFinisher::check_data(problems);
  if (walkingBody == PlayerName::none) problems.push_back("walkingBody: none (the soldier who walks into the ring)");
}

void LandingZone::hand_over(Vec3 at, const char* goal) {
  if (!task_is_current()) return;
  if (GameObject* spot = nextStartingPoint.get()) spot->transform().set_position(at);
  finish(goal);
}

void LandingZone::update() {
  if (!task_is_current()) return;
  GameObject* body = current_body();
  if (!body) return;
  const Vec3 centre = object().transform().position();
  if (walking_in_) {
    if (within(body->transform().position(), centre)) hand_over(body->transform().position(), "walked into the ring");
    return;
  }
  const ParachuteBody* canopy = body->get_component<ParachuteBody>();
  if (!canopy || !canopy->landed) return;
  const Vec3 feet = canopy->landing_point;
  if (within(feet, centre)) {
    // The next body stands where he stands: his middle, not his feet.
    hand_over(body->transform().position(), "landed in the ring");
    return;
  }
  // Down outside the ring: the soldier takes over where the canopy came down and walks in.
  PlayerController* r = roster();
  if (!r || r->getVehicleIndex(walkingBody) < 0) {
    log::warn("{} (LandingZone): landed outside the ring, but the roster has no body {} to walk in", object().path(),
              player_name_text(walkingBody));
    walking_in_ = true;  // reported once; the parachutist stays where he is
    return;
  }
  log::info("{} (LandingZone): landed outside the ring; walking in", object().path());
  walking_in_ = true;
  r->SetPlayer(walkingBody);
  r->SetPlayerStartingPoint(body);
  r->LockVehicles();
}

}  // namespace nr::game
