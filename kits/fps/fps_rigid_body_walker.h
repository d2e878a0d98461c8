// FPSRigidBodyWalker: the soldier's movement controller, over his walking body
// (FirstPersonBody). It keeps the movement state the weapons read — walking, sprinting,
// crouching, lying prone, jumping and falling, swimming in a "Water" volume with the head under
// (holdingBreath) — and leans him out sideways with his lean object. Lying prone keeps the body at
// its crouch height and slows the walk; the eyes sink with every stance and rise again smoothly
// (proneRisen while they rise from prone). There are no ladders in the town: climbing never
// happens and lowerGunForClimb stays false.
//
// Every frame: the state is copied from the body, sprinting is cancelled while the soldier fires
// or aims (cancelSprint, until the run control is let go), the weapon is lowered while he swims
// (hideWeapon; the weapons may set it too, it is worked out afresh each frame), and at the end of
// the update the crouch widget (Sit) is shown while crouched and the stand widget (Stand) while
// not, where the task-based levels' weapon buttons are in the scene. In its physics step a reload
// request (the reload control) goes to the weapon in hand as the named operation
// "CheckForReload".
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/vec3.h"
#include "engine/physics/capsule_collider.h"
#include "engine/reflect/type_builder.h"

namespace nr {

class FirstPersonBody;
class FPSPlayer;

class FPSRigidBodyWalker : public Component {
  NR_COMPONENT(FPSRigidBodyWalker, Component)
 public:
  NR_FIELD(float, inputX, "state: strafe input this frame, -1 left .. 1 right") = 0;
  NR_FIELD(float, inputY, "state: walk input this frame, -1 back .. 1 forward") = 0;
  NR_FIELD(bool, hideWeapon, "state: the weapon is lowered out of use") = false;
  NR_FIELD(bool, sprintActive, "state: running forward on the ground") = false;
  NR_FIELD(bool, sprintReload, "reloading is allowed while sprinting") = false;
  NR_FIELD(bool, cancelSprint, "state: the sprint pose is cancelled (firing or aiming while running)") = false;
  NR_FIELD(bool, moving, "state: walking, running or crawling on the ground") = false;
  NR_FIELD(bool, canRun, "state: the body may run") = true;
  NR_FIELD(bool, crouched, "state: lower than standing, not prone") = false;
  NR_FIELD(bool, prone, "state: lying flat") = false;
  NR_FIELD(bool, proneRisen, "state: the eyes are still rising after lying prone") = false;
  NR_FIELD(float, midPos, "state: the eyes above the body's placement now") = 0.7f;
  NR_FIELD(float, standingCamHeight, "the eyes above the body's placement while standing") = 0.7f;
  NR_FIELD(bool, grounded, "state: standing on ground") = false;
  NR_FIELD(bool, jumping, "state: from a jump until it lands") = false;
  NR_FIELD(float, fallingDistance, "state: metres dropped since the highest point off the ground") = 0;
  NR_FIELD(bool, forwardSprintOnly, "only forward running counts as sprinting for the weapon pose") = true;
  NR_FIELD(bool, lowerGunForClimb, "state: the weapon is lowered to climb (no ladders in the town: always false)") = false;
  NR_FIELD(bool, lowerGunForSwim, "state: the weapon is lowered while swimming") = false;
  NR_FIELD(bool, holdingBreath, "state: the head is under water") = false;
  NR_FIELD(bool, holdingObject, "state: an object is carried in the hands") = false;
  NR_FIELD(float, playerHeightMod, "metres added to the standing eye height") = 0;
  NR_FIELD(Ref<CapsuleCollider>, capsule, "the body's capsule (null: the one on this object)");
  NR_FIELD(Ref<GameObject>, VisibleBody, "the object with the soldier's visible body; optional");
  NR_FIELD(Ref<GameObject>, Sit, "the crouch widget, shown while crouched; optional");
  NR_FIELD(Ref<GameObject>, Stand, "the stand widget, shown while not crouched; optional");
  NR_FIELD(bool, swimming, "state: inside a \"Water\" volume") = false;
  NR_FIELD(Ref<GameObject>, leanObj, "the lean object: a child with the lean collider (null: no leaning)");
  NR_FIELD(float, lean_distance, "metres the lean object moves to the side at full lean") = 0.45f;
  NR_FIELD(float, lean_speed, "of the full lean per second") = 4;
  NR_FIELD(float, prone_speed_factor, "of the walking speed while prone") = 0.3f;
  NR_FIELD(float, standing_eye_height, "the eyes above the body's placement, standing") = 0.7f;
  NR_FIELD(float, crouch_eye_height, "the eyes above the body's placement, crouched") = 0.0f;
  NR_FIELD(float, prone_eye_height, "the eyes above the body's placement, prone") = -0.5f;
  NR_FIELD(float, eye_speed, "metres a second the eyes move between stances") = 3;

  static void reflect(TypeBuilder<FPSRigidBodyWalker>& t);

  // The stance controls (the crouch and stand buttons, keys).
  void set_crouch(bool crouch);
  void toggle_crouch() { set_crouch(!crouch_input_); }
  // Going prone leaves a crouch; standing up from prone goes back to standing.
  void set_prone(bool lie);
  void toggle_prone() { set_prone(!prone_input_); }
  // -1 leans left, 1 right, 0 upright (clamped).
  void set_lean(float side);
  // A reload asked for: handed to the weapon in the next physics step.
  void request_reload() { reload_asked_ = true; }

  float lean_amount() const { return lean_; }
  // The eyes above the body's placement now.
  float eye_height() const { return eye_; }
  FirstPersonBody* body() const;
  // Reloads handed to the weapon so far.
  int reload_requests() const { return reload_requests_; }

  void awake() override;
  void update() override;
  void fixed_update() override;
  void on_disable() override;
  void on_trigger_enter(Collider& other) override;
  void on_trigger_exit(Collider& other) override;

 private:
  void follow_body(FirstPersonBody* b);
  void update_water();
  void show_stance_widgets();
  bool crouch_input_ = false;
  bool prone_input_ = false;
  float lean_input_ = 0;
  float lean_ = 0;
  float eye_ = 0.7f;
  bool was_prone_ = false;
  bool reload_asked_ = false;
  int reload_requests_ = 0;
  Vec3 lean_rest_{};         // the lean object's local position upright
  Ref<GameObject> lean_at_;  // the lean object lean_rest_ was taken from
  std::vector<Ref<Collider>> water_;  // the "Water" volumes the body is in
};

}  // namespace nr
