// PersonPilot: seeing (the guide, the probes), remembering a quarter second back, and the keys.
#include "game/autoplay/person_pilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"
#include "game/hud/destination_guide.h"
#include "game/player/vehicle_reset.h"
#include "kits/vehicle/vehicle_controller.h"

namespace nr::game {

namespace {
constexpr float kDegToRad = 0.0174532925f;
constexpr float kProbeAngles[PersonPilot::kProbes] = {-30, -12, 0, 12, 30};
constexpr size_t kMemory = 90;  // frames remembered: well over the reaction time
// The player's own bodies (the cars' layer, the soldier's) are not in the way.
constexpr LayerMask kProbeMask = LayerMask::default_raycast().without(10).without(11).without(20);

const char* const kKeys[] = {"Up", "Down", "Left", "Right", "W", "Q", "E", "Left Shift"};
}  // namespace

PersonPilot::PersonPilot(World& world, uint64_t seed) : world_(world), rng_(uint32_t(seed ^ (seed >> 32))) {
  seen_.resize(kMemory);
  forget();
}

DestinationGuide* PersonPilot::guide() {
  if (guide_scene_ != world_.scene_serial() || !guide_) {
    guide_scene_ = world_.scene_serial();
    guide_ = world_.find_object_of_type<DestinationGuide>();
  }
  return guide_.get();
}

VehicleReset* PersonPilot::reset() {
  if (reset_scene_ != world_.scene_serial() || !reset_) {
    reset_scene_ = world_.scene_serial();
    reset_ = world_.find_object_of_type<VehicleReset>();
  }
  return reset_.get();
}

void PersonPilot::forget() {
  for (Seen& s : seen_) s = Seen{};
  next_ = 0;
  // A person is never quicker than the reaction time; a little slower, by the run's seed.
  delay_ = kReaction + std::uniform_real_distribution<float>(0.0f, 0.05f)(rng_);
  backing_until_ = -1;
  reversing_since_ = -1;
  stuck_since_ = -1;
}

void PersonPilot::hold(std::string_view key, bool on) {
  if (!input_) input_ = world_.service<Input>();
  if (!input_) return;
  const auto it = std::find(held_.begin(), held_.end(), key);
  if (on && it == held_.end()) {
    input_->press_key(key);
    held_.push_back(key);
  } else if (!on && it != held_.end()) {
    input_->release_key(key);
    held_.erase(it);
  }
}

void PersonPilot::release() {
  for (const char* k : kKeys) hold(k, false);
}

void PersonPilot::look(GameObject& body, float speed, bool driving) {
  Seen s;
  s.t = world_.time().time;
  DestinationGuide* g = guide();
  s.has = g && g->has_target();
  if (s.has) {
    s.bearing = g->bearing();
    s.distance = g->distance();
  }
  s.speed = speed;
  const Transform& t = body.transform();
  s.upright = t.up().y > 0.5f;
  s.probe.fill(kSight);
  if (PhysicsWorld* physics = PhysicsWorld::of(world_)) {
    const Vec3 f = t.forward();
    const Vec3 from = t.position() + f * (driving ? 2.3f : 0.5f) + Vec3{0, driving ? 0.1f : 0.2f, 0};
    for (int i = 0; i < kProbes; ++i) {
      const float a = kProbeAngles[i] * kDegToRad;
      const Vec3 dir{f.x * std::cos(a) + f.z * std::sin(a), 0, -f.x * std::sin(a) + f.z * std::cos(a)};
      RaycastHit hit;
      if (physics->raycast(from, dir, &hit, kSight, kProbeMask, TriggerQuery::ignore)) s.probe[size_t(i)] = hit.distance;
    }
  }
  seen_[next_] = s;
  next_ = (next_ + 1) % seen_.size();
}

bool PersonPilot::recall(Seen& out, bool driving) const {
  const double now = world_.time().time;
  const Seen* late = nullptr;
  const Seen* before = nullptr;
  for (const Seen& s : seen_) {
    if (s.t <= 0 || s.t > now - delay_) continue;
    if (!late || s.t > late->t) late = &s;
  }
  if (!late) return false;
  for (const Seen& s : seen_)
    if (s.t > 0 && s.t <= late->t - 0.1 && (!before || s.t > before->t)) before = &s;
  out = *late;
  if (!driving) {
    float turned = 0;
    for (const Seen& s : seen_)
      if (s.t > late->t) turned += s.turning * kTurnSpeed * float(world_.time().delta_time);
    out.bearing = std::remainder(late->bearing - turned, 360.0f);
    return true;
  }
  // What it saw, carried on at the rate it was changing: a person leads a turn he is making.
  if (before && before->has && late->has) {
    const double span = late->t - before->t;
    const float rate = std::clamp(std::remainder(late->bearing - before->bearing, 360.0f) / float(span), -400.0f, 400.0f);
    out.bearing = std::remainder(late->bearing + rate * float(now - late->t), 360.0f);
  }
  return true;
}

void PersonPilot::drive(GameObject& car, VehicleController& vc) {
  for (const char* k : {"W", "Q", "E", "Left Shift"}) hold(k, false);
  look(car, vc.forward_speed(), true);
  Seen s;
  if (!recall(s, true) || !s.has) {
    release();
    return;
  }
  const double now = world_.time().time;
  // The Reset button on screen: press R.
  if (VehicleReset* r = reset(); r && r->offered()) {
    release();
    if (input_) {
      input_->press_key("R");
      input_->release_key("R");
    }
    return;
  }
  const float b = s.bearing, d = s.distance, v = s.speed;
  bool up = false, down = false, left = false, right = false;

  // The way lies behind: back towards it, the tail leading (backing, the steering swings the
  // tail the other way), until it is off to a side; then drive on.
  if (reversing_since_ < 0 && std::fabs(b) > 120 && v < 3) reversing_since_ = now;
  if (reversing_since_ >= 0) {
    const bool blocked_behind = now - reversing_since_ > 1.0 && std::fabs(v) < 0.3f;
    if (std::fabs(b) < 60 || now - reversing_since_ > 8 || blocked_behind) {
      reversing_since_ = -1;
      if (blocked_behind) {
        backing_until_ = -1;
        stuck_since_ = -1;
      }
    } else {
      const float tail = std::remainder(b - 180.0f, 360.0f);
      hold("Up", false);
      hold("Down", v > -6.0f);
      hold("Left", tail > 6);
      hold("Right", tail < -6);
      return;
    }
  }
  // Backing out of a spot: hold it for its time.
  if (now < backing_until_) {
    down = true;
    left = backing_steer_ < 0;
    right = backing_steer_ > 0;
  } else {
    const bool gas_held = std::find(held_.begin(), held_.end(), std::string_view("Up")) != held_.end();
    if (gas_held && std::fabs(v) < 0.5f) {
      if (stuck_since_ < 0) stuck_since_ = now;
    } else {
      stuck_since_ = -1;
    }
    // Stuck against something, or facing the wrong way at a crawl: back round. Backing, the
    // steering swings the nose the other way.
    if (stuck_since_ >= 0 && now - stuck_since_ > 1.2) {
      backing_until_ = now + 1.2;
      backing_steer_ = b > 0 ? -1.0f : 1.0f;
      stuck_since_ = -1;
      down = true;
    } else {
      const float ahead = std::min({s.probe[1], s.probe[2], s.probe[3]});
      const float stopping = v * v / 16.0f + 6.0f;
      const bool blocked = ahead < stopping && ahead < d;
      if (blocked) {
        // Round the obstacle on its clearer side.
        const bool go_left = s.probe[0] + s.probe[1] > s.probe[3] + s.probe[4];
        left = go_left;
        right = !go_left;
      } else {
        right = b > 6;
        left = b < -6;
      }
      float want = 14;
      if (std::fabs(b) > 20) want = 8;
      if (std::fabs(b) > 50) want = 5;
      if (blocked) want = std::min(want, std::max(3.0f, (ahead - 4.0f) * 0.8f));
      if (d < 25) want = std::min(want, 5.0f + d * 0.4f);
      if (v < want - 0.5f)
        up = true;
      else if (v > want + 1.5f && v > 1)
        down = true;
    }
  }
  hold("Up", up);
  hold("Down", down);
  hold("Left", left);
  hold("Right", right);
}

void PersonPilot::walk(GameObject& body) {
  for (const char* k : {"Up", "Down", "Left", "Right"}) hold(k, false);
  look(body, 0, false);
  Seen s;
  if (!recall(s, false) || !s.has) {
    release();
    return;
  }
  const double now = world_.time().time;
  const float b = s.bearing, d = s.distance;
  const bool forward = std::fabs(b) < 30 && d > 0.7f;
  hold("E", b > 4);
  hold("Q", b < -4);
  // Remembered with what it saw this frame, for leading the next decisions.
  seen_[(next_ + seen_.size() - 1) % seen_.size()].turning = b > 4 ? 1.0f : b < -4 ? -1.0f : 0.0f;
  hold("W", forward);
  hold("Left Shift", forward && std::fabs(b) < 15 && d > 8);

  // Walking into something (a kerb, a step): a hop.
  const Vec3 p = body.transform().position();
  if (forward && std::hypot(p.x - last_position_.x, p.z - last_position_.z) < 0.02f) {
    if (stuck_since_ < 0) stuck_since_ = now;
    if (now - stuck_since_ > 1.0 && input_) {
      input_->press_key("Space");
      input_->release_key("Space");
      stuck_since_ = now;
    }
  } else {
    stuck_since_ = -1;
  }
  last_position_ = p;
}

}  // namespace nr::game
