// PrimitiveGeometry: the triangles of the primitive shapes the window draws (box, sphere,
// capsule, cylinder, plane), built once on the CPU. Each shape's base mesh is the common
// engine's: a 1-unit box and sphere, a capsule and cylinder 1 wide and 2 tall (along y), a 1 x 1
// plane facing +y; base_size() says which, so a PrimitiveMesh's size becomes a scale.
// Triangles wind so that (b - a) x (c - a) points out of the shape.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/vec3.h"
#include "engine/render/primitive_mesh.h"

namespace nr {

struct MeshVertex {
  float position[3];
  float normal[3];
};

struct PrimitiveGeometry {
  std::vector<MeshVertex> vertices;
  std::vector<uint16_t> indices;

  static PrimitiveGeometry build(PrimitiveShape shape);
  // The size of the base mesh (a plane's y is 1, so its scale leaves y alone).
  static Vec3 base_size(PrimitiveShape shape);
  static constexpr int kShapeCount = 5;
};

}  // namespace nr
