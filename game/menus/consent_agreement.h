// ConsentAgreement: the consent step in front of the main menu. Until the player has once
// agreed, the confirm button works only after the agreement slider is dragged to its end.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"

namespace nr {
class Button;
class Slider;
}  // namespace nr

namespace nr::game {

// On the menu's root object, next to MainMenu.
class ConsentAgreement : public Component {
  NR_COMPONENT(ConsentAgreement, Component)
 public:
  NR_REQUIRED(Ref<Slider>, Agree,
              "the slider the player drags to its end (1.0) to agree; bind its value change to OnSliderValueChanged");
  NR_REQUIRED(Ref<Button>, Okbtn, "the confirm button; bind its click to ActivateMainMenu");
  NR_FIELD(Ref<GameObject>, ConsentPanel,
           "optional: the object that holds the consent controls; it is shown while the player has not agreed and "
           "hidden once the main menu opens");

  static void reflect(TypeBuilder<ConsentAgreement>& t);
  void start() override;

  void OnSliderValueChanged();
  void ActivateMainMenu();
};

}  // namespace nr::game
