// The renderer's materials, and its colours for animation.
#include "engine/render/renderer.h"

namespace nr {

// Gives animation and game code access to the first material in the renderer's list. Changes go to
// the shared Material itself, so they show on every renderer holding the same handle.
NR_REGISTER_COMPONENT(Renderer)

void Renderer::set_material(MaterialRef m) {
  if (materials.empty())
    materials.push_back(std::move(m));
  else
    materials.front() = std::move(m);
}

bool Renderer::animated_color(std::string_view property, Color& out) const {
  const Material* m = materials.empty() ? nullptr : materials.front().get();
  if (!m) return false;
  std::string_view name = property.empty() ? Material::kMainColor : property;
  // Checked first because get_color would log a missing property and return clear; here the caller
  // gets false and out stays untouched.
  if (!m->has_property(name)) return false;
  out = m->get_color(name);
  return true;
}

bool Renderer::set_animated_color(std::string_view property, const Color& value) {
  Material* m = materials.empty() ? nullptr : materials.front().get();
  if (!m) return false;
  // Unlike the read above, a property the material lacks is added.
  m->set_color(property.empty() ? Material::kMainColor : property, value);
  return true;
}

}  // namespace nr
