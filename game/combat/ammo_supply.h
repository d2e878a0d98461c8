// AmmoSupply: when a shooting task's ammunition comes: on a timer while the task runs, and when
// the soldier runs low.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"
#include "engine/ui/event_handlers.h"

namespace nr::game {

class WeaponBehavior;

// In a scene: inside a task object (under a level of a LevelsController); scene data wires its
// events, typically to the task's SpawnAmmoPickups.SpawnPickup. While its task is the current
// one, onTimer is called every `interval` seconds, and onLowAmmo once each time the reserve of
// the weapon in the soldier's hands (GameController.Player) falls to `lowReserve` rounds or
// fewer (called again only after the reserve has risen above it). A weapon without reloads, whose
// reserve is all it has, counts the same way.
class AmmoSupply : public Component {
  NR_COMPONENT(AmmoSupply, Component)
 public:
  NR_FIELD(float, interval, "seconds between the timed calls while the task runs (0: none)") = 30;
  NR_FIELD(int, lowReserve, "reserve rounds of the weapon in hand at or below which the soldier is low") = 0;

  void check_data(std::vector<std::string>& problems) const override;
  void update() override;

  EventHandlers& on_timer() { return on_timer_; }
  EventHandlers& on_low_ammo() { return on_low_ammo_; }
  // Its task is the level's current one.
  bool task_is_current() const;
  // The weapon in the soldier's hands, or null.
  WeaponBehavior* weapon_in_hand() const;

 private:
  NR_FIELD_AS("onTimer", EventHandlers, on_timer_, "called every interval while the task runs"){"onTimer"};
  NR_FIELD_AS("onLowAmmo", EventHandlers, on_low_ammo_, "called when the soldier runs low"){"onLowAmmo"};
  double next_ = -1;  // game time of the next timed call; -1 while the task is not running
  bool low_ = false;
};

}  // namespace nr::game
