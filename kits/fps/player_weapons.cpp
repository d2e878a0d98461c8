// The weapon inventory: selecting a weapon slot, the weapon keys and the off-hand throw.
#include "kits/fps/player_weapons.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/type_info.h"
#include "engine/time/time.h"
#include "kits/fps/fps_player.h"
#include "kits/fps/fps_weapon.h"
#include "kits/fps/input_control.h"

namespace nr {

NR_REGISTER_COMPONENT(PlayerWeapons)

void PlayerWeapons::reflect(TypeBuilder<PlayerWeapons>& t) {
  t.op("select_weapon", &PlayerWeapons::select_weapon);
  t.op("select_next", &PlayerWeapons::select_next);
  t.op("select_previous", &PlayerWeapons::select_previous);
  t.op("abort_offhand_throw", &PlayerWeapons::abort_offhand_throw);
}

// The negative test comes before the cast, which would turn -1 into a huge index. A slot whose
// object is null counts as invalid too, so callers may dereference a slot that passes.
bool PlayerWeapons::valid_slot(int index) const {
  return index >= 0 && size_t(index) < weaponOrder.size() && weaponOrder[size_t(index)];
}

GameObject* PlayerWeapons::current_weapon_object() const {
  return valid_slot(currentWeapon) ? weaponOrder[size_t(currentWeapon)].get() : nullptr;
}

FPSWeapon* PlayerWeapons::weapon_at(int slot) const {
  return valid_slot(slot) ? FPSWeapon::on(*weaponOrder[size_t(slot)]) : nullptr;
}

FPSWeapon* PlayerWeapons::current_weapon() const { return weapon_at(currentWeapon); }

void PlayerWeapons::awake() {
  if (!FPSPlayerComponent) FPSPlayerComponent = object().get_component_in_parent<FPSPlayer>(true);
}

// The caller must have checked index with valid_slot: the slot is dereferenced below without a
// test.
void PlayerWeapons::show_only(int index) {
  for (size_t i = 0; i < weaponOrder.size(); ++i)
    if (GameObject* w = weaponOrder[i].get()) w->set_active(int(i) == index);
  currentWeapon = index;
  selected_ = true;
  // The weapon gets ready for use as it is drawn, when it has a weapon component to ready.
  GameObject& weapon = *weaponOrder[size_t(index)];
  if (FPSWeapon* w = FPSWeapon::on(weapon)) {
    world().guarded(dynamic_cast<Component*>(w), "InitializeWeapon", [&] { w->InitializeWeapon(); });
    return;
  }
  // Without an FPSWeapon, the first component that has an argument-free InitializeWeapon op and
  // can react gets the call, and the search stops there.
  for (auto& c : weapon.components()) {
    const OpInfo* op = c->type().find_op("InitializeWeapon");
    if (op && op->arg == ArgKind::none && c->can_react()) {
      world().guarded(c.get(), "InitializeWeapon", [&] { op->call(*c, OpArg{}); });
      break;
    }
  }
}

void PlayerWeapons::start() {
  // A selection made before the first frame (the soldier shown and armed in the same call) wins.
  if (!selected_ && valid_slot(firstWeapon)) show_only(firstWeapon);
}

void PlayerWeapons::select_weapon(int index) {
  if (offhandThrowActive) abort_offhand_throw();
  stop_sequence("SelectWeapon");
  start_sequence("SelectWeapon", SelectWeapon(index, false, false));
}

// Runs in two halves around show_only: with switch_time 0.4 the old weapon stays up for 0.2 s,
// then the new one is shown and switching stays set for another 0.2 s. With nothing active in hand
// the first half is skipped.
Sequence PlayerWeapons::SelectWeapon(int index, bool isOffhandThrow, bool endOffhandThrow) {
  if (index == kDrawFirstWeapon) index = firstWeapon;
  if (!valid_slot(index)) {
    log::warn("{}: no weapon in slot {} ({} slots)", object().path(), index, weaponOrder.size());
    co_return;
  }
  GameObject* in_hand = current_weapon_object();
  // Already in hand, so there is nothing to lower or raise. The flags are still cleared here,
  // because a selection stopped halfway leaves switching set and this run replaces it.
  if (index == currentWeapon && in_hand && in_hand->active_self() && !isOffhandThrow) {
    switching = false;
    if (endOffhandThrow) offhandThrowActive = false;
    co_return;
  }
  switching = true;
  if (isOffhandThrow) {
    offhandThrowActive = true;
    displayingGrenade = true;
  }
  if (in_hand && in_hand->active_self()) {
    co_await wait_seconds(switch_time * 0.5);
    // Looked up again after the wait, since the weapon in hand may have changed or gone meanwhile.
    if (GameObject* w = current_weapon_object()) w->set_active(false);
  }
  show_only(index);
  co_await wait_seconds(switch_time * 0.5);
  switching = false;
  displayingGrenade = false;
  if (endOffhandThrow) offhandThrowActive = false;
}

// Tries the other slots once each, nearest first, and takes the first that can be selected. Adding
// n before the second modulo keeps a backward step in range: with 4 slots, from slot 0 with step
// -1, -1 % 4 is -1, plus 4 gives slot 3. With no slots or one, the loop never runs, so there is no
// modulo by zero.
void PlayerWeapons::cycle(int step) {
  const int n = int(weaponOrder.size());
  for (int k = 1; k < n; ++k) {
    const int slot = ((currentWeapon + step * k) % n + n) % n;
    // The grenade is thrown with the off hand, never cycled to.
    if (slot == grenadeWeapon) continue;
    FPSWeapon* w = weapon_at(slot);
    if (w && w->cycle_selectable()) {
      select_by_key(slot);
      return;
    }
  }
}

// When the weapon UI has a SelectWeapon op taking an integer, the choice goes to it and this
// method does not select the slot itself. Otherwise the inventory selects directly.
void PlayerWeapons::select_by_key(int slot) {
  FPSPlayer* player = FPSPlayerComponent.get();
  Component* ui = player ? player->weapon_ui() : nullptr;
  const OpInfo* op = ui ? ui->type().find_op("SelectWeapon") : nullptr;
  if (op && op->arg == ArgKind::integer) {
    if (offhandThrowActive) abort_offhand_throw();
    world().guarded(ui, "SelectWeapon", [&] { op->call(*ui, OpArg::of(slot)); });
    return;
  }
  select_weapon(slot);
}

bool PlayerWeapons::start_offhand_throw() {
  if (offhandThrowActive || switching || !valid_slot(grenadeWeapon) || grenadeWeapon == currentWeapon) return false;
  FPSWeapon* grenade = weapon_at(grenadeWeapon);
  if (!grenade || !grenade->has_ammo()) return false;
  // Remembered before the sequence starts, because show_only overwrites currentWeapon with the
  // grenade's slot.
  throw_return_ = currentWeapon;
  thrown_at_ = -1;
  pullGrenadeState = true;
  grenadeThrownState = false;
  stop_sequence("SelectWeapon");
  start_sequence("SelectWeapon", SelectWeapon(grenadeWeapon, true, false));
  return true;
}

// Either mark alone means a throw is under way: ReturnFromThrow clears throw_return_ while
// offhandThrowActive stays set until the old weapon is back. Once both are clear a second call
// does nothing, so callers along one selection may each ask for the abort.
void PlayerWeapons::abort_offhand_throw() {
  if (!offhandThrowActive && throw_return_ < 0) return;
  if (FPSWeapon* grenade = weapon_at(grenadeWeapon))
    world().guarded(dynamic_cast<Component*>(grenade), "CancelWeaponPull", [&] { grenade->CancelWeaponPull(); });
  stop_sequence("ReturnFromThrow");
  offhandThrowActive = false;
  pullGrenadeState = false;
  grenadeThrownState = false;
  displayingGrenade = false;
  throw_return_ = -1;
  thrown_at_ = -1;
}

Sequence PlayerWeapons::ReturnFromThrow(int slot) {
  co_await wait_seconds(throw_recover_time);
  throw_return_ = -1;
  grenadeThrownState = false;
  // Must come before the selection, whose show_only calls InitializeWeapon: the weapon has to know
  // by then that it follows an off-hand throw.
  if (FPSWeapon* w = weapon_at(slot)) w->set_offhand_throw(true);
  stop_sequence("SelectWeapon");
  start_sequence("SelectWeapon", SelectWeapon(slot, false, true));
}

void PlayerWeapons::update() {
  FPSPlayer* player = FPSPlayerComponent.get();
  // A dead soldier's controls are not read, and a throw in progress is dropped.
  if (player && player->hitPoints <= 0) {
    if (offhandThrowActive || throw_return_ >= 0) abort_offhand_throw();
    return;
  }
  InputControl* in = player ? player->InputComponent.get() : nullptr;
  if (in) {
    in->poll();
    if (in->selectWeapon >= 0 && valid_slot(in->selectWeapon)) select_by_key(in->selectWeapon);
    else if (in->selectNextPress) cycle(1);
    else if (in->selectPrevPress) cycle(-1);
    // The control is a held state, true frame after frame, so both marks are tested to keep one
    // hold from restarting a throw under way.
    if (in->grenadeHold && !offhandThrowActive && throw_return_ < 0) start_offhand_throw();
  }
  // The grenade has left the hand: back to the weapon the throw came from.
  if (offhandThrowActive && grenadeThrownState && throw_return_ >= 0 && thrown_at_ < 0) {
    // Setting the time makes the test above fail from now on, so the return is started once per
    // throw. The next throw or an abort sets it back to -1.
    thrown_at_ = time().time;
    start_sequence("ReturnFromThrow", ReturnFromThrow(throw_return_));
  }
}

}  // namespace nr
