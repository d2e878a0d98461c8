// LevelsUIManager: the on-foot weapon controls of the task-based scenes. It selects the starting
// weapon on its first frame and turns a weapon button's press into a change of the soldier's
// weapon.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"

namespace nr {
class Button;
class PlayerWeapons;
}  // namespace nr

namespace nr::game {

// In a scene: one, on the weapon controls. weaponParent holds the weapon buttons, button i for
// weapon i, each calling SelectWeapon(i); the button of the navigator's currentWeapon is pressed
// for the player on the first frame. Sit, Stand and UsePickupButton are shown and hidden by the
// first-person kit (crouched or not, something usable in reach).
class LevelsUIManager : public Component {
  NR_COMPONENT(LevelsUIManager, Component)
 public:
  static inline Ref<LevelsUIManager> instance;

  NR_FIELD(Ref<GameObject>, Sit, "the crouch control, shown while the soldier is crouched");
  NR_FIELD(Ref<GameObject>, Stand, "the stand control, shown while he is not");
  NR_FIELD(Ref<GameObject>, UsePickupButton, "the pick-up control, shown when something usable is in reach");
  NR_FIELD(Ref<GameObject>, FPSShootingUI, "the on-foot shooting controls (not read by the game)");
  NR_FIELD(Ref<Button>, StartWeapon, "state: the button of the starting weapon");
  NR_REQUIRED(Ref<GameObject>, weaponParent, "holder of the weapon buttons: child i is the button of weapon i");
  NR_FIELD(int, weaponNo, "state: the weapon last chosen") = 14;
  NR_FIELD(bool, hasSwitched, "not used") = false;

  static void reflect(TypeBuilder<LevelsUIManager>& t);
  void check_data(std::vector<std::string>& problems) const override;
  void awake() override;
  void start() override;
  void update() override;

  void MakeSingleton(bool shouldUsePreviousObject, bool shouldDestroyOnLoad);
  void InitWeapons();
  void SelectWeapon(int _weaponNo);

  // The weapon number of the starting weapon (its button's place in the row); -1 before
  // InitWeapons has chosen one.
  int start_weapon_number() const;

 private:
  PlayerWeapons& inventory() const;
  // The inventory drawing a weapon for this manager: its sequence runs here, so it must not
  // outlive the inventory.
  Ref<PlayerWeapons> drawing_;
  SequenceHandle draw_;
};

}  // namespace nr::game
