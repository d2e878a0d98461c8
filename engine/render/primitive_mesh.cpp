// Primitive shapes: their bounds, colour and visibility.
#include "engine/render/primitive_mesh.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/render/renderer.h"

namespace nr {

// Answers what the window needs to draw a simple shape: local bounds, colour and visibility.
// awake() repairs bad scene data once, while the other methods compute from the current fields and
// look up the object's Renderer on each call, so they follow its changes.
NR_REGISTER_COMPONENT(PrimitiveMesh)

void PrimitiveMesh::awake() {
  // Relies on plane being the last enumerator; a shape added after it would be turned into a box.
  if (int(shape) < 0 || int(shape) > int(PrimitiveShape::plane)) {
    log::warn("{}: PrimitiveMesh has an unknown shape {}; drawn as a box", object().path(), int(shape));
    shape = PrimitiveShape::box;
  }
  if (size.x < 0 || size.y < 0 || size.z < 0) {
    log::warn("{}: PrimitiveMesh size must not be negative; clamped to 0", object().path());
    size = {std::max(size.x, 0.0f), std::max(size.y, 0.0f), std::max(size.z, 0.0f)};
  }
}

Vec3 PrimitiveMesh::half_extents() const {
  Vec3 h = size * 0.5f;
  // A plane of size (2, 4, 2) gives (1, 0, 1), where a box gives (1, 2, 1).
  if (shape == PrimitiveShape::plane) h.y = 0;
  return h;
}

Color PrimitiveMesh::draw_color() const {
  const Renderer* r = object().get_component<Renderer>();
  MaterialRef m = r ? r->material() : nullptr;
  if (!m) return color;
  Color c = m->color();
  return {color.r * c.r, color.g * c.g, color.b * c.b, color.a * c.a};
}

bool PrimitiveMesh::visible() const {
  if (!is_active_and_enabled()) return false;
  const Renderer* r = object().get_component<Renderer>();
  return !r || r->enabled();
}

}  // namespace nr
