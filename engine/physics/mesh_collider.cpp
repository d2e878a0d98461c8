// MeshCollider: its triangles and whether the convex hull stands in for them.
#include "engine/physics/mesh_collider.h"

#include "engine/log/log.h"

namespace nr {

// Holds the triangles and hull flag of a mesh shape. An empty mesh takes the collider out of the
// physics world; a filled one is rebuilt there, or joins if the collider is enabled.
NR_REGISTER_COMPONENT(MeshCollider)

void MeshCollider::set_mesh(TriangleMesh mesh) {
  if (mesh.empty()) {
    log::warn("{} (MeshCollider): an empty mesh takes it out of the physics world", object().path());
    mesh_ = std::move(mesh);
    leave_physics();
    return;
  }
  mesh_ = std::move(mesh);
  shape_changed();
}

void MeshCollider::set_convex(bool convex) {
  if (convex == convex_) return;
  convex_ = convex;
  shape_changed();
}

Collider::Shape MeshCollider::shape() const {
  Shape s;
  s.kind = Shape::Kind::mesh;
  // Points at the member without copying, so it is valid only while this collider lives.
  s.mesh = &mesh_;
  s.convex = convex_;
  return s;
}

void MeshCollider::check_data(std::vector<std::string>& problems) const {
  if (mesh_.empty()) problems.push_back("mesh: not set (a mesh collider needs triangles)");
}

}  // namespace nr
