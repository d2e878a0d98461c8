// AI: an enemy's mind. It walks its patrol route, watches for its chase target, runs to where it
// last saw it, and once the target is in sight and near enough it stops and attacks: its
// shooting sequence calls the enemy attack on the same object (EnemyAttack::Fire) every
// attack_interval seconds. A target it loses for search_time seconds is given up, and it goes
// back to its route.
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
  NR_FIELD(Ref<GameObject>, waypointGroup,
           "the patrol route: its children, in order and looped, are the waypoints (the level sets it through the "
           "operation set_patrol_route)");
  NR_FIELD(float, walk_speed, "units per second on patrol") = 2;
  NR_FIELD(float, run_speed, "units per second in a chase") = 5;
  NR_FIELD(float, turn_speed, "degrees per second") = 360;
  NR_FIELD(float, waypoint_radius, "how near a waypoint or the last visible spot counts as reached") = 0.5f;
  NR_FIELD(Ref<GameObject>, target, "the placement it chases (null: it only patrols)");
  NR_FIELD(Ref<GameObject>, playerTransform, "the player's placement (set with target by set_chase_target)");
  NR_FIELD(Ref<GameObject>, playerObj, "the player's object (set with target by set_chase_target)");
  NR_FIELD(Ref<AI>, TargetAIComponent, "another enemy it is set against, if any");
  NR_FIELD(float, sight_range, "how far it sees") = 40;
  NR_FIELD(
      float, field_of_view,
      "degrees ahead it notices a target in while on patrol; once alerted it keeps watching the target all round") =
      120;
  NR_FIELD(float, eyeHeight, "its eyes above its placement (its sight and its shots start there)") = 1.6f;
  NR_FIELD(float, targetEyeHeight, "the target's head above the target's placement") = 0.6f;
  NR_FIELD(LayerMask, searchMask,
           "layers its sight and shots meet (default: all but 2); trigger volumes never block either") =
      LayerMask::default_raycast();
  NR_FIELD(float, attack_range, "it attacks a target it sees this near") = 12;
  NR_FIELD(float, stopping_distance, "it comes no nearer than this") = 1;
  NR_FIELD(float, reaction_time, "seconds from closing in to the first burst") = 0.4f;
  NR_FIELD(float, attack_interval, "seconds between bursts") = 1.5f;
  NR_FIELD(float, search_time, "seconds without sight before it gives the target up") = 5;
  NR_FIELD(Vec3, lastVisibleTargetPosition, "state: where the target stood when last seen"){};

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
