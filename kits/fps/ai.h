// AI: an enemy's mind. It walks its patrol route, watches for its chase target, runs to where it
// last saw it, and once the target is in sight and near enough it stops and attacks: its
// shooting sequence calls the enemy attack on the same object (EnemyAttack::Fire) every
// attack_interval seconds. A target it loses for search_time seconds is given up, and it goes
// back to its route.
//
// Scene data:
//   waypointGroup      the patrol route: its children, in order and looped, are the waypoints
//                      (the level sets it through the operation set_patrol_route)
//   walk_speed 2, run_speed 5     units per second on patrol and in a chase
//   turn_speed 360                degrees per second
//   waypoint_radius 0.5           how near a waypoint or the last visible spot counts as reached
//   target             the placement it chases (null: it only patrols)
//   playerTransform    the player's placement; playerObj the player's object (set with target
//                      by set_chase_target, whenever the player changes body)
//   TargetAIComponent  another enemy it is set against, if any
//   sight_range 40                how far it sees
//   field_of_view 120             degrees ahead it notices a target in while on patrol; once
//                                 alerted it keeps watching the target all round
//   eyeHeight 1.6                 its eyes above its placement (its sight and its shots start there)
//   targetEyeHeight 0.6           the target's head above the target's placement
//   searchMask                    layers its sight and shots meet (default: all but 2);
//                                 trigger volumes never block either
//   attack_range 12               it attacks a target it sees this near
//   stopping_distance 1           it comes no nearer than this
//   reaction_time 0.4             seconds from closing in to the first burst
//   attack_interval 1.5           seconds between bursts
//   search_time 5                 seconds without sight before it gives the target up
//
// State read by the attack: target, playerTransform, playerObj, TargetAIComponent,
// lastVisibleTargetPosition (where the target stood when last seen), eyeHeight,
// targetEyeHeight, searchMask.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/vec3.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/raycast_hit.h"
#include "engine/reflect/type_builder.h"

namespace nr {

enum class AIState { patrol, chase, attack };

class AI : public Component {
  NR_COMPONENT(AI, Component)
 public:
  Ref<GameObject> waypointGroup;
  float walk_speed = 2;
  float run_speed = 5;
  float turn_speed = 360;
  float waypoint_radius = 0.5f;
  Ref<GameObject> target;
  Ref<GameObject> playerTransform;
  Ref<GameObject> playerObj;
  Ref<AI> TargetAIComponent;
  float sight_range = 40;
  float field_of_view = 120;
  float eyeHeight = 1.6f;
  float targetEyeHeight = 0.6f;
  LayerMask searchMask = LayerMask::default_raycast();
  float attack_range = 12;
  float stopping_distance = 1;
  float reaction_time = 0.4f;
  float attack_interval = 1.5f;
  float search_time = 5;
  Vec3 lastVisibleTargetPosition{};

  static void reflect(TypeBuilder<AI>& t);

  // The patrol route object (its children are the waypoints); null stops the patrol.
  void set_patrol_route(GameObject* route);
  // Chase `body`: it becomes the target, the player's placement and the player's object.
  void set_chase_target(GameObject* body);

  AIState state() const { return state_; }
  static const char* state_name(AIState s);
  // Whether the target was in sight at the last look (this frame's, once it has updated).
  bool sees_target() const { return sees_; }
  // Game time of the last sighting; negative before the first.
  double last_seen_time() const { return last_seen_; }
  int waypoint_index() const { return waypoint_; }
  // Whether the target is in sight now: alive and active, in range, in the field of view
  // unless alerted, and the first thing its eyes meet on the way belongs to the target.
  bool can_see_target();

  void on_enable() override;
  void update() override;

 private:
  void enter(AIState s);
  void patrol();
  // Turns towards `goal` on the ground and walks, stopping `stop_at` short of it; true once there.
  bool move_towards(Vec3 goal, float speed, float stop_at);
  void face(Vec3 flat_dir);
  bool belongs_to_target(const GameObject& o) const;
  Sequence Shoot();

  AIState state_ = AIState::patrol;
  bool sees_ = false;
  double last_seen_ = -1;
  int waypoint_ = 0;
  std::vector<RaycastHit> hits_;
};

}  // namespace nr
