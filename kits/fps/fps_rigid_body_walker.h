// FPSRigidBodyWalker: the soldier's movement controller, over his walking body
// (FirstPersonBody). It keeps the stances the rest of the kit reads — crouched, prone — and
// leans him out sideways with his lean object. Lying prone keeps the body at its crouch height
// and slows the walk; the eyes sink with every stance and rise again smoothly.
#pragma once

#include "engine/core/component.h"
#include "engine/math/vec3.h"
#include "engine/reflect/type_builder.h"

namespace nr {

class FirstPersonBody;

class FPSRigidBodyWalker : public Component {
  NR_COMPONENT(FPSRigidBodyWalker, Component)
 public:
  NR_FIELD(bool, crouched, "state: lower than standing, not prone") = false;
  NR_FIELD(bool, prone, "state: lying prone") = false;
  NR_FIELD(Ref<GameObject>, leanObj,
           "the child carrying the lean collider; leaning moves it sideways (null: no leaning)");
  NR_FIELD(float, lean_distance, "how far a full lean moves the lean object") = 0.45f;
  NR_FIELD(float, lean_speed, "of the full lean per second") = 4;
  NR_FIELD(float, prone_speed_factor, "of the walking speed while prone") = 0.3f;
  NR_FIELD(float, standing_eye_height, "the eyes above the body's placement standing") = 0.7f;
  NR_FIELD(float, crouch_eye_height, "the eyes above the body's placement crouched") = 0.0f;
  NR_FIELD(float, prone_eye_height, "the eyes above the body's placement prone") = -0.5f;
  NR_FIELD(float, eye_speed, "m/s the eyes move between stances") = 3;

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
