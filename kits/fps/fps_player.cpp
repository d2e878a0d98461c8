// The first-person character: hit points, damage, zoom and the links to the kit.
#include "kits/fps/fps_player.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"
#include "engine/reflect/type_info.h"
#include "engine/time/time.h"
#include "kits/fps/camera_control.h"
#include "kits/fps/fps_rigid_body_walker.h"
#include "kits/fps/fps_weapon.h"
#include "kits/fps/input_control.h"
#include "kits/fps/ironsights.h"
#include "kits/fps/mouse_look.h"
#include "kits/fps/player_weapons.h"
#include "kits/fps/weapon_effects.h"
#include "kits/fps/weapon_pivot.h"

namespace nr {

// Keeps a soldier's hit points and aiming state, and finds the kit components that other code
// reaches through him. awake fills the links left empty; update then refreshes the pick-up button
// and works zoomed out anew from input, weapon, sights and walker. Both damage calls end in the
// Damage version, where running out of hit points sets dead_. Nothing here clears it, and from
// then on damage is ignored and zoom refused.
NR_REGISTER_COMPONENT(FPSPlayer)

void FPSPlayer::reflect(TypeBuilder<FPSPlayer>& t) { t.op("UpdateHitTime", &FPSPlayer::UpdateHitTime); }

// Links already set are kept. The last three are looked up through CameraControlComponent, which
// has no fallback here, so without it they stay as they are.
void FPSPlayer::link() {
  if (!FPSWalkerComponent) FPSWalkerComponent = get_component<FPSRigidBodyWalker>();
  if (!WeaponEffectsComponent) WeaponEffectsComponent = get_component<WeaponEffects>();
  if (!InputComponent) InputComponent = get_component<InputControl>();
  if (!IronsightsComponent) IronsightsComponent = get_component<Ironsights>();
  if (CameraControl* cam = CameraControlComponent.get()) {
    if (!MouseLookComponent) MouseLookComponent = cam->get_component<MouseLook>();
    if (!WeaponPivotComponent) WeaponPivotComponent = cam->get_component<WeaponPivot>();
    if (!PlayerWeaponsComponent) PlayerWeaponsComponent = cam->object().get_component_in_children<PlayerWeapons>(true);
  }
}

void FPSPlayer::awake() { link(); }

void FPSPlayer::update() {
  show_pickup_button();
  InputControl* in = InputComponent.get();
  if (!in) {
    zoomed = false;
    return;
  }
  in->poll();
  // The parts below can only veto. A missing inventory, sights or walker does not prevent zooming,
  // but an inventory with no weapon in hand does.
  bool can = !dead_;
  if (PlayerWeapons* inv = PlayerWeaponsComponent.get()) {
    FPSWeapon* w = inv->current_weapon();
    can = can && w && w->pose().can_zoom && !inv->switching && !inv->offhandThrowActive;
  }
  if (Ironsights* sights = IronsightsComponent.get()) can = can && !sights->reloading;
  if (FPSRigidBodyWalker* walker = FPSWalkerComponent.get()) can = can && !walker->sprintActive;
  zoomed = can && in->zoomHold;
}

void FPSPlayer::show_pickup_button() {
  GameObject* button = UsePickupButton.get();
  const CameraControl* cam = CameraControlComponent.get();
  if (!button || !cam) return;
  bool usable = false;
  if (PhysicsWorld* physics = PhysicsWorld::of(world()); physics && !dead_ && use_reach > 0) {
    const Transform& eye = cam->object().transform();
    RaycastHit hit;
    // The soldier's own body (layer 11) and lean collider (20) never block his reach.
    const LayerMask mask = LayerMask::default_raycast().without(11).without(20);
    // Only the ray's one hit is tested, so an untagged object hit instead of the usable one keeps
    // the button hidden.
    usable = physics->raycast(eye.position(), eye.forward(), &hit, use_reach, mask, TriggerQuery::include) &&
             hit.object && hit.object->compare_tag("Usable");
  }
  if (button->active_self() != usable) button->set_active(usable);
}

void FPSPlayer::ApplyDamage(const Damage& damage) {
  // A broken amount (NaN from a zero division upstream) must not poison the hit points.
  if (dead_ || !std::isfinite(damage.amount)) return;
  // Not held at zero: a hit of 25 on 10 points leaves -15, so readers must expect negative values.
  hitPoints -= damage.amount;
  damage_time_ = time().time;
  last_attacker_ = damage.attacker;
  last_melee_ = damage.is_melee;
  ++hits_taken_;
  if (hitPoints <= 0) {
    dead_ = true;
    zoomed = false;
    // The walker's on_disable zeroes the body's inputs, which would otherwise keep him walking.
    if (FPSRigidBodyWalker* walker = FPSWalkerComponent.get()) walker->set_enabled(false);
  }
}

void FPSPlayer::ApplyDamage(float damage, GameObject* attacker, bool isMeleeAttack) {
  Damage d;
  d.amount = damage;
  d.attacker = attacker;
  d.is_melee = isMeleeAttack;
  if (attacker) d.attacker_pos = attacker->transform().position();
  ApplyDamage(d);
}

void FPSPlayer::UpdateHitTime() { hit_time_ = time().time; }

// Reuses the component found earlier while it can still react. The wait between searches runs on
// unscaled time, so slowed or paused game time does not stretch it, and the start value of -1e9
// lets the first call search at once.
Component* FPSPlayer::weapon_ui() {
  if (Component* c = weapon_ui_.get(); c && c->can_react()) return c;
  const double now = time().unscaled_time;
  if (now - weapon_ui_looked_ < 1.0) return nullptr;
  // Stamped before the search, so a failed one also waits its full second.
  weapon_ui_looked_ = now;
  const TypeInfo* type = TypeRegistry::find("LevelsUIManager");
  if (!type) return nullptr;
  Component* found = nullptr;
  for (size_t i = 0; i < world().root_count() && !found; ++i)
    world().root(i)->walk([&](GameObject& o) {
      if (found) return false;
      if (o.active_in_hierarchy())
        if (Component* c = o.get_component(*type); c && c->can_react()) found = c;
      return !found;
    }, false);
  weapon_ui_ = found;
  return found;
}

}  // namespace nr
