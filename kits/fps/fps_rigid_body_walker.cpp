// The movement controller: the body's state for the weapons, stances, leaning, water and the
// eye height.
#include "kits/fps/fps_rigid_body_walker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/reflect/type_info.h"
#include "engine/time/time.h"
#include "kits/fps/first_person_body.h"
#include "kits/fps/fps_player.h"
#include "kits/fps/input_control.h"
#include "kits/fps/ironsights.h"
#include "kits/fps/player_weapons.h"

namespace nr {

// Mirrors the walking body's state for the weapons and adds stances, leaning, swimming and eye
// height. The stance, lean and reload calls only store requests. update sends the stance to the
// body, copies the body's state back, then works out lean, eyes, water and weapon lowering in that
// order, since later parts read what earlier ones set. A reload request waits for fixed_update,
// which reaches the weapon through the player's inventory. Without a body, stances and eyes still
// follow the stored requests.
NR_REGISTER_COMPONENT(FPSRigidBodyWalker)

void FPSRigidBodyWalker::reflect(TypeBuilder<FPSRigidBodyWalker>& t) {
  using W = FPSRigidBodyWalker;
  t.op("set_crouch", &W::set_crouch);
  t.op("toggle_crouch", &W::toggle_crouch);
  t.op("set_prone", &W::set_prone);
  t.op("toggle_prone", &W::toggle_prone);
  t.op("set_lean", &W::set_lean);
  t.op("request_reload", &W::request_reload);
}

FirstPersonBody* FPSRigidBodyWalker::body() const { return get_component<FirstPersonBody>(); }

void FPSRigidBodyWalker::awake() {
  // Starts the eyes at their goal, so they do not slide into place during the first frames.
  eye_ = standing_eye_height + playerHeightMod;
  midPos = eye_;
  if (!capsule) capsule = get_component<CapsuleCollider>();
}

// Asking for a crouch or for prone clears the other; letting one go leaves the other as it was.
void FPSRigidBodyWalker::set_crouch(bool crouch) {
  crouch_input_ = crouch;
  if (crouch) prone_input_ = false;
}

void FPSRigidBodyWalker::set_prone(bool lie) {
  prone_input_ = lie;
  if (lie) crouch_input_ = false;
}

// std::clamp would let NaN through, and lean_, which is built up by addition, would never recover
// from it.
void FPSRigidBodyWalker::set_lean(float side) { lean_input_ = std::isfinite(side) ? std::clamp(side, -1.0f, 1.0f) : 0; }

void FPSRigidBodyWalker::follow_body(FirstPersonBody* b) {
  if (!b) return;
  inputX = b->inputX;
  inputY = b->inputY;
  grounded = b->grounded;
  jumping = b->jumping;
  sprintActive = b->sprintActive;
  moving = b->moving;
  canRun = b->canRun;
  fallingDistance = b->fallingDistance;
  if (!capsule) capsule = b->capsule;
}

// Volumes may overlap, so they are listed singly and swimming lasts until the last is left. One
// already listed is not added again.
void FPSRigidBodyWalker::on_trigger_enter(Collider& other) {
  if (!other.object().compare_tag("Water")) return;
  for (auto& w : water_)
    if (w.get() == &other) return;
  water_.emplace_back(&other);
}

void FPSRigidBodyWalker::on_trigger_exit(Collider& other) {
  std::erase_if(water_, [&](const Ref<Collider>& w) { return !w || w.get() == &other; });
}

void FPSRigidBodyWalker::update_water() {
  // Drops volumes that are gone or switched off without waiting for an exit call. The loop below
  // relies on this when it dereferences the references.
  std::erase_if(water_, [](const Ref<Collider>& w) { return !w || !w->is_active_and_enabled(); });
  swimming = !water_.empty();
  holdingBreath = false;
  const Transform& me = object().transform();
  const float eye_y = (me.position() + me.up() * eye_).y;
  for (auto& w : water_) {
    const Collider& c = *w;
    const Collider::Shape s = c.shape();
    // Half the height finds the water's surface; a mesh counts only up to its centre. An unscaled
    // box 4 m tall centred at height 0 has its surface at 2, so eyes at 1.5 are under water.
    const float half = s.kind == Collider::Shape::Kind::box ? s.size.y * 0.5f
                       : s.kind == Collider::Shape::Kind::mesh ? 0.0f
                                                               : std::max(s.radius, s.height * 0.5f);
    const float top = c.object().transform().transform_point(c.center() + Vec3{0, half, 0}).y;
    if (eye_y < top) holdingBreath = true;
  }
  lowerGunForSwim = swimming && !grounded;
}

void FPSRigidBodyWalker::update() {
  const float dt = time().delta_time;
  FirstPersonBody* b = body();
  if (b) {
    b->set_crouch(crouch_input_ || prone_input_);
    // Prone crawls: the controls' inputs are scaled down here, and back when he rises.
    if (prone_input_) {
      // With a factor of 0.3 a full push becomes 0.3, while 0.2 stays 0.2. Done before
      // follow_body, so the copied inputs are the limited ones.
      b->inputX = std::clamp(b->inputX, -prone_speed_factor, prone_speed_factor);
      b->inputY = std::clamp(b->inputY, -prone_speed_factor, prone_speed_factor);
      b->set_run(false);
    }
  }
  follow_body(b);
  prone = prone_input_;
  // The body also reports crouched while it lies prone, so prone is ruled out first. After rising
  // it stays true until the body has its full height.
  crouched = !prone && (b ? b->crouched : crouch_input_);

  FPSPlayer* player = get_component<FPSPlayer>();
  InputControl* in = player ? player->InputComponent.get() : nullptr;
  if (in) {
    in->poll();
    if (in->reloadPress) request_reload();
    // Firing or aiming while running cancels the sprint pose until the run control is let go.
    if (sprintActive && (in->fireHold || in->zoomHold)) cancelSprint = true;
    // Ending the shot is not enough: the run control must be released and the body must have
    // stopped sprinting.
    if (!in->sprintHold && !sprintActive) cancelSprint = false;
  } else {
    cancelSprint = false;
  }

  // No leaning out while lying flat.
  const float lean_to = prone ? 0 : lean_input_;
  const float step = lean_speed * dt;
  // At lean_speed 4, upright to full lean takes 0.25 s and side to side 0.5 s.
  lean_ += std::clamp(lean_to - lean_, -step, step);
  if (GameObject* lean = leanObj.get()) {
    // The rest position is taken once per lean object, before it is moved. Taking it every frame
    // would add the offset again and again.
    if (lean_at_.get() != lean) {
      lean_rest_ = lean->transform().local_position();
      lean_at_ = lean;
    }
    lean->transform().set_local_position(lean_rest_ + Vec3{lean_ * lean_distance, 0, 0});
  }

  standingCamHeight = standing_eye_height + playerHeightMod;
  const float eye_to = prone ? prone_eye_height : crouched ? crouch_eye_height : standingCamHeight;
  const float rise = eye_speed * dt;
  // At 3 m/s, going from standing at 0.7 to prone at -0.5 takes 0.4 s.
  eye_ += std::clamp(eye_to - eye_, -rise, rise);
  midPos = eye_;
  if (prone) was_prone_ = true;
  // The rise ends when the eyes reach the new stance's height, which may be the crouch.
  if (!prone && eye_ >= eye_to - 1e-4f) was_prone_ = false;
  proneRisen = was_prone_ && !prone;

  update_water();
  // Worked out afresh each frame; the weapons lower themselves on top of it (an empty weapon).
  hideWeapon = lowerGunForSwim || holdingObject || lowerGunForClimb;
  show_stance_widgets();
}

void FPSRigidBodyWalker::show_stance_widgets() {
  FPSPlayer* player = get_component<FPSPlayer>();
  if (!player || !player->weapon_ui()) return;
  if (GameObject* sit = Sit.get(); sit && sit->active_self() != crouched) sit->set_active(crouched);
  if (GameObject* stand = Stand.get(); stand && stand->active_self() == crouched) stand->set_active(!crouched);
}

void FPSRigidBodyWalker::fixed_update() {
  if (!reload_asked_) return;
  // Used up before the checks, so a request made with no active weapon in hand is lost, not kept
  // for the next weapon.
  reload_asked_ = false;
  FPSPlayer* player = get_component<FPSPlayer>();
  PlayerWeapons* inv = player ? player->PlayerWeaponsComponent.get() : nullptr;
  GameObject* weapon = inv ? inv->current_weapon_object() : nullptr;
  if (!weapon || !weapon->active_in_hierarchy()) return;
  for (auto& c : weapon->components()) {
    // Found by name, so the weapon's type need not be known here. Only the first component that
    // offers it without an argument and can react is called.
    const OpInfo* op = c->type().find_op("CheckForReload");
    if (op && op->arg == ArgKind::none && c->can_react()) {
      ++reload_requests_;
      world().guarded(c.get(), "CheckForReload", [&] { op->call(*c, OpArg{}); });
      return;
    }
  }
}

void FPSRigidBodyWalker::on_disable() {
  // A dead or hidden soldier stops where he is.
  if (FirstPersonBody* b = body()) {
    // The body is a separate component and would go on moving with its last inputs. Stance and
    // lean requests are kept for when this is enabled again.
    b->inputX = 0;
    b->inputY = 0;
    b->set_run(false);
  }
  water_.clear();
  reload_asked_ = false;
}

}  // namespace nr
