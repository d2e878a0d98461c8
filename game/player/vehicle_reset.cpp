/*
 * Each frame the car is compared with the one tracked before, and a different car clears the
 * timers and the remembered road point. While the car is upright, the nearest road point within
 * reach is noted; two timers then measure how long it has been tipped over or held on the gas
 * without moving. Either timer reaching its limit raises the offer, which shows the button and
 * lets ResetVehicle act. ResetVehicle moves the car to the noted point and clears the offer, so
 * update must have run before it can do anything.
 */
#include "game/player/vehicle_reset.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "game/autoplay/driving_controls.h"
#include "game/core/game.h"
#include "game/core/general_model.h"
#include "game/core/model.h"
#include "game/player/crash_controller.h"
#include "kits/vehicle/vehicle_controller.h"

namespace nr::game {

NR_REGISTER_COMPONENT(VehicleReset)

namespace {
// Height is ignored: from the origin to (3, 5, 4) the result is 5.
float flat_distance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
// Above this the car is rolling again and the offer is withdrawn.
constexpr float kGoingAgain = 2.0f;
}  // namespace

void VehicleReset::reflect(TypeBuilder<VehicleReset>& t) { t.op("ResetVehicle", &VehicleReset::ResetVehicle); }

void VehicleReset::check_data(std::vector<std::string>& problems) const {
  if (GameObject* p = resetPoints.get(); p && p->child_count() == 0) problems.push_back("resetPoints: has no road points");
  // Written as a negated comparison so that a NaN is reported too.
  if (!(stuckSeconds >= 0)) problems.push_back("stuckSeconds: must not be negative");
}

VehicleController* VehicleReset::car() const {
  const auto* controls = object().get_component<DrivingControls>();
  return controls ? controls->car() : nullptr;
}

GameObject* VehicleReset::last_point() const {
  GameObject* points = resetPoints.get();
  if (!points || last_ < 0) return nullptr;
  return points->child(size_t(last_));
}

void VehicleReset::show_button(bool on) {
  if (GameObject* b = button.get(); b && b->active_self() != on) b->set_active(on);
}

// With tracked_ cleared, the next update sees any car as a new one, and that is where the timers
// and last_ are reset.
void VehicleReset::on_enable() {
  // A body switch or a new car starts the watch afresh.
  tracked_ = nullptr;
  offered_ = false;
  show_button(false);
}

void VehicleReset::on_disable() {
  offered_ = false;
  show_button(false);
}

void VehicleReset::update() {
  Input* in = world().service<Input>();
  VehicleController* v = car();
  if (v != tracked_.get()) {
    tracked_ = v;
    last_ = -1;
    upside_down_for_ = stuck_for_ = 0;
    offered_ = false;
  }
  const GeneralModel* g = find_game() && game().model ? game().model->general.get() : nullptr;
  auto* crash = v ? v->object().get_component<CrashController>() : nullptr;
  if (!v || !g || g->isGameOver || g->isLevelComplete || (crash && crash->crashed())) {
    offered_ = false;
    show_button(false);
    return;
  }
  const Transform& t = v->object().transform();
  const Vec3 p = t.position();

  // The road point passed last: the nearest within reach, upright and on the road.
  const bool upright = t.up().y > 0.7f;
  if (GameObject* points = resetPoints.get(); points && upright) {
    // Starting from passRadius means only points closer than that count. At the default of 10,
    // distances of 12, 8 and 6 pick the last; if none is in reach, last_ keeps its earlier value.
    float best = passRadius;
    for (size_t i = 0; i < points->child_count(); ++i) {
      const float d = flat_distance(p, points->child(i)->transform().position());
      if (d < best) {
        best = d;
        last_ = int(i);
      }
    }
  }

  const float dt = time().delta_time;
  const Rigidbody* rb = v->body();
  const float speed = rb ? rb->velocity().length() : std::fabs(v->forward_speed());
  if (in && !throttle_.valid()) {
    throttle_ = in->control("Throttle");
    reset_ = in->control("Reset");
  }
  const bool gas = v->input.throttle > 0.1f || (in && in->axis(throttle_) > 0.1f);
  // The up vector's y is 1 on the wheels, 0 on the side and -1 on the roof. Dropping below 0.3
  // takes a tilt of about 73 degrees, and a single frame above it restarts the count.
  upside_down_for_ = t.up().y < 0.3f ? upside_down_for_ + dt : 0;
  // Letting go of the gas for one frame also returns this to zero, so a parked car is never
  // counted as stuck.
  stuck_for_ = gas && speed < stuckSpeed ? stuck_for_ + dt : 0;
  if (upside_down_for_ >= stuckSeconds || stuck_for_ >= stuckSeconds) offered_ = true;
  // With the default stuckSpeed of 0.5, a car creeping at 1 m/s stops counting as stuck but keeps
  // an offer already made.
  if (offered_ && speed > kGoingAgain && t.up().y > 0.7f) offered_ = false;
  show_button(offered_);
  if (offered_ && in && in->button_down(reset_)) ResetVehicle();
}

void VehicleReset::ResetVehicle() {
  VehicleController* v = tracked_.get();
  if (!offered_ || !v) return;
  GameObject* points = resetPoints.get();
  GameObject* at = last_point();
  if (!at && points) {
    // Never near a road point yet: the nearest one.
    float best = 1e30f;
    const Vec3 p = v->object().transform().position();
    for (size_t i = 0; i < points->child_count(); ++i) {
      const float d = flat_distance(p, points->child(i)->transform().position());
      if (d < best) {
        best = d;
        at = points->child(i);
      }
    }
  }
  if (!at) return;
  Transform& t = v->object().transform();
  // Along the road, the way the car was facing.
  Quat q = at->transform().rotation();
  const Vec3 road = q * Vec3::forward(), had = t.forward();
  // A negative dot product means the car faced against the point's heading. For road (0, 0, 1) and
  // car (0.6, 0, -0.8) it is -0.8, so the heading is turned half round.
  if (road.x * had.x + road.z * had.z < 0) q = Quat::euler(0, 180, 0) * q;
  if (Rigidbody* rb = v->body()) {
    // Both velocities are cleared, or the car would carry its old slide and spin to the new place.
    rb->set_velocity({});
    rb->set_angular_velocity({});
  }
  t.set_position_and_rotation(at->transform().position(), q);
  v->input.release();
  offered_ = false;
  upside_down_for_ = stuck_for_ = 0;
  show_button(false);
}

}  // namespace nr::game
