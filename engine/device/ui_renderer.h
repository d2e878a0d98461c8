// UiRenderer: draws a frame's UiGeometry over the scene with OpenGL ES 3: one streamed vertex
// buffer, one shader (texture times vertex colour, blended), and the textures the geometry
// names: white for plain rectangles, the text atlas (its coverage read as alpha), and the
// generated sprite pictures, made once when the renderer is created, and the pictures from files
// the runner adds. The sprite pictures carry
// mipmaps, so a picture drawn small or slanted is sampled through its anisotropic filter.
#pragma once

#include <memory>
#include <string>
#include <vector>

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

  // The anisotropic filter of every texture: 1 is plain filtering; more is clamped to what the
  // driver offers (max_anisotropy(), 1 without the extension). Returns what was set.
  float set_anisotropy(float level);
  float anisotropy() const { return anisotropy_; }
  float max_anisotropy() const { return max_anisotropy_; }
  // The filter a texture of the renderer samples with, read back from the driver.
  float texture_anisotropy(int slot) const;
  // A picture from a file, with mipmaps; returns its texture number (kTextureCount and up).
  int add_picture(int width, int height, const void* rgba);

 private:
  explicit UiRenderer(const GlApi& gl) : gl_(gl) {}
  void texture(int slot, int w, int h, bool coverage, const void* pixels);
  GlResource make_texture(int w, int h, bool coverage, const void* pixels);
  const GlResource& texture_at(int slot) const;

  const GlApi& gl_;
  ShaderProgram program_;
  int u_screen_ = -1, u_texture_ = -1, u_coverage_ = -1;
  GlResource vao_, vertices_;
  size_t capacity_ = 0;
  GlResource textures_[UiGeometry::kTextureCount];
  std::vector<GlResource> pictures_;
  int draw_calls_ = 0;
  float anisotropy_ = 1;
  float max_anisotropy_ = 1;
};

}  // namespace nr
