// SceneDrawList: what the scene renderer draws in one frame, gathered from the render models:
// the view (camera, light, ambient, fog) and the shapes, opaque ones grouped by shape (so each
// shape is one instanced draw) and see-through ones from back to front.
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

struct SceneItem {
  Mat4 model;
  Color color;
  Color emission{0, 0, 0, 0};  // added unlit (glowing markers, particles)
  PrimitiveShape shape = PrimitiveShape::box;
  float distance = 0;  // from the eye, for ordering
};

struct SceneDrawList {
  SceneView view;
  std::vector<SceneItem> opaque;       // sorted by shape, near to far within a shape
  std::vector<SceneItem> transparent;  // far to near
  size_t culled = 0;                   // shapes left out as off screen or beyond the fog

  void clear() {
    view = {};
    opaque.clear();
    transparent.clear();
    culled = 0;
  }
  size_t size() const { return opaque.size() + transparent.size(); }
};

}  // namespace nr
