// ActivateDeactivateFlash: blinks a light off once, for 3 seconds, shortly after it is shown.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/ref_codec.h"
#include "engine/reflect/type_builder.h"

namespace nr::game {

// On a staged scene's object with a flash light.
class ActivateDeactivateFlash : public Component {
  NR_COMPONENT(ActivateDeactivateFlash, Component)
 public:
  NR_FIELD(bool, isFirstTime, "set once the blink has happened (set it in data to have no blink at all)") = false;
  NR_REQUIRED(Ref<GameObject>, flashlight,
              "the light object: hidden 0.1 s after this object is shown, shown again 3 s later");

  void on_enable() override;
  static void reflect(TypeBuilder<ActivateDeactivateFlash>& t);

 private:
  void Deactive();
  void ActivateAgain();
};

}  // namespace nr::game
