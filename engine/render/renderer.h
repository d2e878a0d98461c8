// Renderer: makes its object visible with its materials. Whether it is drawn is the component's
// enabled flag (and its object being active); the mesh comes from the object's PrimitiveMesh.
//
// Module rules (render state): these components are models only. The window reads them each
// frame and draws; nothing here talks to a GPU, so every value can be set and checked headless.
#pragma once

#include <string_view>
#include <vector>

#include "engine/anim/animatable.h"
#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/material.h"

namespace nr {

// On any visible object: a wall, a weapon model, a muzzle flash, a smoke emitter.
class Renderer : public Component, public Animatable {
  NR_COMPONENT(Renderer, Component)
 public:
  NR_FIELD(std::vector<MaterialRef>, materials,
           "the materials it draws with, each the renderer's own (see Material); the first is \"the material\" of the "
           "renderer");

  // The first material; null when the renderer has none.
  MaterialRef material() const { return materials.empty() ? nullptr : materials.front(); }
  // Puts `m` in the first slot (another renderer given the same handle shares it).
  void set_material(MaterialRef m);
  bool is_visible() const { return is_active_and_enabled(); }

  // Animation reaches the first material's colours by name; "" is its main colour.
  bool animated_color(std::string_view property, Color& out) const override;
  bool set_animated_color(std::string_view property, const Color& value) override;
};

}  // namespace nr
