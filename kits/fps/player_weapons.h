// PlayerWeapons: the soldier's weapon inventory, on the weapon holder under the first-person
// camera. One weapon is shown at a time; selecting another lowers the one in hand, then raises
// the new one (switch_time seconds in all) and draws it (FPSWeapon::InitializeWeapon).
//
// The weapon keys (Weapon1..Weapon6) select slots 0-5, through the task-based levels' weapon
// buttons (LevelsUIManager.SelectWeapon, found by name) when such a manager is in the scene, so
// that its weapon number stays right; next / previous weapon (wheel, gamepad shoulders) cycle
// through the weapons that are cycle-selectable.
//
// The off-hand throw: the grenade control (held) draws the grenade weapon with
// SelectWeapon(grenadeWeapon, true, false) and sets pullGrenadeState while it is held; the grenade
// weapon throws on release and sets grenadeThrownState; after throw_recover_time the inventory
// goes back to the weapon it came from, marked as drawn after an off-hand throw, and the throw
// ends (offhandThrowActive clears). A weapon key or the soldier's death aborts the throw and
// calls the grenade's CancelWeaponPull.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/reflect/type_builder.h"

namespace nr {

class FPSPlayer;
class FPSWeapon;
class InputControl;

class PlayerWeapons : public Component {
  NR_COMPONENT(PlayerWeapons, Component)
 public:
  // The select-weapon index that draws firstWeapon.
  static constexpr int kDrawFirstWeapon = 14;

  NR_FIELD(std::vector<Ref<GameObject>>, weaponOrder, "the weapon objects by slot number; only the one in hand is active");
  NR_FIELD(int, firstWeapon, "the slot drawn when the soldier first appears (and by select-weapon index 14)") = 0;
  NR_FIELD(int, grenadeWeapon, "the slot of the grenade, thrown with the off hand (-1: none)") = -1;
  NR_FIELD(float, switch_time, "seconds a change of weapon takes, lowering and raising") = 0.4f;
  NR_FIELD(float, throw_recover_time, "seconds after the throw before the previous weapon comes back") = 0.35f;
  NR_FIELD(Color, shadeColor, "the colour weapons darken to in shadow") = Color{0.45f, 0.45f, 0.5f, 1};
  NR_FIELD(Ref<GameObject>, sunLightObj, "the sun (or moon) whose line of sight shades the weapons; optional");
  NR_FIELD(Ref<GameObject>, ammoGuiObjInstance, "the ammunition display: an AmmoText with a second AmmoText child");
  NR_FIELD(Color, waterMuzzleFlashColor, "the muzzle flash's colour under water") = Color{0.5f, 0.7f, 1, 1};
  NR_FIELD(Ref<FPSPlayer>, FPSPlayerComponent, "the soldier's character (null: found above the holder)");
  NR_FIELD(int, currentWeapon, "state: the slot in hand") = 0;
  NR_FIELD(bool, switching, "state: a change of weapon is under way") = false;
  NR_FIELD(bool, displayingGrenade, "state: the grenade is being raised for an off-hand throw") = false;
  NR_FIELD(bool, offhandThrowActive, "state: a grenade is being thrown with the off hand") = false;
  NR_FIELD(bool, pullGrenadeState, "state: the off-hand grenade is being pulled") = false;
  NR_FIELD(bool, grenadeThrownState, "state: the off-hand grenade has left the hand") = false;
  NR_FIELD(float, sprintSwitchTime, "state: game time the sprint pose last changed") = 0;

  static void reflect(TypeBuilder<PlayerWeapons>& t);

  // The select-weapon sequence: puts slot `index` in hand (14: firstWeapon). An off-hand throw
  // keeps offhandThrowActive set while it runs; `endOffhandThrow` clears it at the end. A slot the
  // inventory lacks (or an empty one) is refused with a warning and nothing changes.
  Sequence SelectWeapon(int index, bool isOffhandThrow, bool endOffhandThrow);
  // What buttons, keys and destinations call: a normal selection of slot `index`, as the
  // inventory's own sequence (a newer selection replaces one under way, and aborts a throw).
  void select_weapon(int index);
  void select_next() { cycle(1); }
  void select_previous() { cycle(-1); }
  // Starts an off-hand throw (the grenade control does); refused without a grenade to throw.
  bool start_offhand_throw();
  // Aborts a throw under way: the grenade's pull is cancelled and the throw ends.
  void abort_offhand_throw();

  // The weapon object in hand, or null; its weapon, or null.
  GameObject* current_weapon_object() const;
  FPSWeapon* current_weapon() const;
  FPSWeapon* weapon_at(int slot) const;
  // The slot the off-hand throw goes back to (-1: none under way).
  int throw_return_slot() const { return throw_return_; }

  void awake() override;
  void start() override;
  void update() override;

 private:
  bool valid_slot(int index) const;
  void show_only(int index);
  void cycle(int step);
  void select_by_key(int slot);
  Sequence ReturnFromThrow(int slot);
  bool selected_ = false;
  int throw_return_ = -1;
  double thrown_at_ = -1;
};

}  // namespace nr
