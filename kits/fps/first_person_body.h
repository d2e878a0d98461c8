// FirstPersonBody: the walking first-person player: a capsule on a rigid body that walks, runs,
// jumps and crouches, with its own gravity and a ground check under its feet. It sits next to a
// Rigidbody and a CapsuleCollider on the same object (the object's origin is the capsule's
// middle while standing); it keeps the body upright, frictionless and out of the world's gravity,
// and drives it by velocity each physics step. While the body is kinematic (placed by code) it
// does nothing.
//
// The controls set inputX / inputY and the run, jump and crouch inputs each frame; the state
// fields tell the rest of the first-person kit (weapons, camera) what the body is doing. The
// names the combat code shares with the kit's movement controller are kept as it knows them.
//
// Scene data:
//   "walk_speed" 4, "run_speed" 7, "crouch_speed" 2 (m/s); "back_speed_factor" 0.7 walking back
//   "acceleration"    25 m/s²: how fast it reaches its speed on the ground; "air_control" 0.2 of it
//   "jump_height"     1.1 m
//   "gravity"         20 m/s²
//   "crouch_height"   1.2 m, how tall the capsule is crouched (standing, it is the capsule's own
//                     height); "crouch_rate" 5 m/s
//   "max_slope"       45 degrees: steeper ground does not count as ground
//   "ground_check_distance" 0.15 m below the feet still counts as standing
//   "ground_mask"     the layers it stands on (default: every layer but 2)
//   "can_run"         true (the kit's canRun)
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vec3.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/reflect/type_builder.h"

namespace nr {

class Rigidbody;

class FirstPersonBody : public Component {
  NR_COMPONENT(FirstPersonBody, Component)
 public:
  // ---- input, set by the controls (read and written by the combat kit too)
  float inputX = 0;           // -1 strafe left .. 1 right
  float inputY = 0;           // -1 back .. 1 forward
  bool run_input = false;     // the run control is held
  bool crouch_input = false;  // crouching is asked for (held, or toggled with toggle_crouch)

  // ---- state after each physics step
  bool grounded = false;
  bool jumping = false;       // from a jump until it lands
  bool crouched = false;      // lower than standing (crouching, or not yet risen)
  bool sprintActive = false;  // running forward on the ground
  bool canRun = true;
  bool moving = false;        // walking, running or crouch-walking on the ground
  float fallingDistance = 0;  // how far it has dropped since its highest point off the ground
  float last_fall = 0;        // the whole drop of the last landing, for fall damage
  Vec3 ground_normal{0, 1, 0};
  Ref<CapsuleCollider> capsule;  // the body's capsule, found on the same object

  // ---- operations for the controls
  void jump();  // jumps at the next physics step, if standing on ground
  void set_crouch(bool crouch) { crouch_input = crouch; }
  void toggle_crouch() { crouch_input = !crouch_input; }
  void set_run(bool run) { run_input = run; }

  Rigidbody* body() const;
  float height() const { return height_; }

  static void reflect(TypeBuilder<FirstPersonBody>& t);
  void awake() override;
  void fixed_update() override;
  void check_data(std::vector<std::string>& problems) const override;

 private:
  void check_ground(float half_height, float radius);
  void change_height(float dt);
  bool room_to_stand() const;

  float walk_speed_ = 4;
  float run_speed_ = 7;
  float crouch_speed_ = 2;
  float back_speed_factor_ = 0.7f;
  float acceleration_ = 25;
  float air_control_ = 0.2f;
  float jump_height_ = 1.1f;
  float gravity_ = 20;
  float standing_height_ = 2;  // the capsule's own height, taken when the body wakes
  float crouch_height_ = 1.2f;
  float crouch_rate_ = 5;
  float max_slope_ = 45;
  float ground_check_distance_ = 0.15f;
  LayerMask ground_mask_ = LayerMask::default_raycast();

  bool jump_asked_ = false;
  int jump_steps_ = 0;  // steps since the jump left the ground
  float height_ = 2;
  Vec3 base_center_{};    // the capsule's centre while standing
  float ground_gap_ = 0;  // how far below the feet the ground is
  float top_ = 0;         // highest point of this time off the ground
  bool configured_ = false;
};

}  // namespace nr
