// DestroyMe: removes its object after a set time, taking the large banner ad off the screen.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"

namespace nr::game {

// On a screen that comes with the large banner (a loading overlay).
class DestroyMe : public Component {
  NR_COMPONENT(DestroyMe, Component)
 public:
  NR_FIELD(float, Time, "seconds after the object is shown when the banner is hidden and the object removed") = 0;

  void on_enable() override;
  static void reflect(TypeBuilder<DestroyMe>& t);

 private:
  void destroyThis();
};

}  // namespace nr::game
