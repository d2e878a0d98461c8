// The enemy AI: patrol, sight, chase and the shooting sequence.
#include "kits/fps/ai.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/time/time.h"
#include "kits/fps/enemy_attack.h"

namespace nr {

// Drives an enemy through three states: patrol, chase and attack. Each update first looks for the
// target and remembers where and when it was seen, then picks the state from sight, distance and
// elapsed time, and finally moves or turns for that state. State changes during play pass through
// enter(), which starts and stops the Shoot sequence, so firing runs beside the updates and reads
// the state and sight flag they leave behind.
NR_REGISTER_COMPONENT(AI)

void AI::reflect(TypeBuilder<AI>& t) {
  t.op("set_patrol_route", &AI::set_patrol_route);
  t.op("set_chase_target", &AI::set_chase_target);
}

const char* AI::state_name(AIState s) {
  switch (s) {
    case AIState::patrol: return "patrol";
    case AIState::chase: return "chase";
    case AIState::attack: return "attack";
  }
  return "?";
}

// A new route begins at its first child, whatever index the old one had reached.
void AI::set_patrol_route(GameObject* route) {
  waypointGroup = route;
  waypoint_ = 0;
}

void AI::set_chase_target(GameObject* body) {
  target = body;
  playerTransform = body;
  playerObj = body;
}

void AI::on_enable() {
  // Coming back (a level that hides and shows its enemies, a disabled AI let go again) starts
  // calm, on the route, with no shooting left over.
  stop_sequence("Shoot");
  // Set directly, as the sequence was stopped just above. The waypoint index is left alone, so the
  // patrol resumes where it broke off.
  state_ = AIState::patrol;
  sees_ = false;
}

// A hit on a child of the target, such as a limb, counts as the target itself.
bool AI::belongs_to_target(const GameObject& o) const {
  for (const Ref<GameObject>* r : {&target, &playerObj}) {
    GameObject* t = r->get();
    if (t && (&o == t || o.is_descendant_of(*t))) return true;
  }
  return false;
}

bool AI::can_see_target() {
  GameObject* t = target.get();
  if (!t || !t->active_in_hierarchy()) return false;
  Transform& me = object().transform();
  Vec3 eye = me.position() + Vec3::up() * eyeHeight;
  Vec3 head = t->transform().position() + t->transform().up() * targetEyeHeight;
  Vec3 to = head - eye;
  float dist = to.length();
  // Written as a negated test so that a NaN distance also counts as out of sight.
  if (!(dist <= sight_range)) return false;
  if (dist < 1e-4f) return true;
  Vec3 dir = to / dist;
  // The view angle limits sight on patrol alone. With 120 degrees, a target 50 degrees off the
  // forward direction is noticed and one at 70 is not. Height is ignored, and a target straight
  // above or below skips the test because it has no flat direction.
  if (state_ == AIState::patrol) {
    Vec3 flat{to.x, 0, to.z};
    Vec3 fwd = me.forward();
    fwd.y = 0;
    if (flat.length() > 1e-4f && fwd.length() > 1e-4f) {
      // Rounding can push the dot product just past 1, where acos would give NaN.
      float c = std::clamp(dot(flat.normalized(), fwd.normalized()), -1.0f, 1.0f);
      float angle = std::acos(c) * 57.29578f;
      if (angle > field_of_view * 0.5f) return false;
    }
  }
  PhysicsWorld* physics = PhysicsWorld::of(world());
  if (!physics) return true;
  physics->raycast_all(eye, dir, hits_, dist, searchMask, TriggerQuery::ignore);
  // The first hit that isn't its own body decides, so this depends on the hits coming nearest
  // first. With no such hit the view is clear, which also covers a target without a collider.
  for (const RaycastHit& h : hits_) {
    GameObject* o = h.object.get();
    if (!o || o == &object() || o->is_descendant_of(object())) continue;
    return belongs_to_target(*o);
  }
  return true;
}

void AI::update() {
  const Time& tm = time();
  if (tm.delta_time <= 0) return;
  sees_ = can_see_target();
  // Stays huge when the target is unseen, so no range test can pass by accident.
  float dist = 1e30f;
  if (sees_) {
    GameObject& t = *target;
    lastVisibleTargetPosition = t.transform().position();
    last_seen_ = tm.time;
    Vec3 d = lastVisibleTargetPosition - object().transform().position();
    dist = Vec3{d.x, 0, d.z}.length();
  }

  // Losing sight during an attack falls back to a chase at once, while giving up takes more than
  // search_time seconds since the last sighting.
  if (sees_ && dist <= attack_range)
    enter(AIState::attack);
  else if (sees_)
    enter(AIState::chase);
  else if (state_ != AIState::patrol && tm.time - last_seen_ > search_time)
    enter(AIState::patrol);
  else if (state_ == AIState::attack)
    enter(AIState::chase);  // out of sight: run to where it was

  switch (state_) {
    case AIState::patrol:
      patrol();
      break;
    case AIState::chase:
      // A visible target is kept at stopping_distance; a remembered spot is approached to within
      // waypoint_radius.
      move_towards(lastVisibleTargetPosition, run_speed, sees_ ? stopping_distance : waypoint_radius);
      break;
    case AIState::attack: {
      Vec3 d = lastVisibleTargetPosition - object().transform().position();
      d.y = 0;
      // Closes in at a walk until half the attack range, then just turns: with a range of 12, it
      // walks at 9 and stands at 5.
      if (dist > stopping_distance && dist > attack_range * 0.5f)
        move_towards(lastVisibleTargetPosition, walk_speed, stopping_distance);
      else
        face(d);
      break;
    }
  }
}

void AI::enter(AIState s) {
  // Without this, the attack state chosen again each frame would restart Shoot before its reaction
  // time ran out.
  if (s == state_) return;
  if (state_ == AIState::attack) stop_sequence("Shoot");
  state_ = s;
  if (s == AIState::attack) start_sequence("Shoot", Shoot());
}

void AI::patrol() {
  GameObject* route = waypointGroup.get();
  if (!route || route->child_count() == 0) return;
  // The route may have lost children since the last frame, so the index is checked again before
  // use.
  if (waypoint_ < 0 || size_t(waypoint_) >= route->child_count()) waypoint_ = 0;
  GameObject* wp = route->child(size_t(waypoint_));
  if (move_towards(wp->transform().position(), walk_speed, 0))
    waypoint_ = int((size_t(waypoint_) + 1) % route->child_count());
}

bool AI::move_towards(Vec3 goal, float speed, float stop_at) {
  Transform& tr = object().transform();
  Vec3 p = tr.position();
  Vec3 to = goal - p;
  to.y = 0;
  float d = to.length();
  // Arrival uses the larger of the two distances, so a stop_at of 0 still ends within
  // waypoint_radius.
  float reach = std::max(stop_at, waypoint_radius);
  if (d <= reach) return true;
  face(to);
  // The step is capped so it can't pass the stopping point: at speed 5 and 0.02 seconds it is 0.1,
  // but with 0.05 left it is 0.05.
  float step = std::min(speed * time().delta_time, d - stop_at);
  if (step > 0) tr.set_position(p + to / d * step);
  return d - step <= reach;
}

void AI::face(Vec3 flat_dir) {
  flat_dir.y = 0;
  if (flat_dir.length() < 1e-4f) return;
  Transform& tr = object().transform();
  Quat cur = tr.rotation();
  Quat want = Quat::look_rotation(flat_dir.normalized(), Vec3::up());
  float angle = angle_between(cur, want);
  if (angle < 1e-3f) return;
  // The share of the remaining turn allowed this frame: 360 degrees per second over 0.02 seconds
  // is 7.2, so a 90 degree turn gives 0.08. The cap at 1 prevents overshooting.
  float t = std::min(1.0f, turn_speed * time().delta_time / angle);
  tr.set_rotation(slerp(cur, want, t));
}

// Loops until enter() or on_enable() stops it. Conditions are tested again at each shot because
// sight can be lost during a wait.
Sequence AI::Shoot() {
  co_await wait_seconds(reaction_time);
  while (true) {
    if (is_active_and_enabled() && state_ == AIState::attack && sees_) {
      for (auto& c : object().components()) {
        if (auto* attack = dynamic_cast<EnemyAttack*>(c.get()); attack && c->can_react()) {
          attack->Fire();
          break;
        }
      }
    }
    // The lower bound keeps a zero or negative interval from firing without a pause.
    co_await wait_seconds(std::max(attack_interval, 0.02f));
  }
}

}  // namespace nr
