// ShaderProgram: compiling and linking, with the logs kept for the error report.
#include "engine/device/shader_program.h"

// Only GL's types and constants are wanted here; the functions come from the GlApi passed in.
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

namespace nr {

namespace {

// Returns an empty resource on failure, which build() tests for. The log buffer is zeroed and cut
// at its size, so a long compiler log arrives shortened but terminated.
GlResource compile(const GlApi& gl, GLenum type, const char* source, std::string& error) {
  GlResource s = GlResource::make(gl, GlResource::Kind::shader, type);
  gl.ShaderSource(s.id(), 1, &source, nullptr);
  gl.CompileShader(s.id());
  GLint ok = 0;
  gl.GetShaderiv(s.id(), GL_COMPILE_STATUS, &ok);
  if (ok) return s;
  char log[2048] = {};
  gl.GetShaderInfoLog(s.id(), sizeof log, nullptr, log);
  error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
  return {};
}

}  // namespace

// `p` stays empty until the link has succeeded, so every early return yields a program that is not
// valid(). A vertex shader failure returns before the fragment shader is tried, so `error`
// describes the first stage that failed.
ShaderProgram ShaderProgram::build(const GlApi& gl, const char* vertex_source, const char* fragment_source,
                                   std::initializer_list<std::pair<gl::Uint, const char*>> attributes,
                                   std::string& error) {
  ShaderProgram p;
  GlResource vs = compile(gl, GL_VERTEX_SHADER, vertex_source, error);
  if (!vs) return p;
  GlResource fs = compile(gl, GL_FRAGMENT_SHADER, fragment_source, error);
  if (!fs) return p;
  GlResource prog = GlResource::make(gl, GlResource::Kind::program);
  gl.AttachShader(prog.id(), vs.id());
  gl.AttachShader(prog.id(), fs.id());
  // GL applies these bindings only at the next link, so they must come before LinkProgram.
  for (auto& [index, name] : attributes) gl.BindAttribLocation(prog.id(), index, name);
  gl.LinkProgram(prog.id());
  GLint ok = 0;
  gl.GetProgramiv(prog.id(), GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    gl.GetProgramInfoLog(prog.id(), sizeof log, nullptr, log);
    error = std::string("link: ") + log;
    return p;
  }
  // Keeps a pointer to the caller's GlApi, which must outlive this program.
  p.gl_ = &gl;
  p.program_ = std::move(prog);
  return p;
}

// Asks GL on every call, so look a location up once and keep it.
gl::Int ShaderProgram::uniform(const char* name) const {
  return gl_ && program_ ? gl_->GetUniformLocation(program_.id(), name) : -1;
}

}  // namespace nr
