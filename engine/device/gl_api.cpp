// GlApi: loading the entry points from SDL's current GL context.
#include "engine/device/gl_api.h"

#include <SDL.h>

// Fills a GlApi at run time and names the driver for the log. With prototypes off, the GL header
// gives only types and constants, so calls go through the loaded pointers.
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

#include <type_traits>

namespace nr {

// A mismatch would mean calling the driver through a wrong signature, so it stops the build
// instead.
static_assert(std::is_same_v<gl::Enum, GLenum>);
static_assert(std::is_same_v<gl::Uint, GLuint>);
static_assert(std::is_same_v<gl::Int, GLint>);
static_assert(std::is_same_v<gl::Sizei, GLsizei>);
static_assert(std::is_same_v<gl::Float, GLfloat>);
static_assert(std::is_same_v<gl::Boolean, GLboolean>);
static_assert(std::is_same_v<gl::Bitfield, GLbitfield>);
static_assert(std::is_same_v<gl::Char, GLchar>);
static_assert(std::is_same_v<gl::Ubyte, GLubyte>);
static_assert(std::is_same_v<gl::Sizeiptr, GLsizeiptr>);
static_assert(std::is_same_v<gl::Intptr, GLintptr>);

// Goes on after a failed lookup, so `missing` ends up listing them all, as in "glClear, glFinish".
bool GlApi::load(std::string& missing) {
  missing.clear();
#define NR_GL_LOAD(ret, name, params)                                               \
  name = reinterpret_cast<ret(*) params>(SDL_GL_GetProcAddress("gl" #name));       \
  if (!name) missing += (missing.empty() ? "gl" : ", gl") + std::string(#name);
  NR_GL_FUNCTIONS(NR_GL_LOAD)
#undef NR_GL_LOAD
  return missing.empty();
}

std::string GlApi::describe() const {
  // Null until load() has found it.
  if (!GetString) return "no context";
  auto str = [&](GLenum e) {
    const GLubyte* s = GetString(e);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return str(GL_VERSION) + " (" + str(GL_RENDERER) + ")";
}

}  // namespace nr
