/*
 * Copies the player's driving controls into the input of one vehicle each frame and remembers that
 * vehicle, so that its input can be released later. update() asks car() which vehicle counts now,
 * releases the remembered one if the answer has changed, and only then writes new values.
 * on_disable() ends through the same release().
 */
#include "game/autoplay/driving_controls.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/core/game.h"
#include "game/core/general_model.h"
#include "game/core/model.h"
#include "kits/vehicle/vehicle_controller.h"

namespace nr::game {

NR_REGISTER_COMPONENT(DrivingControls)

void DrivingControls::reflect(TypeBuilder<DrivingControls>&) {}

VehicleController* DrivingControls::car() const {
  // A `vehicle` that was set settles the choice: if it is gone or inactive the answer is null,
  // with no fallback to the hub.
  if (vehicle.was_set()) {
    VehicleController* v = vehicle.get();
    return v && v->object().active_in_hierarchy() ? v : nullptr;
  }
  Game* hub = find_game();
  if (!hub || !hub->model || !hub->model->general) return nullptr;
  const GeneralModel& g = *hub->model->general;
  if (g.selected_player < 0 || size_t(g.selected_player) >= g.player.size()) return nullptr;
  GameObject* body = g.player[size_t(g.selected_player)].get();
  if (!body || !body->active_in_hierarchy()) return nullptr;
  return body->get_component<VehicleController>();
}

void DrivingControls::release() {
  if (VehicleController* v = driven_.get()) v->input.release();
  driven_ = nullptr;
}

void DrivingControls::update() {
  Input* in = world().service<Input>();
  VehicleController* v = car();
  // Done before the early return, so the old car is let go even when no new one takes over.
  if (v != driven_.get()) release();
  if (!in || !v) return;
  if (!throttle_.valid()) {
    throttle_ = in->control("Throttle");
    brake_ = in->control("Brake");
    steer_ = in->control("Steer");
    hand_brake_ = in->control("HandBrake");
  }
  driven_ = v;
  v->input.set_throttle(in->axis(throttle_));
  v->input.set_brake(in->axis(brake_));
  v->input.set_steering(in->axis(steer_));
  v->input.hand_brake = in->button(hand_brake_);
}

void DrivingControls::on_disable() { release(); }

}  // namespace nr::game
