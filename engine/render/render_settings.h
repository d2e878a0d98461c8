// RenderSettings: the scene's own look of the night, where the window's default does not suit it:
// the ambient light every surface gets. How far the fog closes in is the quality level's. One
// per scene, on a root object (the window reads it before it culls anything); the first active
// one counts.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/reflect/field_decl.h"
#include "engine/reflect/type_builder.h"

namespace nr {

class RenderSettings : public Component {
  NR_COMPONENT(RenderSettings, Component)
 public:
  NR_FIELD(Color, ambient, "light every surface gets, from the sky above") = Color{0.28f, 0.3f, 0.38f, 1};

  static void reflect(TypeBuilder<RenderSettings>&) {}
  void check_data(std::vector<std::string>& problems) const override;
};

}  // namespace nr
