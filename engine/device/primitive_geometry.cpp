// PrimitiveGeometry: boxes, spheres, capsules, cylinders and planes as indexed triangles.
#include "engine/device/primitive_geometry.h"

#include <cmath>

namespace nr {

namespace {

// Builds triangle meshes for the primitive shapes, centred on the origin. build() picks the shape,
// and the helpers append vertices and indices to one Builder, so a cylinder is a tube followed by
// two caps. Round bodies are first listed as rings from bottom to top, then swept about the y axis
// by revolve(). Winding is settled triangle by triangle, so a helper only has to say which way is
// out.
constexpr float kPi = 3.14159265358979f;

// Indices are 16 bits wide, so a mesh must stay within 65536 vertices; the sphere has 17 rings of
// 25, which is 425.
struct Builder {
  PrimitiveGeometry g;
  uint16_t vertex(Vec3 p, Vec3 n) {
    g.vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}});
    return uint16_t(g.vertices.size() - 1);
  }
  // A triangle wound to face along `outward`.
  void triangle(uint16_t a, uint16_t b, uint16_t c, Vec3 outward) {
    auto pos = [&](uint16_t i) {
      const float* p = g.vertices[i].position;
      return Vec3{p[0], p[1], p[2]};
    };
    Vec3 n = cross(pos(b) - pos(a), pos(c) - pos(a));
    // Swapping two corners reverses the winding, so callers may pass them in either order.
    if (dot(n, outward) < 0) std::swap(b, c);
    g.indices.insert(g.indices.end(), {a, b, c});
  }
  // The corners must run in order around the edge, because the quad is split along the diagonal
  // from a to c.
  void quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d, Vec3 outward) {
    triangle(a, b, c, outward);
    triangle(a, c, d, outward);
  }
};

// Gives each face four vertices of its own, 24 in all, since a corner shared between faces could
// not hold three normals and the edges would shade as if rounded.
void box(Builder& b) {
  const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (Vec3 n : normals) {
    // Two axes across the face.
    Vec3 u = std::fabs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    Vec3 v = cross(n, u);
    Vec3 c = n * 0.5f;
    uint16_t i0 = b.vertex(c - u * 0.5f - v * 0.5f, n);
    uint16_t i1 = b.vertex(c + u * 0.5f - v * 0.5f, n);
    uint16_t i2 = b.vertex(c + u * 0.5f + v * 0.5f, n);
    uint16_t i3 = b.vertex(c - u * 0.5f + v * 0.5f, n);
    b.quad(i0, i1, i2, i3, n);
  }
}

// Rings of a surface of revolution about y: each ring is (y, radius, normal's y and radius
// parts). Consecutive rings are joined into quads.
struct Ring {
  // The normal is stored apart from the position because the slope cannot be told from one ring:
  // the cylinder's side uses (0, 1), straight out.
  float y, r, ny, nr;
};

void revolve(Builder& b, const std::vector<Ring>& rings, int segments) {
  // Indices are counted from here, so the surface can be added after other parts.
  const uint16_t first = uint16_t(b.g.vertices.size());
  for (const Ring& ring : rings)
    for (int s = 0; s <= segments; ++s) {
      float a = 2 * kPi * float(s) / float(segments);
      float ca = std::cos(a), sa = std::sin(a);
      b.vertex({ring.r * ca, ring.y, ring.r * sa}, Vec3{ring.nr * ca, ring.ny, ring.nr * sa}.normalized());
    }
  // One more than `segments`, because the vertex at angle 0 is repeated at the full turn and the
  // quads need no wrap-around.
  const int stride = segments + 1;
  for (size_t k = 0; k + 1 < rings.size(); ++k)
    for (int s = 0; s < segments; ++s) {
      // `c` is the vertex at the same angle on the next ring.
      uint16_t a = uint16_t(first + k * stride + s), c = uint16_t(a + stride);
      float mid = 2 * kPi * (float(s) + 0.5f) / float(segments);
      Vec3 out{std::cos(mid), 0, std::sin(mid)};
      // Near a pole the side direction says little; the rings' normals say where out is.
      const Ring& r0 = rings[k];
      const Ring& r1 = rings[k + 1];
      Vec3 n{out.x * (r0.nr + r1.nr), r0.ny + r1.ny, out.z * (r0.nr + r1.nr)};
      // A ring of no radius is a single point, so one half of the quad would have no area; only
      // the other half is added.
      if (rings[k].r < 1e-6f)
        b.triangle(a, uint16_t(c + 1), c, n);
      else if (rings[k + 1].r < 1e-6f)
        b.triangle(a, uint16_t(a + 1), c, n);
      else
        b.quad(a, uint16_t(a + 1), uint16_t(c + 1), c, n);
    }
}

void sphere_rings(std::vector<Ring>& rings, float radius, float y_offset, float from, float to, int steps) {
  // Latitudes from `from` to `to` (radians, -pi/2 at the bottom pole).
  for (int i = 0; i <= steps; ++i) {
    float lat = from + (to - from) * float(i) / float(steps);
    float ny = std::sin(lat), nr = std::cos(lat);
    // The cosine of a rounded pi/2 comes out tiny and possibly negative; zero puts the pole
    // exactly on the axis.
    if (std::fabs(nr) < 1e-6f) nr = 0;
    rings.push_back({y_offset + radius * ny, radius * nr, ny, nr});
  }
}

// A fan around a centre vertex, with its own rim vertices so that the cap's flat normals do not
// mix with the tube's.
void disc(Builder& b, float y, float radius, Vec3 n, int segments) {
  uint16_t centre = b.vertex({0, y, 0}, n);
  uint16_t first = uint16_t(b.g.vertices.size());
  for (int s = 0; s <= segments; ++s) {
    float a = 2 * kPi * float(s) / float(segments);
    b.vertex({radius * std::cos(a), y, radius * std::sin(a)}, n);
  }
  for (int s = 0; s < segments; ++s) b.triangle(centre, uint16_t(first + s), uint16_t(first + s + 1), n);
}

}  // namespace

// The full extent at scale 1: capsule and cylinder reach from y = -1 to 1 with radius 0.5, hence
// {1, 2, 1}.
Vec3 PrimitiveGeometry::base_size(PrimitiveShape shape) {
  switch (shape) {
    case PrimitiveShape::capsule:
    case PrimitiveShape::cylinder: return {1, 2, 1};
    default: return {1, 1, 1};
  }
}

PrimitiveGeometry PrimitiveGeometry::build(PrimitiveShape shape) {
  Builder b;
  constexpr int kSegments = 24;
  std::vector<Ring> rings;
  switch (shape) {
    case PrimitiveShape::box: box(b); break;
    case PrimitiveShape::sphere:
      sphere_rings(rings, 0.5f, 0, -kPi / 2, kPi / 2, 16);
      revolve(b, rings, kSegments);
      break;
    case PrimitiveShape::capsule:
      // The lower half ends with a ring at y = -0.5 and the upper one starts at 0.5; revolve()
      // joins the two, which makes the straight side.
      sphere_rings(rings, 0.5f, -0.5f, -kPi / 2, 0, 8);
      sphere_rings(rings, 0.5f, 0.5f, 0, kPi / 2, 8);
      revolve(b, rings, kSegments);
      break;
    case PrimitiveShape::cylinder:
      rings = {{-1, 0.5f, 0, 1}, {1, 0.5f, 0, 1}};
      revolve(b, rings, kSegments);
      disc(b, 1, 0.5f, {0, 1, 0}, kSegments);
      disc(b, -1, 0.5f, {0, -1, 0}, kSegments);
      break;
    case PrimitiveShape::plane: {
      const Vec3 n{0, 1, 0};
      uint16_t i0 = b.vertex({-0.5f, 0, -0.5f}, n), i1 = b.vertex({0.5f, 0, -0.5f}, n);
      uint16_t i2 = b.vertex({0.5f, 0, 0.5f}, n), i3 = b.vertex({-0.5f, 0, 0.5f}, n);
      b.quad(i0, i1, i2, i3, n);
      break;
    }
  }
  // `b.g` is a member, not a local variable, so without the move the vectors would be copied.
  return std::move(b.g);
}

}  // namespace nr
