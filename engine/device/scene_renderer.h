// SceneRenderer: draws a SceneDrawList with OpenGL ES 3: each primitive shape is one mesh on the
// GPU and every run of shapes of one kind is a single instanced draw (placement, colour and glow
// per instance), shaded by one directional light plus ambient, without shadows, and faded into
// the fog with distance. See-through shapes are blended after the opaque ones, far to near.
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
  int draw_calls() const { return draw_calls_; }

 private:
  explicit SceneRenderer(const GlApi& gl) : gl_(gl) {}
  struct Mesh {
    GlResource vao, vertices, indices;
    int index_count = 0;
  };
  void draw_run(const Mesh& mesh, size_t first_instance, size_t count);

  const GlApi& gl_;
  ShaderProgram program_;
  int u_view_projection_ = -1, u_eye_ = -1, u_light_dir_ = -1, u_light_color_ = -1, u_ambient_ = -1,
      u_fog_color_ = -1, u_fog_ = -1;
  Mesh meshes_[PrimitiveGeometry::kShapeCount];
  GlResource instances_;
  size_t instance_capacity_ = 0;
  std::vector<float> staging_;
  int draw_calls_ = 0;
};

}  // namespace nr
