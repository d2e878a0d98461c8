// AmmoIndicator: makes an ammunition pick-up glow in a slow pulse.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/material.h"

namespace nr::game {

// In a scene: on a pick-up crate with a Renderer. Its material's "_EmissionColor" follows the
// main colour, scaled by a brightness rising from floor for (ceiling - floor) seconds and falling
// back as long (with 0 and 1: dark to full and back every 2 seconds). With ceiling at or below
// floor it holds floor.
class AmmoIndicator : public Component {
  NR_COMPONENT(AmmoIndicator, Component)
 public:
  NR_FIELD(MaterialRef, mat, "state: the renderer's material, taken on the first frame");
  NR_FIELD(float, floor, "the dimmest brightness") = 0;
  NR_FIELD(float, ceiling, "the brightest brightness (the pulse lasts twice ceiling - floor seconds)") = 1;

  void start() override;
  void update() override;

  // The brightness at game time `t`.
  float brightness(double t) const;
};

}  // namespace nr::game
