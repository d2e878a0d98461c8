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
  NR_FIELD_AS("can_run", bool, canRun, "running is allowed (the kit's canRun)") = true;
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

  NR_FIELD_AS("walk_speed", float, walk_speed_, "m/s walking") = 4;
  NR_FIELD_AS("run_speed", float, run_speed_, "m/s running") = 7;
  NR_FIELD_AS("crouch_speed", float, crouch_speed_, "m/s crouched") = 2;
  NR_FIELD_AS("back_speed_factor", float, back_speed_factor_, "of the speed walking back") = 0.7f;
  NR_FIELD_AS("acceleration", float, acceleration_, "m/s² it reaches its speed with on the ground") = 25;
  NR_FIELD_AS("air_control", float, air_control_, "of the acceleration in the air") = 0.2f;
  NR_FIELD_AS("jump_height", float, jump_height_, "metres a jump rises") = 1.1f;
  NR_FIELD_AS("gravity", float, gravity_, "m/s² its own gravity") = 20;
  float standing_height_ = 2;  // the capsule's own height, taken when the body wakes
  NR_FIELD_AS("crouch_height", float, crouch_height_, "metres the capsule is tall crouched") = 1.2f;
  NR_FIELD_AS("crouch_rate", float, crouch_rate_, "m/s the capsule shrinks and grows") = 5;
  NR_FIELD_AS("max_slope", float, max_slope_, "45 degrees: steeper ground does not count as ground") = 45;
  NR_FIELD_AS("ground_check_distance", float, ground_check_distance_,
              "0.15 m below the feet still counts as standing") = 0.15f;
  NR_FIELD_AS("ground_mask", LayerMask, ground_mask_,
              "the layers it stands on (default: every layer but 2)") = LayerMask::default_raycast();

  bool jump_asked_ = false;
  int jump_steps_ = 0;  // steps since the jump left the ground
  float height_ = 2;
  Vec3 base_center_{};    // the capsule's centre while standing
  float ground_gap_ = 0;  // how far below the feet the ground is
  float top_ = 0;         // highest point of this time off the ground
  bool configured_ = false;
};

}  // namespace nr
