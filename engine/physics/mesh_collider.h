// MeshCollider: a surface of triangles (see triangle_mesh.h for how scene data gives them),
// for ground, ramps and walls. A static mesh collides with its triangles; on a rigid body (or
// with "convex") its convex hull is used, since moving bodies need closed convex shapes.
//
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
  void check_data(std::vector<std::string>& problems) const override;

 private:
  NR_FIELD_AS("mesh", TriangleMesh, mesh_,
              "required: \"Cube\", \"Plane\", \"Quad\", or {\"vertices\": [...], \"triangles\": [...]}");
  NR_FIELD_AS("convex", bool, convex_, "true uses the mesh's convex hull") = false;
};

}  // namespace nr
