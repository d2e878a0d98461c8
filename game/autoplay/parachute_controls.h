// ParachuteControls: the parachutist's control set. Every frame it hands the player's "Steer"
// (-1 left .. 1 right) and "Brake" (0 .. 1) to the canopy; when the controls go away the canopy
// flies straight on, brake off.
#pragma once

#include "engine/core/component.h"
#include "engine/input/input.h"
#include "engine/reflect/ref_codec.h"
#include "engine/reflect/type_builder.h"

namespace nr {
class ParachuteBody;
}

namespace nr::game {

// In a scene: on the parachutist's on-screen controls, under his body, so that they steer only
// while he is the player's body.
class ParachuteControls : public Component {
  NR_COMPONENT(ParachuteControls, Component)
 public:
  NR_REQUIRED(Ref<ParachuteBody>, canopy, "the parachutist's canopy");

  void update() override;
  void on_disable() override;

 private:
  Input::ControlId steer_, brake_;
};

}  // namespace nr::game
