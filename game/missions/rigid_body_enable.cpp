// RigidBodyEnable: the soldier's rigid-body state switched on.
#include "game/missions/rigid_body_enable.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "kits/fps/first_person_body.h"
#include "kits/fps/fps_rigid_body_walker.h"

namespace nr::game {

// On enable, goes from the movement controller to its walking body and on to that body's
// Rigidbody, readying each before looking up the next, since each is reached through the one
// before.
NR_REGISTER_COMPONENT(RigidBodyEnable)

void RigidBodyEnable::reflect(TypeBuilder<RigidBodyEnable>&) {}

void RigidBodyEnable::on_enable() {
  auto* walker = get_component<FPSRigidBodyWalker>();
  if (!walker) throw_scene_error(object().path() + " has no movement controller (FPSRigidBodyWalker)");
  walker->set_enabled(true);
  FirstPersonBody* legs = walker->body();
  if (!legs) throw_scene_error(object().path() + " has no walking body (FirstPersonBody) for its movement controller");
  legs->set_enabled(true);
  Rigidbody* rb = legs->body();
  // A throw here leaves the controller and walking body already switched on; nothing is rolled
  // back.
  if (!rb) throw_scene_error(object().path() + " has no Rigidbody under its walking body");
  rb->set_is_kinematic(false);
}

}  // namespace nr::game
