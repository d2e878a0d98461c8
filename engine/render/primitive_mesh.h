// PrimitiveMesh: the shape the window draws for an object: a box, sphere, capsule, cylinder or
// plane filling a box of `size` around the object's origin, in its own axes.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vec3.h"
#include "engine/reflect/type_builder.h"

namespace nr {

enum class PrimitiveShape { box, sphere, capsule, cylinder, plane };

template <>
struct EnumNames<PrimitiveShape> {
  static const std::vector<std::pair<const char*, PrimitiveShape>>* names() {
    static const std::vector<std::pair<const char*, PrimitiveShape>> n{{"box", PrimitiveShape::box},
                                                                       {"sphere", PrimitiveShape::sphere},
                                                                       {"capsule", PrimitiveShape::capsule},
                                                                       {"cylinder", PrimitiveShape::cylinder},
                                                                       {"plane", PrimitiveShape::plane}};
    return &n;
  }
};

// On any object the window should draw as a simple shape (a crate, a wall, a stand-in car).
class PrimitiveMesh : public Component {
  NR_COMPONENT(PrimitiveMesh, Component)
 public:
  NR_FIELD(PrimitiveShape, shape, "box, sphere, capsule, cylinder or plane") = PrimitiveShape::box;
  NR_FIELD(Vec3, size,
           "the box the shape fills, in local units: a sphere's diameters, a capsule's or a cylinder's width (x, z) "
           "and height (y), a plane's width and depth (y unused)"){1, 1, 1};
  NR_FIELD(Color, color,
           "its colour; with a Renderer on the object it is multiplied by the renderer's main material colour, and the "
           "shape is drawn only while that renderer is enabled") = Color::white();

  // Half of `size`, flat for a plane: the local bounds the window culls and picks with.
  Vec3 half_extents() const;
  // The colour drawn: `color`, times the main colour of the object's renderer material.
  Color draw_color() const;
  // Whether the window draws it now.
  bool visible() const;

  void awake() override;
};

}  // namespace nr
