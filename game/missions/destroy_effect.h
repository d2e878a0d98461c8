// DestroyEffect: a short-lived effect that removes itself after 2 seconds, or at once when the
// player presses Z, X or C.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"
#include "engine/sequence/sequence.h"

namespace nr::game {

// On an effect object (a muzzle flash, a spark). No fields.
class DestroyEffect : public Component {
  NR_COMPONENT(DestroyEffect, Component)
 public:
  void start() override;
  void update() override;
  static void reflect(TypeBuilder<DestroyEffect>& t);

 private:
  Sequence DestroyLater();
};

}  // namespace nr::game
