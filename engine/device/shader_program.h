// ShaderProgram: a linked GLSL ES 3.00 program from vertex and fragment source, with its
// attribute locations fixed before linking (so vertex arrays can be set up without asking) and
// uniform locations looked up once.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "engine/device/gl_api.h"
#include "engine/device/gl_resource.h"

namespace nr {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  // Compiles and links; on failure returns a program that is not valid() and puts the
  // compiler's or linker's log in `error`.
  static ShaderProgram build(const GlApi& gl, const char* vertex_source, const char* fragment_source,
                             std::initializer_list<std::pair<gl::Uint, const char*>> attributes,
                             std::string& error);

  bool valid() const { return bool(program_); }
  gl::Uint id() const { return program_.id(); }
  // -1 for a uniform the program does not use (setting it is then a no-op in GL).
  gl::Int uniform(const char* name) const;

 private:
  const GlApi* gl_ = nullptr;
  GlResource program_;
};

}  // namespace nr
