// The movement controller: stances, leaning and the eye height.
#include "kits/fps/fps_rigid_body_walker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/time/time.h"
#include "kits/fps/first_person_body.h"

namespace nr {

NR_REGISTER_COMPONENT(FPSRigidBodyWalker)

void FPSRigidBodyWalker::reflect(TypeBuilder<FPSRigidBodyWalker>& t) {
  using W = FPSRigidBodyWalker;
  t.op("set_crouch", &W::set_crouch);
  t.op("toggle_crouch", &W::toggle_crouch);
  t.op("set_prone", &W::set_prone);
  t.op("toggle_prone", &W::toggle_prone);
  t.op("set_lean", &W::set_lean);
}

FirstPersonBody* FPSRigidBodyWalker::body() const { return get_component<FirstPersonBody>(); }

void FPSRigidBodyWalker::awake() { eye_ = standing_eye_height; }

void FPSRigidBodyWalker::set_crouch(bool crouch) {
  crouch_input_ = crouch;
  if (crouch) prone_input_ = false;
}

void FPSRigidBodyWalker::set_prone(bool lie) {
  prone_input_ = lie;
  if (lie) crouch_input_ = false;
}

void FPSRigidBodyWalker::set_lean(float side) { lean_input_ = std::isfinite(side) ? std::clamp(side, -1.0f, 1.0f) : 0; }

void FPSRigidBodyWalker::update() {
  const float dt = time().delta_time;
  FirstPersonBody* b = body();
  if (b) {
    b->set_crouch(crouch_input_ || prone_input_);
    // Prone crawls: the controls' inputs are scaled down here, and back when he rises.
    if (prone_input_) {
      b->inputX = std::clamp(b->inputX, -prone_speed_factor, prone_speed_factor);
      b->inputY = std::clamp(b->inputY, -prone_speed_factor, prone_speed_factor);
      b->set_run(false);
    }
  }
  prone = prone_input_;
  crouched = !prone && (b ? b->crouched : crouch_input_);

  // No leaning out while lying flat.
  const float lean_to = prone ? 0 : lean_input_;
  const float step = lean_speed * dt;
  lean_ += std::clamp(lean_to - lean_, -step, step);
  if (GameObject* lean = leanObj.get()) {
    if (lean_at_.get() != lean) {
      lean_rest_ = lean->transform().local_position();
      lean_at_ = lean;
    }
    lean->transform().set_local_position(lean_rest_ + Vec3{lean_ * lean_distance, 0, 0});
  }

  const float eye_to = prone ? prone_eye_height : crouched ? crouch_eye_height : standing_eye_height;
  const float rise = eye_speed * dt;
  eye_ += std::clamp(eye_to - eye_, -rise, rise);
}

void FPSRigidBodyWalker::on_disable() {
  // A dead or hidden soldier stops where he is.
  if (FirstPersonBody* b = body()) {
    b->inputX = 0;
    b->inputY = 0;
    b->set_run(false);
  }
}

}  // namespace nr
