// UMP_SceneOptions: applies the graphics options the options screen stored, once, when the
// scene starts: every scene that draws the town carries one, so the window renders each scene
// with the player's choice.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"

namespace nr::game {

// On any object of a scene. It reads "UMPQuality", "UMPAnisoStropic", "UMPAntiAliasing",
// "UMPBlendWeight", "UMPVSync" and "UMPVolumen" when it is created (the resolution and
// full-screen keys are the options screen's own). Apply runs the same steps again, for an
// options screen that wants its choice seen at once.
class UMP_SceneOptions : public Component {
  NR_COMPONENT(UMP_SceneOptions, Component)
 public:
  static void reflect(TypeBuilder<UMP_SceneOptions>& t);
  void awake() override { Apply(); }

  void Apply();
};

}  // namespace nr::game
