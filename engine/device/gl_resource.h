// GlResource: one GL object (buffer, texture, vertex array, shader or program) owned by RAII:
// it is deleted when its owner goes, while the context that made it is still current (the
// window outlives everything drawn in it).
#pragma once

#include <utility>

#include "engine/device/gl_api.h"

namespace nr {

class GlResource {
 public:
  enum class Kind { none, buffer, texture, vertex_array, shader, program };

  GlResource() = default;
  // Makes a new object of that kind (shaders: `shader_type` is GL_VERTEX_SHADER or
  // GL_FRAGMENT_SHADER).
  static GlResource make(const GlApi& gl, Kind kind, gl::Enum shader_type = 0);
  ~GlResource() { reset(); }
  GlResource(GlResource&& o) noexcept { *this = std::move(o); }
  GlResource& operator=(GlResource&& o) noexcept {
    if (this != &o) {
      reset();
      gl_ = std::exchange(o.gl_, nullptr);
      kind_ = std::exchange(o.kind_, Kind::none);
      id_ = std::exchange(o.id_, 0);
    }
    return *this;
  }
  GlResource(const GlResource&) = delete;
  GlResource& operator=(const GlResource&) = delete;

  gl::Uint id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  void reset();

 private:
  const GlApi* gl_ = nullptr;
  Kind kind_ = Kind::none;
  gl::Uint id_ = 0;
};

}  // namespace nr
