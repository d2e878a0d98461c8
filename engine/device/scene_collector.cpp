// SceneCollector: from render models to a draw list.
#include "engine/device/scene_collector.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/device/primitive_geometry.h"
#include "engine/device/scene_renderer.h"
#include "engine/reflect/type_info.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"

namespace nr {

namespace {

constexpr std::string_view kEmission = "_EmissionColor";
static_assert(QualitySettings::kMaxPixelLights <= SceneRenderer::kMaxLights, "the renderer draws every light chosen");

// The glow of a renderer's material, (0, 0, 0) when it has none.
Color emission_of(const Renderer* r) {
  const Material* m = r ? r->material().get() : nullptr;
  if (!m) return {0, 0, 0, 0};
  // Read through the list so a material without the property is not reported as missing.
  for (auto& [name, c] : m->colors())
    if (name == kEmission) return {c.r, c.g, c.b, 1};
  return {0, 0, 0, 0};
}

// Float bits of a distance (never negative) order as the distances do.
uint64_t distance_bits(float d) {
  uint32_t u = 0;
  d = d > 0 ? d : 0;
  std::memcpy(&u, &d, sizeof u);
  return u;
}

}  // namespace

SceneCollector::SceneCollector(SceneLook look)
    : look_(look),
      mesh_type_(&PrimitiveMesh::static_type()),
      renderer_type_(&Renderer::static_type()),
      emitter_type_(&ParticleEmitter::static_type()),
      light_type_(&Light::static_type()),
      settings_type_(&RenderSettings::static_type()) {}

void SceneCollector::set_pixel_light_count(int count) {
  pixel_light_count_ = std::clamp(count, 0, QualitySettings::kMaxPixelLights);
}

void SceneCollector::set_view_distances(float fog, float draw) {
  if (!(fog > 0) || !(draw > 0)) return;
  // The fog starts at the same share of its distance as the scene's look has it.
  const float share = look_.fog_end > 0 ? look_.fog_start / look_.fog_end : 0.25f;
  look_.fog_end = fog;
  look_.fog_start = fog * share;
  look_.draw_distance = draw;
}

void SceneCollector::set_particle_budget(int particles) { look_.particle_budget = particles > 0 ? particles : 0; }

void SceneCollector::collect(const World& world, float aspect, SceneDrawList& out) {
  out.clear();
  camera_ = Camera::main(world);
  if (!camera_) {
    Camera::enabled_cameras(world, cameras_);
    camera_ = cameras_.empty() ? nullptr : cameras_.back();
  }
  SceneView& v = out.view;
  v.ambient = look_.ambient;
  v.light_color = look_.moonlight;
  v.light_direction = look_.moonlight_direction.normalized();
  light_intensity_ = -1;
  settings_found_ = false;
  if (!camera_) {
    v.has_camera = false;
    return;
  }
  const Transform& ct = camera_->object().transform();
  if (!(aspect > 0) || !std::isfinite(aspect)) aspect = 16.0f / 9.0f;
  v.has_camera = true;
  v.eye = ct.position();
  v.view = Mat4::view(v.eye, ct.rotation());
  const float near = camera_->near_clip;
  const float far = std::max(std::min(camera_->far_clip, look_.draw_distance), near * 2);
  v.projection = camera_->orthographic ? Mat4::orthographic(camera_->orthographic_size, aspect, near, far)
                                       : Mat4::perspective(camera_->field_of_view, aspect, near, far);
  v.background = camera_->background;
  v.background.a = 1;
  v.fog_color = v.background;
  v.fog_end = std::min(look_.fog_end, far);
  v.fog_start = std::min(look_.fog_start, v.fog_end * 0.5f);
  // The scene's settings sit on a root object, so they are known before anything is culled.
  for (size_t i = 0; i < world.root_count() && !settings_found_; ++i) {
    GameObject& root = *world.root(i);
    if (!root.active_in_hierarchy()) continue;
    for (auto& up : root.components())
      if (up->type().is_a(*settings_type_) && up->is_active_and_enabled()) {
        apply(static_cast<const RenderSettings&>(*up), v);
        settings_found_ = true;
        break;
      }
  }
  eye_ = v.eye;
  cull_distance_ = std::min(v.fog_end, far);
  particles_left_ = look_.particle_budget;

  // Gribb and Hartmann: the six planes of the view volume from the rows of view x projection.
  const Mat4 vp = v.projection * v.view;
  auto row = [&](int r) { return std::array<float, 4>{vp.at(r, 0), vp.at(r, 1), vp.at(r, 2), vp.at(r, 3)}; };
  const auto r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  for (int i = 0; i < 6; ++i) {
    const auto& a = i < 2 ? r0 : i < 4 ? r1 : r2;
    const float s = (i % 2 == 0) ? 1.0f : -1.0f;
    Vec3 n{r3[0] + s * a[0], r3[1] + s * a[1], r3[2] + s * a[2]};
    float d = r3[3] + s * a[3];
    float len = n.length();
    planes_[i] = len > 0 ? Plane{n / len, d / len} : Plane{{0, 0, 0}, 1};
  }

  for (size_t i = 0; i < world.root_count(); ++i) visit(*world.root(i), out);

  std::sort(out.lights.begin(), out.lights.end(),
            [](const SceneLight& a, const SceneLight& b) { return a.distance < b.distance; });
  if (out.lights.size() > size_t(pixel_light_count_)) {
    out.lights_left_out = out.lights.size() - size_t(pixel_light_count_);
    out.lights.resize(size_t(pixel_light_count_));
  }
  if (!out.lights.empty()) {
    for (SceneItem& it : out.opaque) light_set(it, out.lights);
    for (SceneItem& it : out.transparent) light_set(it, out.lights);
  }
  sort(out.opaque, false);
  sort(out.transparent, true);
}

void SceneCollector::light_set(SceneItem& it, const std::vector<SceneLight>& lights) {
  // Particles and shapes drawn in black only glow.
  if (it.color.r + it.color.g + it.color.b <= 0) return;
  float gap[SceneItem::kMaxLights];
  int n = 0;
  for (size_t i = 0; i < lights.size(); ++i) {
    const SceneLight& l = lights[i];
    const Vec3 to = it.centre - l.position;
    const float g = to.length() - it.radius - l.range;
    if (g >= 0) continue;
    // A spot does not reach a shape wholly behind it.
    if (l.cos_outer > -1.5f && dot(to, l.direction) < -it.radius) continue;
    // Kept nearest first (by how deep the shape lies in the light's reach); the farthest of
    // more than four falls out.
    int at = n < SceneItem::kMaxLights ? n++ : SceneItem::kMaxLights;
    while (at > 0 && gap[at - 1] > g) {
      if (at < SceneItem::kMaxLights) {
        gap[at] = gap[at - 1];
        it.light_set[at] = it.light_set[at - 1];
      }
      --at;
    }
    if (at < SceneItem::kMaxLights) {
      gap[at] = g;
      it.light_set[at] = int8_t(i);
    }
  }
  it.light_count = uint8_t(n);
  // In rising order, so that shapes lit by the same lights share one draw.
  std::sort(it.light_set, it.light_set + n);
}

void SceneCollector::sort(std::vector<SceneItem>& items, bool far_first) {
  // Sorting keys and then moving each item once is much cheaper than sorting the items.
  keys_.clear();
  for (size_t i = 0; i < items.size(); ++i) {
    const uint64_t d = distance_bits(items[i].distance);
    const uint64_t k = far_first ? ~d & 0xffffffffu
                                 : (uint64_t(items[i].light_key()) << 40) | (uint64_t(items[i].shape) << 32) | d;
    keys_.push_back({k, uint32_t(i)});
  }
  std::sort(keys_.begin(), keys_.end());
  scratch_.clear();
  for (auto& k : keys_) scratch_.push_back(items[k.second]);
  items.swap(scratch_);
}

void SceneCollector::add_light(const Light& light, Color lit, SceneDrawList& out) {
  const float range = light.range;
  if (!(lit.r + lit.g + lit.b > 0) || !(range > 0) || !std::isfinite(range)) return;
  const Transform& t = light.object().transform();
  const Vec3 pos = t.position();
  // A light whose reach is off screen or wholly in the fog lights nothing that is seen.
  if (!pos.is_finite() || !in_view(pos, range)) return;
  SceneLight l;
  l.position = pos;
  l.range = range;
  l.color = lit;
  l.distance = distance(pos, eye_);
  if (light.light_type == LightType::spot) {
    l.direction = t.forward().normalized();
    // The cone's last fifth fades out, so its edge is soft as a lamp's is.
    const float half = std::clamp(light.spot_angle, 0.0f, 179.0f) * 0.5f * 0.0174532925f;
    l.cos_outer = std::cos(half);
    l.cos_inner = std::cos(half * 0.8f);
  }
  out.lights.push_back(l);
}

void SceneCollector::apply(const RenderSettings& rs, SceneView& v) const {
  // A value the checker reports as wrong is not used: the window's look stands instead.
  if (rs.ambient.r >= 0 && rs.ambient.g >= 0 && rs.ambient.b >= 0 && std::isfinite(rs.ambient.r + rs.ambient.g + rs.ambient.b))
    v.ambient = {rs.ambient.r, rs.ambient.g, rs.ambient.b, 1};
}

bool SceneCollector::in_view(Vec3 c, float radius) const {
  if (distance(c, eye_) - radius > cull_distance_) return false;  // wholly in the fog
  for (const Plane& p : planes_)
    if (dot(p.n, c) + p.d < -radius) return false;
  return true;
}

void SceneCollector::add(SceneDrawList& out, SceneItem item) {
  (item.color.a < 0.999f ? out.transparent : out.opaque).push_back(item);
}

void SceneCollector::visit(GameObject& o, SceneDrawList& out) {
  if (!o.active_in_hierarchy()) return;
  const auto& components = o.components();
  // One pass finds the object's renderer. Types are compared through their reflection, not
  // dynamic_cast: this runs for every component of every active object, every frame.
  const Renderer* renderer = nullptr;
  for (auto& up : components)
    if (up->type().is_a(*renderer_type_)) {
      renderer = static_cast<const Renderer*>(up.get());
      break;
    }
  for (auto& up : components) {
    Component* c = up.get();
    const TypeInfo& type = c->type();
    if (type.is_a(*mesh_type_)) {
      auto* mesh = static_cast<PrimitiveMesh*>(c);
      // As PrimitiveMesh::visible() and draw_color() say, with the renderer found once.
      if (!mesh->is_active_and_enabled() || (renderer && !renderer->enabled())) continue;
      const Transform& t = o.transform();
      const Vec3 pos = t.position();
      const Vec3 lossy = t.lossy_scale();
      const Vec3 half = mesh->half_extents();
      const float radius = Vec3{std::fabs(half.x * lossy.x), std::fabs(half.y * lossy.y),
                                std::fabs(half.z * lossy.z)}.length();
      if (!pos.is_finite() || !in_view(pos, radius)) {
        ++out.culled;
        continue;
      }
      Vec3 base = PrimitiveGeometry::base_size(mesh->shape);
      Vec3 size = mesh->size;
      if (mesh->shape == PrimitiveShape::plane) size.y = 1;
      const Vec3 s{lossy.x * size.x / base.x, lossy.y * size.y / base.y, lossy.z * size.z / base.z};
      SceneItem item;
      item.model = Mat4::trs(pos, t.rotation(), s);
      item.color = mesh->color;
      if (const Material* m = renderer ? renderer->material().get() : nullptr) {
        const Color mc = m->color();
        item.color = {item.color.r * mc.r, item.color.g * mc.g, item.color.b * mc.b, item.color.a * mc.a};
      }
      item.emission = emission_of(renderer);
      item.shape = mesh->shape;
      item.distance = distance(pos, eye_);
      item.centre = pos;
      item.radius = radius;
      add(out, item);
    } else if (type.is_a(*emitter_type_)) {
      auto* em = static_cast<ParticleEmitter*>(c);
      if (!em->is_active_and_enabled()) continue;
      const Quat facing = camera_->object().transform().rotation();
      for (const Particle& p : em->particles()) {
        if (particles_left_ <= 0) break;
        if (!p.position.is_finite() || !in_view(p.position, p.size)) continue;
        --particles_left_;
        SceneItem item;
        item.model = Mat4::trs(p.position, facing, {p.size, p.size, p.size});
        // Particles glow in their own colour rather than being shaded.
        item.color = {0, 0, 0, p.color.a};
        item.emission = {p.color.r, p.color.g, p.color.b, 1};
        item.shape = PrimitiveShape::box;
        item.distance = distance(p.position, eye_);
        add(out, item);
      }
    } else if (type.is_a(*light_type_)) {
      auto* light = static_cast<Light*>(c);
      if (!light->is_active_and_enabled()) continue;
      const float k = light->effective_intensity();
      const Color lit{light->color.r * k, light->color.g * k, light->color.b * k, 1};
      if (light->light_type != LightType::directional) {
        add_light(*light, lit, out);
        continue;
      }
      // The brightest sun wins; one directional light lights the scene.
      if (k <= light_intensity_) continue;
      light_intensity_ = k;
      out.view.light_direction = o.transform().forward().normalized();
      out.view.light_color = lit;
    }
  }
  for (size_t i = 0; i < o.child_count(); ++i) visit(*o.child(i), out);
}

}  // namespace nr
