// The weapon inventory: selecting a weapon slot.
#include "kits/fps/player_weapons.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/reflect/type_info.h"

namespace nr {

NR_REGISTER_COMPONENT(PlayerWeapons)

void PlayerWeapons::reflect(TypeBuilder<PlayerWeapons>& t) { t.op("select_weapon", &PlayerWeapons::select_weapon); }

bool PlayerWeapons::valid_slot(int index) const {
  return index >= 0 && size_t(index) < weaponOrder.size() && weaponOrder[size_t(index)];
}

GameObject* PlayerWeapons::current_weapon_object() const {
  return valid_slot(currentWeapon) ? weaponOrder[size_t(currentWeapon)].get() : nullptr;
}

void PlayerWeapons::show_only(int index) {
  for (size_t i = 0; i < weaponOrder.size(); ++i)
    if (GameObject* w = weaponOrder[i].get()) w->set_active(int(i) == index);
  currentWeapon = index;
  selected_ = true;
  // The weapon gets ready for use as it is drawn, when it has a weapon component to ready.
  GameObject& weapon = *weaponOrder[size_t(index)];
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
  stop_sequence("SelectWeapon");
  start_sequence("SelectWeapon", SelectWeapon(index, false, false));
}

Sequence PlayerWeapons::SelectWeapon(int index, bool isOffhandThrow, bool endOffhandThrow) {
  if (!valid_slot(index)) {
    log::warn("{}: no weapon in slot {} ({} slots)", object().path(), index, weaponOrder.size());
    co_return;
  }
  GameObject* in_hand = current_weapon_object();
  if (index == currentWeapon && in_hand && in_hand->active_self() && !isOffhandThrow) {
    switching = false;
    co_return;
  }
  switching = true;
  if (isOffhandThrow) offhandThrowActive = true;
  if (in_hand && in_hand->active_self()) {
    co_await wait_seconds(switch_time * 0.5);
    if (GameObject* w = current_weapon_object()) w->set_active(false);
  }
  show_only(index);
  co_await wait_seconds(switch_time * 0.5);
  switching = false;
  if (endOffhandThrow) offhandThrowActive = false;
}

}  // namespace nr
