// WeaponSelectionMenu: the weapon row before an operation. A weapon button makes its weapon the
// navigator's starting weapon; "Deploy" goes on to the loading screen, "Back" to the screen that
// opened this one.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/clip_ref.h"
#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"

namespace nr {
class AudioSource;
}  // namespace nr

namespace nr::game {

// On the weapon selection's root object. Button i of the row calls ChooseWeapon(i); `marks`
// holds, in the row's order, what is shown on the chosen weapon.
class WeaponSelectionMenu : public Component {
  NR_COMPONENT(WeaponSelectionMenu, Component)
 public:
  NR_FIELD(std::vector<Ref<GameObject>>, marks, "per weapon, the mark shown while it is the chosen one");
  NR_FIELD(Ref<AudioSource>, ad, "plays the click (optional)");
  NR_FIELD(ClipRef, btnclick, "the click");

  static void reflect(TypeBuilder<WeaponSelectionMenu>& t);
  void start() override;

  void ChooseWeapon(int weapon);
  void Deploy();
  void Back();

 private:
  void mark(int weapon);
  void click();
};

}  // namespace nr::game
