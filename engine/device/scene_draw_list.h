// SceneDrawList: what the scene renderer draws in one frame, gathered from the render models:
// the view (camera, main light, ambient, fog), the point and spot lights that reach the view
// (nearest first, at most the quality settings' pixel light count), and the shapes, opaque ones
// grouped by shape (so each shape is one instanced draw) and see-through ones from back to front.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/device/mat4.h"
#include "engine/math/color.h"
#include "engine/render/primitive_mesh.h"

namespace nr {

struct SceneView {
  bool has_camera = false;       // no camera: the screen is cleared to the background only
  Mat4 view;
  Mat4 projection;
  Vec3 eye;
  Color background{0.02f, 0.03f, 0.07f, 1};
  Vec3 light_direction{0.3f, -1, 0.4f};  // the way the light travels
  Color light_color{0.55f, 0.58f, 0.7f, 1};  // colour times intensity
  Color ambient{0.28f, 0.3f, 0.38f, 1};
  Color fog_color{0.02f, 0.03f, 0.07f, 1};
  float fog_start = 30;
  float fog_end = 120;
};

// A point or spot light as the renderer lights pixels with it.
struct SceneLight {
  Vec3 position;
  float range = 10;
  Color color{1, 1, 1, 1};   // colour times intensity
  Vec3 direction{0, 0, 1};   // a spot's axis, the way the light travels
  // A spot's cone as cosines of the half angle: full light inside `cos_inner`, none outside
  // `cos_outer`. A point light takes the whole sphere (-2 and -1).
  float cos_outer = -2, cos_inner = -1;
  float distance = 0;        // from the eye, for choosing the nearest
};

struct SceneItem {
  static constexpr int kMaxLights = 4;
  Mat4 model;
  Color color;
  Color emission{0, 0, 0, 0};  // added unlit (glowing markers, particles)
  PrimitiveShape shape = PrimitiveShape::box;
  float distance = 0;  // from the eye, for ordering
  Vec3 centre;         // of the sphere round the shape, which lights it may reach
  float radius = 0;
  // The lights (indices into the list's lights, rising) that reach the shape, at most the four
  // it lies deepest in; -1 past `light_count`. Its pixels weigh only these.
  int8_t light_set[kMaxLights] = {-1, -1, -1, -1};
  uint8_t light_count = 0;
  bool same_lights(const SceneItem& o) const {
    return light_count == o.light_count && light_set[0] == o.light_set[0] && light_set[1] == o.light_set[1] &&
           light_set[2] == o.light_set[2] && light_set[3] == o.light_set[3];
  }
  // Items with the same lights sort together: each index plus one in five bits.
  uint32_t light_key() const {
    uint32_t k = light_count;
    for (int i = 0; i < kMaxLights; ++i) k = (k << 5) | uint32_t(light_set[i] + 1);
    return k;
  }
};

struct SceneDrawList {
  SceneView view;
  std::vector<SceneItem> opaque;       // sorted by light set, then shape, near to far within those
  std::vector<SceneItem> transparent;  // far to near
  std::vector<SceneLight> lights;      // nearest first
  size_t culled = 0;                   // shapes left out as off screen or beyond the fog
  size_t lights_left_out = 0;          // lights that reach the view, beyond the pixel light count

  void clear() {
    view = {};
    opaque.clear();
    transparent.clear();
    lights.clear();
    culled = 0;
    lights_left_out = 0;
  }
  size_t size() const { return opaque.size() + transparent.size(); }
};

}  // namespace nr
