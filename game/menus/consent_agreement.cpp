#include "game/menus/consent_agreement.h"

#include "engine/core/world.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "game/core/pref_keys.h"
#include "game/menus/main_menu.h"
#include "game/menus/menu_support.h"

namespace nr::game {

NR_REGISTER_COMPONENT(ConsentAgreement)

void ConsentAgreement::reflect(TypeBuilder<ConsentAgreement>& t) {
  using C = ConsentAgreement;
  t.op("OnSliderValueChanged", &C::OnSliderValueChanged);
  t.op("ActivateMainMenu", &C::ActivateMainMenu);
}

void ConsentAgreement::start() {
  if (menu_prefs(world()).get_int(keys::kConsent) != 0) {
    ActivateMainMenu();
    return;
  }
  if (ConsentPanel) ConsentPanel->set_active(true);
  Okbtn->set_interactable(false);
}

void ConsentAgreement::OnSliderValueChanged() { Okbtn->set_interactable(Agree->value() == 1.0f); }

void ConsentAgreement::ActivateMainMenu() {
  auto* menu = object().get_component<MainMenu>();
  if (!menu) throw_scene_error("ConsentAgreement needs a MainMenu on the same object");
  menu->activatingPanels(MainMenu::kMainPanel);
  if (ConsentPanel) ConsentPanel->set_active(false);
  menu_prefs(world()).set_int(keys::kConsent, 1);
}

}  // namespace nr::game
