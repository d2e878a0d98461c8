// TriangleMesh: the triangles of a mesh collider, given in scene data either as a primitive
// mesh name or as vertices and triangles:
//
//   "Cube" (1 x 1 x 1, centred), "Plane" (10 x 10 in x-z, facing up), "Quad" (1 x 1 in x-y,
//   facing -z)
//   {"vertices": [[0,0,0], [1,0,0], [0,0,1]], "triangles": [0, 2, 1]}
//
// Triangles are three vertex indexes each. A mesh with no triangles, a count that is not a
// multiple of three, an index past the vertex list, or only degenerate (zero-area) triangles is
// a load error. Copies share the data, which never changes once read.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/vec3.h"
#include "engine/reflect/field_codec.h"

namespace nr {

class TriangleMesh {
 public:
  struct Data {
    std::string primitive;  // the name it was made from, or empty
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;  // three per triangle
  };

  TriangleMesh() = default;
  // A primitive by name; empty for a name that is not one.
  static TriangleMesh primitive(const std::string& name);
  // Checks the triangles; on a problem returns an empty mesh and says why.
  static TriangleMesh from(std::vector<Vec3> vertices, std::vector<uint32_t> indices, std::string* problem = nullptr);

  bool empty() const { return !data_ || data_->indices.empty(); }
  size_t triangle_count() const { return data_ ? data_->indices.size() / 3 : 0; }
  const std::vector<Vec3>& vertices() const;
  const std::vector<uint32_t>& indices() const;
  const std::string& primitive_name() const;
  // Identity of the shared data, so users can tell a changed mesh cheaply.
  const void* identity() const { return data_.get(); }

 private:
  std::shared_ptr<const Data> data_;
};

template <>
struct FieldTraits<TriangleMesh> : PlainFieldTraits<TriangleMesh> {
  static std::string type_name() { return "mesh"; }
  static void load(TriangleMesh& v, const JsonValue& j, LoadContext& ctx);
  static JsonValue save(const TriangleMesh& v);
};

}  // namespace nr
