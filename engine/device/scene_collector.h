// SceneCollector: reads the render models of a world (the main camera, the directional light,
// point and spot lights, primitive meshes with their materials, particle emitters, the scene's
// RenderSettings on a root object) into a SceneDrawList, each frame. It walks active objects
// only (an inactive subtree costs nothing), leaves out shapes outside the camera's view or
// wholly inside the fog, and reuses the list's storage.
//
// Lights: the brightest directional light is the main one. Point and spot lights whose reach
// (a sphere of their range) touches the view count; of those the `pixel_light_count` nearest
// to the camera are lit with (the rest are counted as left out). Each shape then takes the (at
// most four) of those whose reach meets it, so a shape far from every lamp costs no light.
//
// The look of the night, where the scene data says nothing (no RenderSettings): an ambient
// light, fog that closes in at `fog_end` units in the camera's background colour, and a faint
// moonlight when the scene has no directional light.
//
// The quality level sets how far it looks: the fog's distance, the draw distance (the far plane
// is brought in to it, and nothing past it is drawn) and the particle budget (the most
// particles drawn in a frame; the rest of a frame's particles are left out, emitters taken in
// scene order).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/device/scene_draw_list.h"

namespace nr {

class World;
class GameObject;
class Camera;
class Light;
class RenderSettings;
struct TypeInfo;

struct SceneLook {
  Color ambient{0.28f, 0.3f, 0.38f, 1};
  float fog_start = 30;
  float fog_end = 120;
  float draw_distance = 1e9f;
  int particle_budget = 1 << 30;
  Color moonlight{0.45f, 0.5f, 0.65f, 1};
  Vec3 moonlight_direction{0.3f, -1, 0.4f};
};

class SceneCollector {
 public:
  explicit SceneCollector(SceneLook look = {});
  const SceneLook& look() const { return look_; }
  void set_look(const SceneLook& look) { look_ = look; }
  // Point and spot lights lit with per frame (0..QualitySettings::kMaxPixelLights).
  void set_pixel_light_count(int count);
  int pixel_light_count() const { return pixel_light_count_; }
  // Fog closes in at `fog` units (its start keeps its share of the way); nothing beyond `draw`.
  void set_view_distances(float fog, float draw);
  void set_particle_budget(int particles);

  // The view from the main camera (or, when no camera is tagged main, the last enabled camera
  // in drawing order) on a screen of that aspect ratio.
  void collect(const World& world, float aspect, SceneDrawList& out);

 private:
  struct Plane {
    Vec3 n;
    float d;
  };
  void visit(GameObject& o, SceneDrawList& out);
  void add_light(const Light& light, Color lit, SceneDrawList& out);
  static void light_set(SceneItem& it, const std::vector<SceneLight>& lights);
  void apply(const RenderSettings& rs, SceneView& v) const;
  bool in_view(Vec3 centre, float radius) const;
  void add(SceneDrawList& out, SceneItem item);
  void sort(std::vector<SceneItem>& items, bool far_first);

  SceneLook look_;
  const TypeInfo* mesh_type_;
  const TypeInfo* renderer_type_;
  const TypeInfo* emitter_type_;
  const TypeInfo* light_type_;
  const TypeInfo* settings_type_;
  int pixel_light_count_ = 8;
  bool settings_found_ = false;
  Plane planes_[6];
  Vec3 eye_;
  float cull_distance_ = 0;
  int particles_left_ = 0;
  float light_intensity_ = -1;
  const Camera* camera_ = nullptr;
  std::vector<Camera*> cameras_;
  std::vector<std::pair<uint64_t, uint32_t>> keys_;
  std::vector<SceneItem> scratch_;
};

}  // namespace nr
