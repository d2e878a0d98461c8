// FirstPersonBody: per physics step, ground check, height, then the velocity the controls ask.
#include "kits/fps/first_person_body.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace nr {

// Drives a Rigidbody as an upright capsule by writing its velocity once per physics step. awake
// clamps the tuned values, takes the standing size from the capsule and sets configured_, without
// which fixed_update does nothing. A step changes the height first, because the ground probe and
// the crouched flag depend on it, then probes the ground, then builds a horizontal and a vertical
// velocity. The probe hands its result on through grounded, ground_normal and ground_gap_.
NR_REGISTER_COMPONENT(FirstPersonBody)

void FirstPersonBody::reflect(TypeBuilder<FirstPersonBody>& t) {
  t.op("jump", &FirstPersonBody::jump);
  t.op("set_crouch", &FirstPersonBody::set_crouch);
  t.op("toggle_crouch", &FirstPersonBody::toggle_crouch);
  t.op("set_run", &FirstPersonBody::set_run);
}

namespace {
// NaN fails this range test too and is replaced. Non-finite values become lo, finite ones the
// nearer bound: for 0..89, 120 becomes 89 but infinity becomes 0.
void keep_in(float& v, float lo, float hi, const char* name, const GameObject& o) {
  if (v >= lo && v <= hi) return;
  float fixed = std::isfinite(v) ? std::clamp(v, lo, hi) : lo;
  log::warn("{} (FirstPersonBody): {} {} is out of range {}..{}; {} is used", o.path(), name, v, lo, hi, fixed);
  v = fixed;
}
float clean_axis(float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; }
}  // namespace

Rigidbody* FirstPersonBody::body() const { return object().get_component<Rigidbody>(); }

void FirstPersonBody::awake() {
  const GameObject& o = object();
  keep_in(walk_speed_, 0, 100, "walk_speed", o);
  keep_in(run_speed_, 0, 100, "run_speed", o);
  keep_in(crouch_speed_, 0, 100, "crouch_speed", o);
  keep_in(back_speed_factor_, 0, 1, "back_speed_factor", o);
  keep_in(acceleration_, 0.1f, 1000, "acceleration", o);
  keep_in(air_control_, 0, 1, "air_control", o);
  keep_in(jump_height_, 0, 20, "jump_height", o);
  keep_in(gravity_, 0, 200, "gravity", o);
  keep_in(crouch_rate_, 0.1f, 100, "crouch_rate", o);
  keep_in(max_slope_, 0, 89, "max_slope", o);
  keep_in(ground_check_distance_, 0, 2, "ground_check_distance", o);
  capsule = object().get_component<CapsuleCollider>();
  Rigidbody* rb = body();
  if (!rb || !capsule) {
    log::error("{} (FirstPersonBody): needs a Rigidbody and a CapsuleCollider on the same object; it will not move",
               object().path());
    return;
  }
  // Upright, sliding freely along walls, falling by its own gravity.
  rb->set_freeze_rotation(true);
  rb->set_use_gravity(false);
  rb->set_drag(0);
  capsule->set_friction(0);
  // The height and centre read here are the reference for later crouching, so the capsule must
  // have its standing size when the body wakes.
  standing_height_ = capsule->height();
  // Has to wait for the capsule's height, its upper bound. The std::min keeps lo from exceeding
  // hi, which std::clamp requires, on a capsule shorter than 0.2 m.
  keep_in(crouch_height_, std::min(0.2f, standing_height_), standing_height_, "crouch_height", o);
  base_center_ = capsule->center();
  height_ = standing_height_;
  configured_ = true;
}

void FirstPersonBody::jump() { jump_asked_ = true; }

void FirstPersonBody::check_ground(float half_height, float radius) {
  PhysicsWorld* pw = body()->physics();
  grounded = false;
  ground_gap_ = 0;
  if (!pw) return;
  Transform& t = object().transform();
  // A ball a little narrower than the capsule, swept down from its middle, passing through the
  // capsule it starts in.
  float ball = radius * 0.9f;
  Vec3 from = t.transform_point(capsule->center());
  // How far the ball travels when the feet just touch level ground. Half height 1 and radius 0.4
  // give a ball of 0.36 and a rest of 0.64, so a hit at 0.70 means a gap of 0.06.
  float rest = half_height - ball;
  RaycastHit hit;
  if (!pw->sphere_cast(from, ball, {0, -1, 0}, &hit, rest + ground_check_distance_, ground_mask_, TriggerQuery::ignore,
                       body()))
    return;
  if (hit.rigidbody.get() == body()) return;
  // The normal's y is the cosine of the slope: at 45 degrees the limit is about 0.707, and a
  // steeper face leaves the body airborne.
  if (hit.normal.y < std::cos(max_slope_ * 3.14159265f / 180)) return;
  grounded = true;
  ground_normal = hit.normal;
  // On a slope the narrower ball meets the ground a little lower than the capsule's own round
  // end does; that much is no gap.
  ground_gap_ = hit.distance - rest - (radius - ball) * (1 / std::max(hit.normal.y, 0.1f) - 1);
}

bool FirstPersonBody::room_to_stand() const {
  PhysicsWorld* pw = body()->physics();
  if (!pw || height_ >= standing_height_) return true;
  float r = capsule->radius();
  // Starts at the centre of the capsule's upper round end and sweeps the missing height plus 5 cm:
  // 0.85 m when 1.2 of 2 m tall.
  Vec3 top = object().transform().transform_point(capsule->center() + Vec3{0, height_ / 2 - r, 0});
  RaycastHit hit;
  return !pw->sphere_cast(top, r * 0.9f, {0, 1, 0}, &hit, standing_height_ - height_ + 0.05f, ground_mask_,
                          TriggerQuery::ignore, body());
}

void FirstPersonBody::change_height(float dt) {
  float target = crouch_input ? crouch_height_ : standing_height_;
  // Under a low ceiling the body holds its present height, even half risen, and tries again next
  // step.
  if (target > height_ && !room_to_stand()) target = height_;
  if (target == height_) return;
  float step = crouch_rate_ * dt;
  height_ += std::clamp(target - height_, -step, step);
  // The feet stay where they are; the head comes down.
  capsule->set_height(height_);
  capsule->set_center(base_center_ - Vec3{0, (standing_height_ - height_) / 2, 0});
}

void FirstPersonBody::fixed_update() {
  Rigidbody* rb = body();
  if (!configured_ || !rb || !capsule || !rb->in_world() || rb->is_kinematic()) {
    jump_asked_ = false;
    return;
  }
  const float dt = time().fixed_delta_time;
  // The negated test also stops on NaN; the division by dt further down needs a positive step.
  if (!(dt > 0)) return;

  change_height(dt);
  crouched = height_ < standing_height_ - 1e-3f;
  Vec3 v = rb->velocity();
  // Just after take-off the ground is still within reach of the probe, which would end the jump at
  // once, so it is skipped while the body rises. The counter limits this to 1000 steps.
  if (jumping && v.y > 0.1f && jump_steps_++ < 1000) {
    grounded = false;  // on the way up
  } else {
    check_ground(height_ / 2, capsule->radius());
  }

  // What the controls ask, in the body's own heading.
  Transform& t = object().transform();
  Vec3 fwd = t.forward(), right = t.right();
  fwd = Vec3{fwd.x, 0, fwd.z}.normalized();
  right = Vec3{right.x, 0, right.z}.normalized();
  float ix = clean_axis(inputX), iy = clean_axis(inputY);
  Vec3 wish = right * ix + fwd * iy;
  // Full diagonal input has length 1.41 and would outrun straight walking. Shorter input is left
  // alone, so a half push stays slow.
  if (wish.length() > 1) wish = wish.normalized();
  sprintActive = run_input && canRun && grounded && !crouched && iy > 0.1f;
  float speed = crouched ? crouch_speed_ : sprintActive ? run_speed_ : walk_speed_;
  // Slows in proportion to the backward input: with factor 0.7, -1 gives 0.7 of the speed and -0.5
  // gives 0.85.
  if (iy < 0) speed *= 1 + (back_speed_factor_ - 1) * -iy;
  Vec3 target = wish * speed;

  Vec3 flat{v.x, 0, v.z};
  float accel = acceleration_ * (grounded ? 1 : air_control_) * dt;
  Vec3 change = target - flat;
  // Limits the change, not the speed: 25 m/s² over 0.02 s allows 0.5 m/s a step, so reaching 4 m/s
  // takes 8 steps.
  if (change.length() > accel) change = change.normalized() * accel;
  flat += change;

  float vy = v.y;
  if (grounded) {
    // Must come before top_ is reset below. The gap is added because the probe reports ground
    // while the feet are still above it.
    if (jumping || fallingDistance > 0) last_fall = std::max(0.0f, top_ - t.position().y + std::max(ground_gap_, 0.0f));
    jumping = false;
    fallingDistance = 0;
    top_ = t.position().y;
    // Along the ground's slope, and down onto it when it drops away (landing, steps, crests).
    vy = -(flat.x * ground_normal.x + flat.z * ground_normal.z) / std::max(ground_normal.y, 0.5f);
    // Closes the gap in one step where it can: 0.05 m at 0.02 s asks for 2.5 m/s. Beyond 0.08 m
    // the 4 m/s limit spreads it over several steps.
    if (ground_gap_ > 0.002f) vy -= std::min(ground_gap_ / dt, 4.0f);
    if (jump_asked_ && !crouched && jump_height_ > 0) {
      // Take-off speed from v² = 2gh: 20 and 1.1 give about 6.6 m/s. It replaces the slope's
      // vertical speed.
      vy = std::sqrt(2 * gravity_ * jump_height_);
      jumping = true;
      jump_steps_ = 0;
      grounded = false;
    }
  } else {
    vy -= gravity_ * dt;
    top_ = std::max(top_, t.position().y);
    fallingDistance = std::max(0.0f, top_ - t.position().y);
  }
  // Cleared whether or not the jump happened, so a press in the air is not saved for the landing.
  jump_asked_ = false;
  moving = grounded && flat.length() > 0.1f;
  rb->set_velocity({flat.x, vy, flat.z});
}

void FirstPersonBody::check_data(std::vector<std::string>& problems) const {
  if (!object().get_component<Rigidbody>()) problems.push_back("needs a Rigidbody on the same object");
  if (!object().get_component<CapsuleCollider>()) problems.push_back("needs a CapsuleCollider on the same object");
}

}  // namespace nr
