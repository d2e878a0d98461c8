// SceneRenderer: shaders, shape meshes and the instanced draws of a frame.
#include "engine/device/scene_renderer.h"

#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

#include <cstring>

namespace nr {

namespace {

constexpr GLuint kPosition = 0, kNormal = 1, kModel = 2, kColor = 6, kEmission = 7;
constexpr int kInstanceFloats = 24;  // model (16), colour (4), glow (4)

const char* kVertex = R"(#version 300 es
in vec3 a_position;
in vec3 a_normal;
in vec4 a_model0;
in vec4 a_model1;
in vec4 a_model2;
in vec4 a_model3;
in vec4 a_color;
in vec4 a_emission;
uniform mat4 u_view_projection;
uniform vec3 u_eye;
out vec3 v_normal;
out vec4 v_color;
out vec3 v_emission;
out float v_distance;
void main() {
  mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
  vec4 world = model * vec4(a_position, 1.0);
  mat3 m = mat3(model);
  // Placements are rotation times scale, so the inverse transpose is m divided by scale squared.
  vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  v_normal = m * (a_normal / max(s2, vec3(1e-8)));
  v_color = a_color;
  v_emission = a_emission.rgb;
  v_distance = length(world.xyz - u_eye);
  gl_Position = u_view_projection * world;
}
)";

const char* kFragment = R"(#version 300 es
precision highp float;
in vec3 v_normal;
in vec4 v_color;
in vec3 v_emission;
in float v_distance;
uniform vec3 u_light_dir;
uniform vec3 u_light_color;
uniform vec3 u_ambient;
uniform vec3 u_fog_color;
uniform vec2 u_fog;
out vec4 o_color;
void main() {
  vec3 n = normalize(v_normal);
  float diffuse = max(dot(n, -u_light_dir), 0.0);
  // Sky light from above, a little less from below, so the shape of things reads at night.
  vec3 ambient = u_ambient * (0.8 + 0.2 * n.y);
  vec3 lit = v_color.rgb * (ambient + u_light_color * diffuse) + v_emission;
  float fog = clamp((v_distance - u_fog.x) / max(u_fog.y - u_fog.x, 0.001), 0.0, 1.0);
  o_color = vec4(mix(lit, u_fog_color, fog), v_color.a);
}
)";

}  // namespace

std::unique_ptr<SceneRenderer> SceneRenderer::create(const GlApi& gl, std::string& error) {
  std::unique_ptr<SceneRenderer> r(new SceneRenderer(gl));
  r->program_ = ShaderProgram::build(gl, kVertex, kFragment,
                                     {{kPosition, "a_position"}, {kNormal, "a_normal"}, {kModel, "a_model0"},
                                      {kModel + 1, "a_model1"}, {kModel + 2, "a_model2"},
                                      {kModel + 3, "a_model3"}, {kColor, "a_color"}, {kEmission, "a_emission"}},
                                     error);
  if (!r->program_.valid()) return nullptr;
  r->u_view_projection_ = r->program_.uniform("u_view_projection");
  r->u_eye_ = r->program_.uniform("u_eye");
  r->u_light_dir_ = r->program_.uniform("u_light_dir");
  r->u_light_color_ = r->program_.uniform("u_light_color");
  r->u_ambient_ = r->program_.uniform("u_ambient");
  r->u_fog_color_ = r->program_.uniform("u_fog_color");
  r->u_fog_ = r->program_.uniform("u_fog");

  r->instances_ = GlResource::make(gl, GlResource::Kind::buffer);
  for (int s = 0; s < PrimitiveGeometry::kShapeCount; ++s) {
    PrimitiveGeometry g = PrimitiveGeometry::build(PrimitiveShape(s));
    Mesh& m = r->meshes_[s];
    m.vao = GlResource::make(gl, GlResource::Kind::vertex_array);
    m.vertices = GlResource::make(gl, GlResource::Kind::buffer);
    m.indices = GlResource::make(gl, GlResource::Kind::buffer);
    m.index_count = int(g.indices.size());
    gl.BindVertexArray(m.vao.id());
    gl.BindBuffer(GL_ARRAY_BUFFER, m.vertices.id());
    gl.BufferData(GL_ARRAY_BUFFER, gl::Sizeiptr(g.vertices.size() * sizeof(MeshVertex)), g.vertices.data(),
                  GL_STATIC_DRAW);
    gl.EnableVertexAttribArray(kPosition);
    gl.VertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                           reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    gl.EnableVertexAttribArray(kNormal);
    gl.VertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                           reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices.id());
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, gl::Sizeiptr(g.indices.size() * sizeof(uint16_t)), g.indices.data(),
                  GL_STATIC_DRAW);
    for (GLuint a = kModel; a <= kEmission; ++a) {
      gl.EnableVertexAttribArray(a);
      gl.VertexAttribDivisor(a, 1);
    }
  }
  gl.BindVertexArray(0);
  return r;
}

void SceneRenderer::draw_run(const Mesh& mesh, size_t first, size_t count) {
  const GlApi& gl = gl_;
  gl.BindVertexArray(mesh.vao.id());
  gl.BindBuffer(GL_ARRAY_BUFFER, instances_.id());
  // GLES 3.0 has no base instance: the run's attributes point at its first instance instead.
  const size_t stride = kInstanceFloats * sizeof(float);
  const size_t base = first * stride;
  for (int c = 0; c < 4; ++c)
    gl.VertexAttribPointer(GLuint(kModel + c), 4, GL_FLOAT, GL_FALSE, GLsizei(stride),
                           reinterpret_cast<const void*>(base + size_t(c) * 4 * sizeof(float)));
  gl.VertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, GLsizei(stride),
                         reinterpret_cast<const void*>(base + 16 * sizeof(float)));
  gl.VertexAttribPointer(kEmission, 4, GL_FLOAT, GL_FALSE, GLsizei(stride),
                         reinterpret_cast<const void*>(base + 20 * sizeof(float)));
  gl.DrawElementsInstanced(GL_TRIANGLES, mesh.index_count, GL_UNSIGNED_SHORT, nullptr, GLsizei(count));
  ++draw_calls_;
}

void SceneRenderer::draw(const SceneDrawList& list, int width, int height) {
  const GlApi& gl = gl_;
  const SceneView& v = list.view;
  draw_calls_ = 0;
  gl.Viewport(0, 0, width, height);
  gl.ClearColor(v.background.r, v.background.g, v.background.b, 1);
  gl.ClearDepthf(1);
  gl.DepthMask(GL_TRUE);
  gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!v.has_camera || list.size() == 0) return;

  // Every instance of the frame goes up in one buffer: the opaque ones first.
  const size_t n = list.size();
  staging_.resize(n * kInstanceFloats);
  float* out = staging_.data();
  auto put = [&](const SceneItem& it) {
    std::memcpy(out, it.model.m, 16 * sizeof(float));
    const float rest[8] = {it.color.r, it.color.g, it.color.b, it.color.a,
                           it.emission.r, it.emission.g, it.emission.b, 0};
    std::memcpy(out + 16, rest, sizeof rest);
    out += kInstanceFloats;
  };
  for (const SceneItem& it : list.opaque) put(it);
  for (const SceneItem& it : list.transparent) put(it);
  gl.BindBuffer(GL_ARRAY_BUFFER, instances_.id());
  const size_t bytes = staging_.size() * sizeof(float);
  // A fresh store each frame (orphaning): the driver need not wait for last frame's draws.
  if (bytes > instance_capacity_) instance_capacity_ = bytes * 2;
  gl.BufferData(GL_ARRAY_BUFFER, gl::Sizeiptr(instance_capacity_), nullptr, GL_STREAM_DRAW);
  gl.BufferSubData(GL_ARRAY_BUFFER, 0, gl::Sizeiptr(bytes), staging_.data());

  gl.UseProgram(program_.id());
  const Mat4 vp = v.projection * v.view;
  gl.UniformMatrix4fv(u_view_projection_, 1, GL_FALSE, vp.m);
  gl.Uniform3f(u_eye_, v.eye.x, v.eye.y, v.eye.z);
  gl.Uniform3f(u_light_dir_, v.light_direction.x, v.light_direction.y, v.light_direction.z);
  gl.Uniform3f(u_light_color_, v.light_color.r, v.light_color.g, v.light_color.b);
  gl.Uniform3f(u_ambient_, v.ambient.r, v.ambient.g, v.ambient.b);
  gl.Uniform3f(u_fog_color_, v.fog_color.r, v.fog_color.g, v.fog_color.b);
  gl.Uniform2f(u_fog_, v.fog_start, v.fog_end);

  gl.Enable(GL_DEPTH_TEST);
  gl.DepthFunc(GL_LEQUAL);
  gl.Enable(GL_CULL_FACE);
  gl.CullFace(GL_BACK);
  // Shapes wind so that (b - a) x (c - a) points outwards; seen from outside through a camera
  // looking along +z with y up, that is clockwise on the screen.
  gl.FrontFace(GL_CW);
  gl.Disable(GL_BLEND);

  auto runs = [&](const std::vector<SceneItem>& items, size_t offset) {
    size_t i = 0;
    while (i < items.size()) {
      size_t j = i + 1;
      while (j < items.size() && items[j].shape == items[i].shape) ++j;
      draw_run(meshes_[int(items[i].shape)], offset + i, j - i);
      i = j;
    }
  };
  runs(list.opaque, 0);
  if (!list.transparent.empty()) {
    gl.Enable(GL_BLEND);
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.DepthMask(GL_FALSE);
    runs(list.transparent, list.opaque.size());
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_BLEND);
  }
  gl.BindVertexArray(0);
  gl.Disable(GL_CULL_FACE);
  gl.Disable(GL_DEPTH_TEST);
}

}  // namespace nr
