// PlayerWeapons: the soldier's weapon inventory, on the weapon holder under the first-person
// camera. One weapon is shown at a time; selecting another lowers the one in hand, then raises
// the new one, switch_time seconds in all.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"

namespace nr {

class PlayerWeapons : public Component {
  NR_COMPONENT(PlayerWeapons, Component)
 public:
  NR_FIELD(std::vector<Ref<GameObject>>, weaponOrder,
           "the weapon objects by slot number; only the selected one is active");
  NR_FIELD(int, firstWeapon, "the slot in hand when the soldier first appears") = 0;
  NR_FIELD(int, grenadeWeapon, "the slot of the grenade (-1: none)") = -1;
  NR_FIELD(float, switch_time, "0.4 seconds a change of weapon takes") = 0.4f;
  NR_FIELD(int, currentWeapon, "state: the slot in hand") = 0;
  NR_FIELD(bool, switching, "state: a change of weapon is under way") = false;
  NR_FIELD(bool, offhandThrowActive, "state: a grenade is being thrown with the off hand") = false;

  static void reflect(TypeBuilder<PlayerWeapons>& t);

  // The select-weapon sequence: puts slot `index` in hand. An off-hand throw keeps
  // offhandThrowActive set while it runs; `endOffhandThrow` clears it at the end. A slot the
  // inventory lacks (or an empty one) is refused with a warning and nothing changes.
  Sequence SelectWeapon(int index, bool isOffhandThrow, bool endOffhandThrow);
  // What buttons and destinations call: a normal selection of slot `index`, as the inventory's
  // own sequence (a newer selection replaces one under way).
  void select_weapon(int index);

  // The weapon object in hand, or null.
  GameObject* current_weapon_object() const;

  void start() override;

 private:
  bool valid_slot(int index) const;
  void show_only(int index);
  bool selected_ = false;
};

}  // namespace nr
