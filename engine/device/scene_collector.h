// SceneCollector: reads the render models of a world (the main camera, the directional light,
// primitive meshes with their materials, particle emitters) into a SceneDrawList, each frame.
// It walks active objects only (an inactive subtree costs nothing), leaves out shapes outside
// the camera's view or wholly inside the fog, and reuses the list's storage.
//
// The look of the night, where the scene data says nothing: an ambient light, fog that closes
// in at `fog_end` units in the camera's background colour, and a faint moonlight when the scene
// has no directional light.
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
  bool in_view(Vec3 centre, float radius) const;
  void add(SceneDrawList& out, SceneItem item);
  void sort(std::vector<SceneItem>& items, bool far_first);

  SceneLook look_;
  const TypeInfo* mesh_type_;
  const TypeInfo* renderer_type_;
  const TypeInfo* emitter_type_;
  const TypeInfo* light_type_;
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
