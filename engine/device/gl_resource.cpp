// GlResource: making and deleting GL objects.
#include "engine/device/gl_resource.h"

namespace nr {

// Makes and deletes single GL objects: make() stores the new id with its kind, and reset() uses
// that kind to pick the matching delete call. The GlApi must outlive the resource, which keeps
// only its address.
GlResource GlResource::make(const GlApi& gl, Kind kind, gl::Enum shader_type) {
  GlResource r;
  r.gl_ = &gl;
  r.kind_ = kind;
  switch (kind) {
    case Kind::buffer: gl.GenBuffers(1, &r.id_); break;
    case Kind::texture: gl.GenTextures(1, &r.id_); break;
    case Kind::vertex_array: gl.GenVertexArrays(1, &r.id_); break;
    case Kind::shader: r.id_ = gl.CreateShader(shader_type); break;
    case Kind::program: r.id_ = gl.CreateProgram(); break;
    case Kind::none: break;
  }
  return r;
}

void GlResource::reset() {
  if (id_ && gl_) {
    switch (kind_) {
      case Kind::buffer: gl_->DeleteBuffers(1, &id_); break;
      case Kind::texture: gl_->DeleteTextures(1, &id_); break;
      case Kind::vertex_array: gl_->DeleteVertexArrays(1, &id_); break;
      case Kind::shader: gl_->DeleteShader(id_); break;
      case Kind::program: gl_->DeleteProgram(id_); break;
      case Kind::none: break;
    }
  }
  // With the id at 0 a second reset(), such as the destructor's, deletes nothing.
  id_ = 0;
  kind_ = Kind::none;
}

}  // namespace nr
