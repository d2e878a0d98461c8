// AmmoSupply: the timed and the low-ammunition calls of a shooting task.
#include "game/combat/ammo_supply.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/combat/weapon_behavior.h"
#include "game/core/game_controller.h"
#include "game/missions/levels_controller.h"
#include "kits/fps/fps_player.h"
#include "kits/fps/player_weapons.h"

namespace nr::game {

NR_REGISTER_COMPONENT(AmmoSupply)

void AmmoSupply::check_data(std::vector<std::string>& problems) const {
  if (!object().get_component_in_parent<LevelsController>(true))
    problems.push_back("is not inside a task of a level under a LevelsController");
  if (!(interval >= 0) || !std::isfinite(interval))
    problems.push_back("interval: " + std::to_string(interval) + " (must be 0 or more)");
  on_timer_.check(problems);
  on_low_ammo_.check(problems);
}

bool AmmoSupply::task_is_current() const {
  const LevelsController* lc = object().get_component_in_parent<LevelsController>(true);
  const GameObject* task = lc ? lc->getCurrentLevelTask() : nullptr;
  if (!task) return false;
  for (const GameObject* o = &object(); o; o = o->parent())
    if (o == task) return true;
  return false;
}

WeaponBehavior* AmmoSupply::weapon_in_hand() const {
  const GameController* gc = GameController::instance.get();
  GameObject* player = gc ? gc->Player.get() : nullptr;
  FPSPlayer* soldier = player ? player->get_component<FPSPlayer>() : nullptr;
  PlayerWeapons* inventory = soldier ? soldier->PlayerWeaponsComponent.get() : nullptr;
  if (!inventory || inventory->currentWeapon < 0 || size_t(inventory->currentWeapon) >= inventory->weaponOrder.size())
    return nullptr;
  GameObject* slot = inventory->weaponOrder[size_t(inventory->currentWeapon)].get();
  return slot ? slot->get_component<WeaponBehavior>() : nullptr;
}

void AmmoSupply::update() {
  if (!task_is_current()) {
    next_ = -1;
    return;
  }
  const double now = time().time;
  if (interval > 0) {
    if (next_ < 0) next_ = now + interval;  // the first call one interval after the task begins
    if (now >= next_) {
      next_ = now + interval;
      on_timer_.invoke(*this, "onTimer");
    }
  }
  // The weapon in hand only: a soldier low on the rifle but carrying a full pistol is still low
  // on what he is shooting with.
  const WeaponBehavior* weapon = weapon_in_hand();
  if (!weapon || !weapon->gun()) return;
  const bool low = weapon->ammo <= lowReserve;
  if (low && !low_) on_low_ammo_.invoke(*this, "onLowAmmo");
  low_ = low;
}

}  // namespace nr::game
