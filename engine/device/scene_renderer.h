// SceneRenderer: draws a SceneDrawList with OpenGL ES 3: each primitive shape is one mesh on the
// GPU and every run of shapes of one kind is a single instanced draw (placement, colour and glow
// per instance), lit per pixel by the main directional light, ambient and the list's point and
// spot lights (at most kMaxLights), without shadows, and faded into the fog with distance.
// See-through shapes are blended after the opaque ones, far to near.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/device/gl_api.h"
#include "engine/device/gl_resource.h"
#include "engine/device/primitive_geometry.h"
#include "engine/device/scene_draw_list.h"
#include "engine/device/shader_program.h"

namespace nr {

class SceneRenderer {
 public:
  // Null (with the reason in `error`) when the shaders do not build on this context.
  static std::unique_ptr<SceneRenderer> create(const GlApi& gl, std::string& error);

  // Clears the screen to the view's background and draws the list into a viewport of that size.
  void draw(const SceneDrawList& list, int width, int height);
  static constexpr int kMaxLights = 16;
  static constexpr int kLightsPerShape = SceneItem::kMaxLights;
  int draw_calls() const { return draw_calls_; }

 private:
  explicit SceneRenderer(const GlApi& gl) : gl_(gl) {}
  struct Mesh {
    GlResource vao, vertices, indices;
    int index_count = 0;
  };
  void draw_run(const Mesh& mesh, size_t first_instance, size_t count);

  // One program per size of light set, 0 to kLightsPerShape.
  struct Program {
    ShaderProgram program;
    int view_projection = -1, eye = -1, light_dir = -1, light_color = -1, ambient = -1, fog_color = -1, fog = -1,
        lights = -1;
  };
  const GlApi& gl_;
  Program programs_[kLightsPerShape + 1];
  Mesh meshes_[PrimitiveGeometry::kShapeCount];
  GlResource instances_;
  size_t instance_capacity_ = 0;
  std::vector<float> staging_;
  int draw_calls_ = 0;
};

}  // namespace nr
