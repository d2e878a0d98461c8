// SceneRenderer: shaders, shape meshes and the instanced draws of a frame.
#include "engine/device/scene_renderer.h"

#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>

namespace nr {

namespace {

constexpr GLuint kPosition = 0, kNormal = 1, kModel = 2, kColor = 6, kEmission = 7;
constexpr int kInstanceFloats = 24;  // model (16), colour (4), glow (4)

// The vertex and fragment shaders open with "#version 300 es" and "#define LIGHTS n".
const char* kVertex = R"(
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
#if LIGHTS > 0
out vec3 v_world;
#endif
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
#if LIGHTS > 0
  v_world = world.xyz;
#endif
  gl_Position = u_view_projection * world;
}
)";

// Lit per pixel: the main directional light and ambient, then the LIGHTS point and spot lights
// of the run's light set. Each program has a fixed number of lights, no branches and no indexing
// by a varying (a software rasteriser pays for both on every pixel); a shape far from every
// lamp is drawn with the program without any. A local light is three vec4s: position and range;
// colour and the cone's outer cosine; the spot's axis and its inner cosine.
const char* kFragment = R"(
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
#if LIGHTS > 0
in vec3 v_world;
uniform vec4 u_lights[LIGHTS * 3];
vec3 local_light(vec4 at, vec4 col, vec4 axis, vec3 n) {
  vec3 to = at.xyz - v_world;
  float d2 = dot(to, to);
  vec3 l = to * inversesqrt(max(d2, 1e-6));
  // Wrapped, so that a lamp's light reaches a road it meets at a low angle as light scattered
  // off wet tarmac does; it falls smoothly to nothing at the range.
  float wrap = max(dot(n, l) * 0.6667 + 0.3333, 0.0);
  float x = max(1.0 - d2 / (at.w * at.w), 0.0);
  float cone = smoothstep(col.w, axis.w, dot(-l, axis.xyz));
  return col.rgb * (wrap * x * x * cone);
}
#endif
out vec4 o_color;
void main() {
  vec3 n = normalize(v_normal);
  float diffuse = max(dot(n, -u_light_dir), 0.0);
  // Sky light from above, a little less from below, so the shape of things reads at night.
  vec3 light = u_ambient * (0.8 + 0.2 * n.y) + u_light_color * diffuse;
#if LIGHTS > 0
  // A loop of a constant count: the compiler unrolls it, so no light is indexed at run time.
  for (int i = 0; i < LIGHTS; ++i) light += local_light(u_lights[3 * i], u_lights[3 * i + 1], u_lights[3 * i + 2], n);
#endif
  vec3 lit = v_color.rgb * light + v_emission;
  float fog = clamp((v_distance - u_fog.x) / max(u_fog.y - u_fog.x, 0.001), 0.0, 1.0);
  o_color = vec4(mix(lit, u_fog_color, fog), v_color.a);
}
)";

}  // namespace

std::unique_ptr<SceneRenderer> SceneRenderer::create(const GlApi& gl, std::string& error) {
  std::unique_ptr<SceneRenderer> r(new SceneRenderer(gl));
  for (int k = 0; k <= kLightsPerShape; ++k) {
    const std::string prefix = "#version 300 es\n#define LIGHTS " + std::to_string(k) + "\n";
    Program& p = r->programs_[k];
    p.program = ShaderProgram::build(gl, (prefix + kVertex).c_str(), (prefix + kFragment).c_str(),
                                     {{kPosition, "a_position"}, {kNormal, "a_normal"}, {kModel, "a_model0"},
                                      {kModel + 1, "a_model1"}, {kModel + 2, "a_model2"},
                                      {kModel + 3, "a_model3"}, {kColor, "a_color"}, {kEmission, "a_emission"}},
                                     error);
    if (!p.program.valid()) return nullptr;
    p.view_projection = p.program.uniform("u_view_projection");
    p.eye = p.program.uniform("u_eye");
    p.light_dir = p.program.uniform("u_light_dir");
    p.light_color = p.program.uniform("u_light_color");
    p.ambient = p.program.uniform("u_ambient");
    p.fog_color = p.program.uniform("u_fog_color");
    p.fog = p.program.uniform("u_fog");
    p.lights = p.program.uniform("u_lights");
  }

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
    const float rest[8] = {it.color.r,    it.color.g,    it.color.b,    it.color.a,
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

  // Each program takes the frame's view when it is first used, and each run its light set.
  const Mat4 vp = v.projection * v.view;
  bool ready[kLightsPerShape + 1] = {};
  int current = -1;
  auto use = [&](const SceneItem& it) {
    const int k = std::min(int(it.light_count), kLightsPerShape);
    const Program& p = programs_[k];
    if (k != current) gl.UseProgram(p.program.id());
    current = k;
    if (!ready[k]) {
      ready[k] = true;
      gl.UniformMatrix4fv(p.view_projection, 1, GL_FALSE, vp.m);
      gl.Uniform3f(p.eye, v.eye.x, v.eye.y, v.eye.z);
      gl.Uniform3f(p.light_dir, v.light_direction.x, v.light_direction.y, v.light_direction.z);
      gl.Uniform3f(p.light_color, v.light_color.r, v.light_color.g, v.light_color.b);
      gl.Uniform3f(p.ambient, v.ambient.r, v.ambient.g, v.ambient.b);
      gl.Uniform3f(p.fog_color, v.fog_color.r, v.fog_color.g, v.fog_color.b);
      gl.Uniform2f(p.fog, v.fog_start, v.fog_end);
    }
    if (k == 0) return;
    float packed[kLightsPerShape * 12];
    for (int i = 0; i < k; ++i) {
      const SceneLight& l = list.lights[size_t(it.light_set[i])];
      const float one[12] = {l.position.x,  l.position.y,  l.position.z,  l.range,
                             l.color.r,     l.color.g,     l.color.b,     l.cos_outer,
                             l.direction.x, l.direction.y, l.direction.z, l.cos_inner};
      std::memcpy(&packed[i * 12], one, sizeof one);
    }
    gl.Uniform4fv(p.lights, GLsizei(k * 3), packed);
  };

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
      while (j < items.size() && items[j].shape == items[i].shape && items[j].same_lights(items[i])) ++j;
      use(items[i]);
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
