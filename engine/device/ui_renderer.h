// UiRenderer: draws a frame's UiGeometry over the scene with OpenGL ES 3: one streamed vertex
// buffer, one shader (texture times vertex colour, blended), and the textures the geometry
// names: white for plain rectangles, the text atlas (its coverage read as alpha), and the
// generated sprite pictures, made once when the renderer is created.
#pragma once

#include <memory>
#include <string>

#include "engine/device/gl_api.h"
#include "engine/device/gl_resource.h"
#include "engine/device/shader_program.h"
#include "engine/device/ui_geometry.h"

namespace nr {

class TextAtlas;

class UiRenderer {
 public:
  // `atlas` may be null (no texts). Null, with the reason in `error`, when the shader fails.
  static std::unique_ptr<UiRenderer> create(const GlApi& gl, const TextAtlas* atlas, std::string& error);

  void draw(const UiGeometry& geometry, int width, int height);
  int draw_calls() const { return draw_calls_; }

 private:
  explicit UiRenderer(const GlApi& gl) : gl_(gl) {}
  void texture(int slot, int w, int h, bool coverage, const void* pixels);

  const GlApi& gl_;
  ShaderProgram program_;
  int u_screen_ = -1, u_texture_ = -1, u_coverage_ = -1;
  GlResource vao_, vertices_;
  size_t capacity_ = 0;
  GlResource textures_[UiGeometry::kTextureCount];
  int draw_calls_ = 0;
};

}  // namespace nr
