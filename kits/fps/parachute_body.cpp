// ParachuteBody: per physics step, turn, then sweep his contact sphere along the glide and the
// sink; a surface met ends the flight, a wall only the glide.
#include "kits/fps/parachute_body.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/math/quat.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody.h"

namespace nr {

NR_REGISTER_COMPONENT(ParachuteBody)

namespace {
// Kept between him and what he lands on, so the next sweep does not start inside it.
constexpr float kSkin = 0.02f;

void keep_in(float& v, float lo, float hi, const char* name, const GameObject& o) {
  if (v >= lo && v <= hi) return;
  const float fixed = std::isfinite(v) ? std::clamp(v, lo, hi) : lo;
  log::warn("{} (ParachuteBody): {} {} is out of range {}..{}; {} is used", o.path(), name, v, lo, hi, fixed);
  v = fixed;
}
float clean(float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f; }
}  // namespace

void ParachuteBody::reflect(TypeBuilder<ParachuteBody>& t) {
  t.op("set_steer", &ParachuteBody::set_steer);
  t.op("set_brake", &ParachuteBody::set_brake);
}

void ParachuteBody::awake() {
  const GameObject& o = object();
  keep_in(sink_rate_, 0.1f, 50, "sink_rate", o);
  keep_in(glide_speed_, 0, 50, "glide_speed", o);
  keep_in(brake_speed_, 0, glide_speed_, "brake_speed", o);
  keep_in(turn_rate_, 0, 720, "turn_rate", o);
  keep_in(radius_, 0.05f, 5, "radius", o);
  keep_in(half_height_, radius_, 10, "half_height", o);
  keep_in(max_slope_, 0, 89, "max_slope", o);
  // The canopy carries him; the world's gravity and pushes do not.
  if (Rigidbody* rb = get_component<Rigidbody>()) rb->set_is_kinematic(true);
}

void ParachuteBody::on_enable() {
  // Shown again (a new jump): he is in the air until a step finds him standing.
  landed = false;
  landed_on.reset();
}

Vec3 ParachuteBody::sphere_center() const {
  return object().transform().position() + Vec3{0, radius_ - half_height_, 0};
}

bool ParachuteBody::supported() const {
  PhysicsWorld* pw = PhysicsWorld::of(world());
  RaycastHit hit;
  return pw && pw->sphere_cast(sphere_center() + Vec3{0, kSkin, 0}, radius_ * 0.95f, {0, -1, 0}, &hit, 3 * kSkin,
                               ground_mask_, TriggerQuery::ignore);
}

void ParachuteBody::land(Vec3 sphere_at, GameObject* surface) {
  Transform& t = object().transform();
  t.set_position(sphere_at + Vec3{0, half_height_ - radius_, 0});
  landed = true;
  landing_point = t.position() - Vec3{0, half_height_, 0};
  landed_on = surface;
}

void ParachuteBody::fixed_update() {
  PhysicsWorld* pw = PhysicsWorld::of(world());
  const float dt = time().fixed_delta_time;
  if (!pw || !(dt > 0)) return;
  if (landed) {
    if (supported()) return;
    landed = false;  // moved off what he stood on, or lifted to a new jump
    landed_on.reset();
  }
  Transform& t = object().transform();
  const float turn = clean(steer, -1, 1) * turn_rate_ * dt;
  if (turn != 0) t.set_rotation(Quat::euler(0, turn, 0) * t.rotation());

  Vec3 fwd = t.forward();
  fwd = Vec3{fwd.x, 0, fwd.z};
  fwd = fwd.length() > 1e-4f ? fwd.normalized() : Vec3{};
  const float b = clean(brake, 0, 1);
  const float speed = glide_speed_ + (brake_speed_ - glide_speed_) * b;
  const Vec3 glide = fwd * (speed * dt);
  const Vec3 sink{0, -sink_rate_ * dt, 0};
  const float slope_y = std::cos(max_slope_ * 3.14159265f / 180);

  Vec3 from = sphere_center();
  RaycastHit hit;
  Vec3 motion = glide + sink;
  const float length = motion.length();
  if (pw->sphere_cast(from, radius_, motion / length, &hit, length + kSkin, ground_mask_, TriggerQuery::ignore)) {
    if (hit.normal.y >= slope_y) {
      land(from + motion / length * std::max(0.0f, hit.distance - kSkin), hit.object.get());
      return;
    }
    // A wall: the glide stops against it for this step; he goes on sinking along it.
    motion = sink;
  }
  if (motion.y < 0 && motion.x == 0 && motion.z == 0 &&
      pw->sphere_cast(from, radius_, {0, -1, 0}, &hit, -motion.y + kSkin, ground_mask_, TriggerQuery::ignore)) {
    land(from + Vec3{0, -std::max(0.0f, hit.distance - kSkin), 0}, hit.object.get());
    return;
  }
  t.set_position(t.position() + motion);
}

}  // namespace nr
