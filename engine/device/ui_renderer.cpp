// UiRenderer: textures, the UI shader and the batched draws.
#include "engine/device/ui_renderer.h"

// Keeps the header from declaring the GL functions, as calls go through the GlApi table; it has to
// stand before the include to take effect.
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/device/mat4.h"
#include "engine/device/sprite_generator.h"
#include "engine/device/text_atlas.h"

namespace nr {

namespace {

// GL_EXT_texture_filter_anisotropic (not in the GLES 3.0 headers).
constexpr GLenum kTextureAnisotropy = 0x84FE, kMaxAnisotropy = 0x84FF;

const char* kVertex = R"(#version 300 es
in vec2 a_position;
in vec2 a_uv;
in vec4 a_color;
uniform mat4 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_screen * vec4(a_position, 0.0, 1.0);
}
)";

// Colour leaves the shader without being multiplied by its alpha; the blend function set in draw()
// does that.
const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform int u_coverage;  // 1: a one-channel coverage texture, drawn as white with that alpha
out vec4 o_color;
void main() {
  vec4 t = texture(u_texture, v_uv);
  if (u_coverage == 1) t = vec4(1.0, 1.0, 1.0, t.r);
  o_color = t * v_color;
}
)";

}  // namespace

std::unique_ptr<UiRenderer> UiRenderer::create(const GlApi& gl, const TextAtlas* atlas, std::string& error) {
  std::unique_ptr<UiRenderer> r(new UiRenderer(gl));
  // The locations bound here are the numbers the vertex array setup below uses, so the two must
  // change together.
  r->program_ = ShaderProgram::build(gl, kVertex, kFragment, {{0, "a_position"}, {1, "a_uv"}, {2, "a_color"}}, error);
  if (!r->program_.valid()) return nullptr;
  r->u_screen_ = r->program_.uniform("u_screen");
  r->u_texture_ = r->program_.uniform("u_texture");
  r->u_coverage_ = r->program_.uniform("u_coverage");

  r->vao_ = GlResource::make(gl, GlResource::Kind::vertex_array);
  r->vertices_ = GlResource::make(gl, GlResource::Kind::buffer);
  // The vertex array records the attribute layout along with the buffer bound at each
  // VertexAttribPointer call, so both are bound first and draw() need not repeat the setup.
  gl.BindVertexArray(r->vao_.id());
  gl.BindBuffer(GL_ARRAY_BUFFER, r->vertices_.id());
  gl.EnableVertexAttribArray(0);
  // A UiVertex is eight floats: position at byte 0, texture coordinates at 8, colour at 16, with a
  // stride of 32.
  gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<const void*>(offsetof(UiVertex, x)));
  gl.EnableVertexAttribArray(1);
  gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<const void*>(offsetof(UiVertex, u)));
  gl.EnableVertexAttribArray(2);
  gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<const void*>(offsetof(UiVertex, r)));
  gl.BindVertexArray(0);

  // A single white texel lets plain rectangles use the same shader as pictures, where white times
  // the vertex colour is the colour itself.
  const uint8_t white[4] = {255, 255, 255, 255};
  r->texture(UiGeometry::kWhite, 1, 1, false, white);
  if (atlas) {
    r->texture(UiGeometry::kText, atlas->width(), atlas->height(), true, atlas->pixels().data());
  } else {
    // Without an atlas the text slot still gets a valid texture, whose zero coverage draws
    // nothing.
    const uint8_t none = 0;
    r->texture(UiGeometry::kText, 1, 1, true, &none);
  }
  for (int s = 0; s < UiGeometry::kTextureCount - UiGeometry::kSprites; ++s) {
    SpritePicture p = SpriteGenerator::draw(SpriteShape(s));
    // texture() leaves the new texture bound, and the two calls after it act on that binding.
    r->texture(UiGeometry::kSprites + s, p.width, p.height, false, p.rgba.data());
    gl.GenerateMipmap(GL_TEXTURE_2D);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  }
  const char* extensions = reinterpret_cast<const char*>(gl.GetString(GL_EXTENSIONS));
  if (extensions && std::strstr(extensions, "GL_EXT_texture_filter_anisotropic")) {
    // Stays 1 if the query writes nothing, which turns the filter off rather than leaving it
    // undefined.
    GLint most = 1;
    gl.GetIntegerv(kMaxAnisotropy, &most);
    r->max_anisotropy_ = float(std::max(most, 1));
  }
  return r;
}

void UiRenderer::texture(int slot, int w, int h, bool coverage, const void* pixels) {
  textures_[slot] = make_texture(w, h, coverage, pixels);
}

// Pictures are only ever appended, so a number once returned stays valid. With ten built-in slots
// the first picture is 10 and the next 11.
int UiRenderer::add_picture(int width, int height, const void* rgba) {
  pictures_.push_back(make_texture(width, height, false, rgba));
  const GlApi& gl = gl_;
  gl.GenerateMipmap(GL_TEXTURE_2D);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  // A picture added after set_anisotropy() takes the level already in force.
  if (max_anisotropy_ > 1) gl.TexParameterf(GL_TEXTURE_2D, kTextureAnisotropy, anisotropy_);
  return UiGeometry::kTextureCount + int(pictures_.size()) - 1;
}

// Slots from kTextureCount up index pictures_, so 10 is its element 0. The slot is not checked
// here; the caller must pass one that exists.
const GlResource& UiRenderer::texture_at(int slot) const {
  return slot < UiGeometry::kTextureCount ? textures_[slot] : pictures_[size_t(slot - UiGeometry::kTextureCount)];
}

GlResource UiRenderer::make_texture(int w, int h, bool coverage, const void* pixels) {
  const GlApi& gl = gl_;
  GlResource t = GlResource::make(gl, GlResource::Kind::texture);
  gl.BindTexture(GL_TEXTURE_2D, t.id());
  // Rows are tightly packed. With GL's default alignment of 4, a coverage image whose width is not
  // a multiple of 4 would be read skewed.
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (coverage) {
    // White glyphs whose alpha is the coverage, so text tints like every other widget; the
    // shader reads them so (WebGL 2 has no texture swizzle).
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  } else {
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  }
  // GL's default minifying filter expects mipmaps, and a texture without them would be incomplete;
  // callers that generate them switch the filter afterwards.
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Returned still bound, which add_picture() and create() rely on for their mipmap calls.
  return t;
}

float UiRenderer::set_anisotropy(float level) {
  const GlApi& gl = gl_;
  // A NaN or infinite level counts as 1. Asking for 16 where the driver offers 8 sets 8.
  level = std::clamp(std::isfinite(level) ? level : 1.0f, 1.0f, max_anisotropy_);
  anisotropy_ = level;
  if (max_anisotropy_ <= 1) return anisotropy_;  // the driver filters plainly only
  for (const GlResource& t : textures_) {
    gl.BindTexture(GL_TEXTURE_2D, t.id());
    gl.TexParameterf(GL_TEXTURE_2D, kTextureAnisotropy, level);
  }
  for (const GlResource& t : pictures_) {
    gl.BindTexture(GL_TEXTURE_2D, t.id());
    gl.TexParameterf(GL_TEXTURE_2D, kTextureAnisotropy, level);
  }
  gl.BindTexture(GL_TEXTURE_2D, 0);
  return anisotropy_;
}

float UiRenderer::texture_anisotropy(int slot) const {
  // An unknown slot answers 1, the same as plain filtering, and the range check keeps texture_at()
  // within its arrays.
  if (max_anisotropy_ <= 1 || slot < 0 || slot >= UiGeometry::kTextureCount + int(pictures_.size())) return 1;
  const GlApi& gl = gl_;
  GLfloat v = 1;
  gl.BindTexture(GL_TEXTURE_2D, texture_at(slot).id());
  gl.GetTexParameterfv(GL_TEXTURE_2D, kTextureAnisotropy, &v);
  gl.BindTexture(GL_TEXTURE_2D, 0);
  return v;
}

void UiRenderer::draw(const UiGeometry& geometry, int width, int height) {
  const GlApi& gl = gl_;
  // Reset ahead of the early return, so an empty frame reports no draws instead of the last
  // frame's number.
  draw_calls_ = 0;
  const auto& verts = geometry.vertices();
  if (verts.empty()) return;
  gl.Viewport(0, 0, width, height);
  // Widgets cover one another by draw order alone, so depth must not decide; culling is off so
  // that triangles show whichever way they wind.
  gl.Disable(GL_DEPTH_TEST);
  gl.Disable(GL_CULL_FACE);
  gl.Enable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: 0.5 drawn over 1 gives 0.5 +
  // 0.5 = 1, where the colour factors would leave 0.75.
  gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl.UseProgram(program_.id());
  const Mat4 screen = Mat4::screen(float(width), float(height));
  gl.UniformMatrix4fv(u_screen_, 1, GL_FALSE, screen.m);
  gl.Uniform1i(u_texture_, 0);
  gl.ActiveTexture(GL_TEXTURE0);

  gl.BindVertexArray(vao_.id());
  // The array buffer binding is not part of the vertex array's state, and the uploads below go to
  // whatever is bound here.
  gl.BindBuffer(GL_ARRAY_BUFFER, vertices_.id());
  const size_t bytes = verts.size() * sizeof(UiVertex);
  // A fresh store each frame (orphaning): the driver need not wait for last frame's draws.
  if (bytes > capacity_) capacity_ = bytes * 2;
  // The store is allocated at capacity_, which doubles the need when it grows: 1000 bytes give
  // 2000, and a later frame of 1500 keeps that size.
  gl.BufferData(GL_ARRAY_BUFFER, gl::Sizeiptr(capacity_), nullptr, GL_STREAM_DRAW);
  gl.BufferSubData(GL_ARRAY_BUFFER, 0, gl::Sizeiptr(bytes), verts.data());
  for (const UiBatch& b : geometry.batches()) {
    gl.BindTexture(GL_TEXTURE_2D, texture_at(b.texture).id());
    // Set for each batch, because text and picture batches alternate under one program.
    gl.Uniform1i(u_coverage_, b.texture == UiGeometry::kText ? 1 : 0);
    gl.DrawArrays(GL_TRIANGLES, GLint(b.first), GLsizei(b.count));
    ++draw_calls_;
  }
  gl.BindVertexArray(0);
  // Depth testing and culling stay off after this, so a pass that needs them has to enable them
  // itself.
  gl.Disable(GL_BLEND);
}

}  // namespace nr
