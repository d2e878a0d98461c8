// GlApi: the OpenGL ES 3.0 entry points the window uses, loaded from the current context with
// SDL_GL_GetProcAddress. The types are spelled here without the GL headers (they stay inside the
// device's .cpp files); the loader checks at compile time that they match the headers' own.
// Entry points keep GL's names without the "gl" prefix, so calls read like the GL reference.
#pragma once

#include <cstdint>
#include <string>

namespace nr {

namespace gl {
using Enum = unsigned int;
using Uint = unsigned int;
using Int = int;
using Sizei = int;
using Float = float;
using Boolean = unsigned char;
using Bitfield = unsigned int;
using Char = char;
using Ubyte = unsigned char;
using Sizeiptr = long;
using Intptr = long;
}  // namespace gl

// X(return type, name, parameter list)
#define NR_GL_FUNCTIONS(X)                                                                        \
  X(void, ActiveTexture, (gl::Enum texture))                                                      \
  X(void, AttachShader, (gl::Uint program, gl::Uint shader))                                      \
  X(void, BindAttribLocation, (gl::Uint program, gl::Uint index, const gl::Char* name))           \
  X(void, BindBuffer, (gl::Enum target, gl::Uint buffer))                                         \
  X(void, BindFramebuffer, (gl::Enum target, gl::Uint framebuffer))                               \
  X(void, BindTexture, (gl::Enum target, gl::Uint texture))                                       \
  X(void, BindVertexArray, (gl::Uint array))                                                      \
  X(void, BlendFuncSeparate, (gl::Enum src_rgb, gl::Enum dst_rgb, gl::Enum src_a, gl::Enum dst_a)) \
  X(void, BufferData, (gl::Enum target, gl::Sizeiptr size, const void* data, gl::Enum usage))     \
  X(void, BufferSubData, (gl::Enum target, gl::Intptr offset, gl::Sizeiptr size, const void* data)) \
  X(void, Clear, (gl::Bitfield mask))                                                             \
  X(void, ClearColor, (gl::Float r, gl::Float g, gl::Float b, gl::Float a))                       \
  X(void, ClearDepthf, (gl::Float d))                                                             \
  X(void, CompileShader, (gl::Uint shader))                                                       \
  X(gl::Uint, CreateProgram, ())                                                                  \
  X(gl::Uint, CreateShader, (gl::Enum type))                                                      \
  X(void, CullFace, (gl::Enum mode))                                                              \
  X(void, DeleteBuffers, (gl::Sizei n, const gl::Uint* buffers))                                  \
  X(void, DeleteProgram, (gl::Uint program))                                                      \
  X(void, DeleteShader, (gl::Uint shader))                                                        \
  X(void, DeleteTextures, (gl::Sizei n, const gl::Uint* textures))                                \
  X(void, DeleteVertexArrays, (gl::Sizei n, const gl::Uint* arrays))                              \
  X(void, DepthFunc, (gl::Enum func))                                                             \
  X(void, DepthMask, (gl::Boolean flag))                                                          \
  X(void, Disable, (gl::Enum cap))                                                                \
  X(void, DrawArrays, (gl::Enum mode, gl::Int first, gl::Sizei count))                            \
  X(void, DrawElements, (gl::Enum mode, gl::Sizei count, gl::Enum type, const void* indices))     \
  X(void, DrawElementsInstanced,                                                                  \
    (gl::Enum mode, gl::Sizei count, gl::Enum type, const void* indices, gl::Sizei instances))    \
  X(void, Enable, (gl::Enum cap))                                                                 \
  X(void, EnableVertexAttribArray, (gl::Uint index))                                              \
  X(void, Finish, ())                                                                             \
  X(void, FrontFace, (gl::Enum mode))                                                             \
  X(void, GenBuffers, (gl::Sizei n, gl::Uint* buffers))                                           \
  X(void, GenTextures, (gl::Sizei n, gl::Uint* textures))                                         \
  X(void, GenVertexArrays, (gl::Sizei n, gl::Uint* arrays))                                       \
  X(void, GenerateMipmap, (gl::Enum target))                                                      \
  X(gl::Enum, GetError, ())                                                                       \
  X(void, GetIntegerv, (gl::Enum pname, gl::Int* data))                                           \
  X(void, GetProgramInfoLog, (gl::Uint program, gl::Sizei size, gl::Sizei* length, gl::Char* log)) \
  X(void, GetProgramiv, (gl::Uint program, gl::Enum pname, gl::Int* params))                      \
  X(void, GetShaderInfoLog, (gl::Uint shader, gl::Sizei size, gl::Sizei* length, gl::Char* log))  \
  X(void, GetShaderiv, (gl::Uint shader, gl::Enum pname, gl::Int* params))                        \
  X(const gl::Ubyte*, GetString, (gl::Enum name))                                                 \
  X(void, GetTexParameterfv, (gl::Enum target, gl::Enum pname, gl::Float* params))                \
  X(gl::Int, GetUniformLocation, (gl::Uint program, const gl::Char* name))                        \
  X(void, LinkProgram, (gl::Uint program))                                                        \
  X(void, PixelStorei, (gl::Enum pname, gl::Int param))                                           \
  X(void, ReadBuffer, (gl::Enum src))                                                             \
  X(void, ReadPixels,                                                                             \
    (gl::Int x, gl::Int y, gl::Sizei w, gl::Sizei h, gl::Enum format, gl::Enum type, void* data)) \
  X(void, Scissor, (gl::Int x, gl::Int y, gl::Sizei w, gl::Sizei h))                              \
  X(void, ShaderSource,                                                                           \
    (gl::Uint shader, gl::Sizei count, const gl::Char* const* string, const gl::Int* length))     \
  X(void, TexImage2D, (gl::Enum target, gl::Int level, gl::Int internal_format, gl::Sizei w,      \
                       gl::Sizei h, gl::Int border, gl::Enum format, gl::Enum type, const void* pixels)) \
  X(void, TexParameterf, (gl::Enum target, gl::Enum pname, gl::Float param))                      \
  X(void, TexParameteri, (gl::Enum target, gl::Enum pname, gl::Int param))                        \
  X(void, TexSubImage2D, (gl::Enum target, gl::Int level, gl::Int x, gl::Int y, gl::Sizei w,      \
                          gl::Sizei h, gl::Enum format, gl::Enum type, const void* pixels))       \
  X(void, Uniform1f, (gl::Int location, gl::Float v))                                             \
  X(void, Uniform1i, (gl::Int location, gl::Int v))                                               \
  X(void, Uniform2f, (gl::Int location, gl::Float x, gl::Float y))                                \
  X(void, Uniform3f, (gl::Int location, gl::Float x, gl::Float y, gl::Float z))                   \
  X(void, Uniform4f, (gl::Int location, gl::Float x, gl::Float y, gl::Float z, gl::Float w))      \
  X(void, Uniform4fv, (gl::Int location, gl::Sizei count, const gl::Float* v))                    \
  X(void, UniformMatrix4fv,                                                                       \
    (gl::Int location, gl::Sizei count, gl::Boolean transpose, const gl::Float* value))           \
  X(void, UseProgram, (gl::Uint program))                                                         \
  X(void, VertexAttribDivisor, (gl::Uint index, gl::Uint divisor))                                \
  X(void, VertexAttribPointer, (gl::Uint index, gl::Int size, gl::Enum type, gl::Boolean normalized, \
                                gl::Sizei stride, const void* pointer))                           \
  X(void, Viewport, (gl::Int x, gl::Int y, gl::Sizei w, gl::Sizei h))

// A table of function pointers, one member per row of NR_GL_FUNCTIONS. The list is expanded twice,
// here to declare the members and in GlApi::load() to fill them, so a new entry point needs only a
// new row and the two cannot drift apart. load() must succeed, with a context current, before GL
// is called through the table. When it returns false, the pointers that were found are set and the
// others are null, and calling a null one is undefined behaviour. Copying the struct copies plain
// pointers, with nothing to release.
struct GlApi {
// Turns a row into a member: X(void, Clear, (gl::Bitfield mask)) becomes void(*Clear)(gl::Bitfield
// mask) = nullptr. The third argument brings its own parentheses, so the commas inside it do not
// split it into more macro arguments, and it serves as the parameter list of the pointer's type as
// it stands. The semicolon belongs to the macro because the rows follow one another with no
// separator. The null start is what lets describe() tell, by testing GetString, that nothing has
// been loaded yet.
#define NR_GL_MEMBER(ret, name, params) ret(*name) params = nullptr;
  // The order of the rows sets the order of the members and of the names load() reports, but
  // members are reached by name, so rows can be moved freely. A row also makes its function a
  // requirement: if the lookup gives null, load() as a whole returns false, so a function that
  // some contexts may lack cannot simply be added here. The name in a row must be GL's own without
  // the prefix, since load() builds the lookup string from it, "gl" + "Clear". The helper macro is
  // undefined straight afterwards to keep it out of the files that include this header.
  NR_GL_FUNCTIONS(NR_GL_MEMBER)
#undef NR_GL_MEMBER

  // Loads every entry point from the context current on this thread. False (with the names
  // that were missing in `missing`) when the context lacks any of them.
  bool load(std::string& missing);
  // "OpenGL ES 3.2 Mesa 22.3.6 (llvmpipe ...)", for the log.
  std::string describe() const;
};

}  // namespace nr
