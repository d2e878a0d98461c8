// A target that falls when shot and stands up again.
#include "kits/fps/falling_target.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/time/time.h"

namespace nr {

// Counts hits down to zero, then runs one sequence that tips the target over, waits, raises it and
// restores its hit points. fallen_ guards the whole cycle, so hits taken while it falls, lies or
// rises are ignored.
NR_REGISTER_COMPONENT(FallingTarget)

void FallingTarget::reflect(TypeBuilder<FallingTarget>& t) {
  t.op("ApplyDamage", static_cast<void (FallingTarget::*)(float)>(&FallingTarget::ApplyDamage));
}

void FallingTarget::awake() {
  // Awake's values are what a reset returns to, so later changes to hitPoints do not alter the
  // restored amount.
  initial_hit_points_ = hitPoints;
  upright_ = object().transform().local_rotation();
}

void FallingTarget::ApplyDamage(const Damage& damage) {
  if (fallen_ || !std::isfinite(damage.amount)) return;
  hitPoints -= damage.amount;
  if (hitPoints > 0) return;
  fallen_ = true;
  ++knocked_;
  start_sequence("Fall", Fall());
}

void FallingTarget::ApplyDamage(float damage) {
  Damage d;
  d.amount = damage;
  ApplyDamage(d);
}

Sequence FallingTarget::Tip(Quat from, Quat to) {
  float total = std::max(fall_time, 0.0f);
  // A zero fall_time skips the loop, and with it the division by total.
  for (float t = 0; t < total;) {
    co_await next_frame();
    t += time().delta_time;
    object().transform().set_local_rotation(slerp(from, to, std::min(1.0f, t / total)));
  }
  // Lands exactly on the end rotation, also when the loop never ran.
  object().transform().set_local_rotation(to);
}

Sequence FallingTarget::Fall() {
  Quat down = upright_ * Quat::euler(-90, 0, 0);
  co_await Tip(upright_, down);
  // Without a positive reset_time it stays down for good, with fallen_ still set.
  if (reset_time <= 0) co_return;
  co_await wait_seconds(reset_time);
  co_await Tip(down, upright_);
  hitPoints = initial_hit_points_;
  fallen_ = false;
}

}  // namespace nr
