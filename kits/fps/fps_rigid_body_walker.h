// FPSRigidBodyWalker: the soldier's movement controller, over his walking body
// (FirstPersonBody). It keeps the stances the rest of the kit reads — crouched, prone — and
// leans him out sideways with his lean object. Lying prone keeps the body at its crouch height
// and slows the walk; the eyes sink with every stance and rise again smoothly.
//
// Scene data:
//   leanObj               the lean object: a child that carries the lean collider; leaning moves
//                         it lean_distance to the side (null: no leaning)
//   lean_distance 0.45, lean_speed 4 (of the full lean per second)
//   prone_speed_factor 0.3 of the walking speed while prone
//   standing_eye_height 0.7, crouch_eye_height 0, prone_eye_height -0.5: the eyes above the
//                         body's placement; eye_speed 3 m/s as they move between stances
// State: crouched (lower than standing, not prone), prone.
#pragma once

#include "engine/core/component.h"
#include "engine/math/vec3.h"
#include "engine/reflect/type_builder.h"

namespace nr {

class FirstPersonBody;

class FPSRigidBodyWalker : public Component {
  NR_COMPONENT(FPSRigidBodyWalker, Component)
 public:
  bool crouched = false;
  bool prone = false;
  Ref<GameObject> leanObj;
  float lean_distance = 0.45f;
  float lean_speed = 4;
  float prone_speed_factor = 0.3f;
  float standing_eye_height = 0.7f;
  float crouch_eye_height = 0.0f;
  float prone_eye_height = -0.5f;
  float eye_speed = 3;

  static void reflect(TypeBuilder<FPSRigidBodyWalker>& t);

  // The stance controls (the crouch and stand buttons, keys).
  void set_crouch(bool crouch);
  void toggle_crouch() { set_crouch(!crouch_input_); }
  // Going prone leaves a crouch; standing up from prone goes back to standing.
  void set_prone(bool lie);
  void toggle_prone() { set_prone(!prone_input_); }
  // -1 leans left, 1 right, 0 upright (clamped).
  void set_lean(float side);

  float lean_amount() const { return lean_; }
  // The eyes above the body's placement now.
  float eye_height() const { return eye_; }
  FirstPersonBody* body() const;

  void awake() override;
  void update() override;
  void on_disable() override;

 private:
  bool crouch_input_ = false;
  bool prone_input_ = false;
  float lean_input_ = 0;
  float lean_ = 0;
  float eye_ = 0.7f;
  Vec3 lean_rest_{};       // the lean object's local position upright
  Ref<GameObject> lean_at_;  // the lean object lean_rest_ was taken from
};

}  // namespace nr
