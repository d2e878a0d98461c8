// PlayRotation: spins three rings of a prop about their own z axes at fixed speeds.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/ref_codec.h"
#include "engine/reflect/type_builder.h"

namespace nr::game {

// On a spinning prop (a fan, a dial).
// A ring left empty stays still. The spin follows game time, so a paused game holds it.
class PlayRotation : public Component {
  NR_COMPONENT(PlayRotation, Component)
 public:
  static constexpr float kOuterSpeed = 50.0f;
  static constexpr float kMiddleSpeed = -90.0f;
  static constexpr float kInnerSpeed = 90.0f;

  NR_FIELD(Ref<GameObject>, outer, "turns 50° per second about its own z axis");
  NR_FIELD(Ref<GameObject>, middle, "turns −90° per second");
  NR_FIELD(Ref<GameObject>, inner, "turns 90° per second");

  void update() override;
};

}  // namespace nr::game
