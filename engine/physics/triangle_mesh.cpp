// Mesh collider data: the primitive meshes and the checks on designer-given triangles.
#include "engine/physics/triangle_mesh.h"

#include <fmt/format.h>

#include <cmath>

namespace nr {

namespace {

// Builds collider meshes from a primitive name or from raw vertex and index lists, and converts
// them to and from JSON. Loading sends a string to primitive() and an object's arrays to from();
// both signal failure with an empty mesh, so the loader assigns its target only after testing for
// that. Finished data sits behind a shared pointer to const, so copies of a mesh share one block.
// These empty constants give the accessors something to return by reference when a mesh has no
// data.
const std::vector<Vec3> kNoVertices;
const std::vector<uint32_t> kNoIndices;
const std::string kNoName;

// Bit 0 of the vertex number picks the sign of x, bit 1 of y and bit 2 of z: vertex 5 (binary 101)
// is (0.5, -0.5, 0.5). The index table depends on this numbering.
TriangleMesh::Data cube() {
  TriangleMesh::Data d;
  for (int i = 0; i < 8; ++i) d.vertices.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
  // Two triangles per face, wound so their normals point outwards.
  d.indices = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
               2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
  return d;
}

}  // namespace

TriangleMesh TriangleMesh::primitive(const std::string& name) {
  Data d;
  if (name == "Cube") {
    d = cube();
  } else if (name == "Plane") {
    d.vertices = {{-5, 0, -5}, {5, 0, -5}, {-5, 0, 5}, {5, 0, 5}};
    // The order 0, 2, 1 makes the normal point up: edges (0, 0, 10) and (10, 0, 0) have the cross
    // product (0, 100, 0). Swapping two indexes would turn the face over.
    d.indices = {0, 2, 1, 1, 2, 3};
  } else if (name == "Quad") {
    d.vertices = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}};
    d.indices = {0, 2, 1, 1, 2, 3};
  } else {
    return {};
  }
  d.primitive = name;
  TriangleMesh m;
  m.data_ = std::make_shared<const Data>(std::move(d));
  return m;
}

TriangleMesh TriangleMesh::from(std::vector<Vec3> vertices, std::vector<uint32_t> indices, std::string* problem) {
  auto fail = [&](std::string why) {
    if (problem) *problem = std::move(why);
    return TriangleMesh{};
  };
  if (indices.empty()) return fail("the mesh has no triangles");
  if (indices.size() % 3 != 0)
    return fail(fmt::format("triangles: {} indexes is not a whole number of triangles", indices.size()));
  // This has to run before the area test below, which looks up vertices by index without a bounds
  // check.
  for (size_t i = 0; i < indices.size(); ++i)
    if (indices[i] >= vertices.size())
      return fail(fmt::format("triangles[{}]: index {} is past the {} vertices", i, indices[i], vertices.size()));
  // The size limit also keeps the area test finite: edges are at most 2e7 per axis, so a cross
  // product component is at most 8e14 and the squared length about 2e30, well within a float.
  for (const Vec3& v : vertices)
    if (!v.is_finite() || std::fabs(v.x) > 1e7f || std::fabs(v.y) > 1e7f || std::fabs(v.z) > 1e7f)
      return fail("vertices: every coordinate must be a finite number");
  // One triangle with area is enough, and degenerate ones beside it stay in the mesh. The cross
  // product's length is twice the area, so legs of 0.01 by 0.01 give 1e-4, squared 1e-8, and pass.
  bool any_area = false;
  for (size_t t = 0; t + 2 < indices.size() && !any_area; t += 3) {
    Vec3 a = vertices[indices[t]], b = vertices[indices[t + 1]], c = vertices[indices[t + 2]];
    any_area = cross(b - a, c - a).length_squared() > 1e-12f;
  }
  if (!any_area) return fail("every triangle of the mesh has zero area");
  Data d;
  d.vertices = std::move(vertices);
  d.indices = std::move(indices);
  TriangleMesh m;
  m.data_ = std::make_shared<const Data>(std::move(d));
  return m;
}

const std::vector<Vec3>& TriangleMesh::vertices() const { return data_ ? data_->vertices : kNoVertices; }
const std::vector<uint32_t>& TriangleMesh::indices() const { return data_ ? data_->indices : kNoIndices; }
const std::string& TriangleMesh::primitive_name() const { return data_ ? data_->primitive : kNoName; }

void FieldTraits<TriangleMesh>::load(TriangleMesh& v, const JsonValue& j, LoadContext& ctx) {
  if (j.is_string()) {
    TriangleMesh m = TriangleMesh::primitive(j.as_string());
    if (m.empty()) return ctx.error("unknown primitive mesh \"" + j.as_string() + "\" (expected Cube, Plane or Quad)");
    v = m;
    return;
  }
  if (!j.is_object())
    return ctx.error(std::string("expected a primitive name or {\"vertices\": [...], \"triangles\": [...]}, got ") +
                     j.kind_name());
  const JsonValue* jv = nullptr;
  const JsonValue* jt = nullptr;
  for (const auto& [key, val] : j.members()) {
    if (key == "vertices")
      jv = &val;
    else if (key == "triangles")
      jt = &val;
    else {
      // The key is on the path only while its error is reported. The loop then goes on, so the
      // remaining keys are still read.
      ctx.where.push_back(key);
      ctx.error("unknown key (expected vertices, triangles)");
      ctx.where.pop_back();
    }
  }
  if (!jv || !jt) return ctx.error("a mesh needs both \"vertices\" and \"triangles\"");
  std::vector<Vec3> verts;
  ctx.where.push_back("vertices");
  FieldTraits<std::vector<Vec3>>::load(verts, *jv, ctx);
  ctx.where.pop_back();
  if (!jt->is_array()) {
    ctx.where.push_back("triangles");
    ctx.error(std::string("expected an array of vertex indexes, got ") + jt->kind_name());
    ctx.where.pop_back();
    return;
  }
  std::vector<uint32_t> idx;
  idx.reserve(jt->size());
  for (size_t i = 0; i < jt->size(); ++i) {
    const JsonValue& e = (*jt)[i];
    // The range is tested before the cast because converting a floating-point value that does not
    // fit uint32_t is undefined; 4294967295 is the largest that does.
    if (!e.is_integer() || e.as_number() < 0 || e.as_number() > 4294967295.0) {
      std::string at = "triangles[";
      ctx.where.push_back(at.append(std::to_string(i)).append(1, ']'));
      ctx.error("expected a vertex index (a whole number of at least 0), got " + e.dump());
      ctx.where.pop_back();
      return;
    }
    idx.push_back(uint32_t(e.as_number()));
  }
  std::string problem;
  TriangleMesh m = TriangleMesh::from(std::move(verts), std::move(idx), &problem);
  if (m.empty()) return ctx.error(problem);
  v = m;
}

JsonValue FieldTraits<TriangleMesh>::save(const TriangleMesh& v) {
  if (v.empty()) return nullptr;
  // A primitive is written as its name alone, which load() turns back into the same triangles.
  if (!v.primitive_name().empty()) return JsonValue(v.primitive_name());
  JsonValue o = JsonValue::object();
  o.set("vertices", FieldTraits<std::vector<Vec3>>::save(v.vertices()));
  JsonValue t = JsonValue::array();
  // Widening to int64_t keeps indexes above 2147483647 positive.
  for (uint32_t i : v.indices()) t.push_back(JsonValue(int64_t(i)));
  o.set("triangles", t);
  return o;
}

}  // namespace nr
