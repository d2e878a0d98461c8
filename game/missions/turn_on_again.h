// TurnOnAgain: switches its object's light back on 2 seconds after the object is shown.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"

namespace nr::game {

// Next to a Light whose component starts disabled (a lamp that comes on in a staged scene).
// No fields.
class TurnOnAgain : public Component {
  NR_COMPONENT(TurnOnAgain, Component)
 public:
  void on_enable() override;
  static void reflect(TypeBuilder<TurnOnAgain>& t);

 private:
  void TurnTheLightOn();
};

}  // namespace nr::game
