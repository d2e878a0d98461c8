// MeshCollider: a surface of triangles (see triangle_mesh.h for how scene data gives them),
// for ground, ramps and walls. A static mesh collides with its triangles; on a rigid body (or
// with "convex") its convex hull is used, since moving bodies need closed convex shapes.
//
// Scene data (besides the fields of every collider, see collider.h):
//   "mesh"    required: "Cube", "Plane", "Quad", or {"vertices": [...], "triangles": [...]}
//   "convex"  false: true uses the mesh's convex hull
// `--check` reports a mesh collider whose mesh is not set.
#pragma once

#include "engine/physics/collider.h"
#include "engine/physics/triangle_mesh.h"

namespace nr {

class MeshCollider : public Collider {
  NR_COMPONENT(MeshCollider, Collider)
 public:
  const TriangleMesh& mesh() const { return mesh_; }
  // An empty mesh takes the collider out of the physics world (with a warning) until one is set.
  void set_mesh(TriangleMesh mesh);
  bool convex() const { return convex_; }
  void set_convex(bool convex);
  Shape shape() const override;
  static void reflect(TypeBuilder<MeshCollider>& t);
  void check_data(std::vector<std::string>& problems) const override;

 private:
  TriangleMesh mesh_;
  bool convex_ = false;
};

}  // namespace nr
