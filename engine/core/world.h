// World: the running game. It owns every scene object and component, the clock and game time,
// delayed calls and sequences, the scene manager and template library, and the services. It
// runs the frame:
//
//   1 input (services' frame_start)      5 due delayed calls, then due sequence steps
//   2 first-frame steps (start)          6 after-frame steps (late_update), services' after_update
//   3 fixed steps: fixed_update, then    7 render
//     services' fixed_step (physics,     8 end of frame: end-of-frame sequence waits, deferred
//     trigger reactions), per 0.02 s       destroys, scene switch, services' end_frame
//   4 per-frame steps (update)
//
// Time: the time scale is a finite factor from 0 to kMaxTimeScale (100), refused (and logged)
// outside that range, so game time stays bounded per frame: a frame's game time is its frame time,
// capped at maximum_delta_time, times the scale. At most kMaxFixedStepsPerFrame fixed steps run
// in one frame whatever the scale; the fixed time left over is carried to the next frames, up to
// that many steps' worth (beyond that it is dropped: physics slows rather than spiral).
//
// Every call into a component runs inside guarded(): a SceneError (an empty reference, an index
// out of range) or any other exception ends that call, is logged once with the object path,
// component, step and the field whose reference or index failed, and the frame goes on.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_set>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/service.h"
#include "engine/sequence/sequence_runner.h"
#include "engine/time/clock.h"
#include "engine/time/delayed_calls.h"
#include "engine/time/time.h"

namespace nr {

class SceneManager;
class TemplateLibrary;
class Random;
class LayerTable;

struct WorldOptions {
  std::string data_dir{};           // empty: the build's data folder
  std::unique_ptr<Clock> clock{};   // null: a simulated 60 frames-per-second clock
  uint64_t seed = 0;                // 0: seeded from the clock
};

struct InstantiateOptions {
  GameObject* parent = nullptr;
  bool active = true;               // false: the copy's root starts inactive
  bool keep_world = false;          // keep the original's world placement under the new parent
};

class World {
 public:
  explicit World(WorldOptions options = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // ---- objects
  GameObject& create_object(std::string name, GameObject* parent = nullptr);
  // Deferred to the end of the frame; the object stops reacting at once.
  void destroy(GameObject& object);
  void destroy(Component& component);
  // Marks a root object (a child's root is used) to survive scene loads.
  void dont_destroy_on_load(GameObject& object);
  size_t root_count() const { return roots_.size(); }
  GameObject* root(size_t i) const { return i < roots_.size() ? roots_[i].get() : nullptr; }

  // Takes ownership of objects built off-world (by the loader) and activates them.
  void adopt(std::vector<std::unique_ptr<GameObject>> roots);
  // Builds an object that is not part of the world (loader staging, templates).
  std::unique_ptr<GameObject> make_detached(std::string name);
  // Puts a staged object under a staged parent (the loader's trees).
  void adopt_child_detached(GameObject& parent, std::unique_ptr<GameObject> child);
  // Copies a tree: components' fields are copied and references into the tree remapped.
  GameObject& instantiate(const GameObject& original, InstantiateOptions options = {});
  // The copy alone, off-world (the loader places template copies in scene data).
  std::unique_ptr<GameObject> clone_tree(const GameObject& original);
  GameObject* instantiate(std::string_view template_name, InstantiateOptions options = {});

  // ---- look-ups (each says whether it includes inactive objects)
  GameObject* find(std::string_view name_or_path) const;  // active objects only
  GameObject* find_path(std::string_view path, bool include_inactive) const;
  GameObject* find_with_tag(std::string_view tag) const;   // active objects only
  std::vector<GameObject*> find_all_with_tag(std::string_view tag) const;
  template <class T>
  T* find_object_of_type(bool include_inactive = false) const;
  template <class T>
  std::vector<T*> find_objects_of_type(bool include_inactive = false) const;
  // The first active object tagged "MainCamera".
  GameObject* main_camera() const { return find_with_tag("MainCamera"); }

  // ---- time and frames
  static constexpr float kMaxTimeScale = 100;
  static constexpr int kMaxFixedStepsPerFrame = 50;
  const Time& time() const { return time_; }
  // False (and logged) for a scale that is not finite or outside 0..kMaxTimeScale.
  bool set_time_scale(float scale);
  void step();                       // one frame
  void run_frames(int n);
  void run_seconds(double unscaled_seconds);
  Clock& clock() { return *clock_; }
  Random& random() { return *random_; }
  DelayedCalls& delayed_calls() { return delayed_; }
  SequenceRunner& sequences() { return sequences_; }

  // ---- scenes, templates, data
  SceneManager& scenes() { return *scenes_; }
  TemplateLibrary& templates() { return *templates_; }
  const std::string& data_dir() const { return data_dir_; }
  LayerTable& layers() { return *layers_; }
  // Counts scene loads, so per-scene caches can tell a new scene.
  uint64_t scene_serial() const { return scene_serial_; }

  // ---- services
  Service& add_service(std::unique_ptr<Service> s);
  template <class S>
  S* service() const;
  const std::vector<std::unique_ptr<Service>>& services() const { return services_; }

  // ---- the call boundary
  template <class F>
  bool guarded(Component* c, const char* step, F&& f);
  void report(Component* c, const char* step, std::exception_ptr e);
  size_t error_count() const { return errors_; }

  // ---- engine internals used by scenes and tests
  void destroy_scene_objects();  // every root not marked to survive, with lifecycle
  void flush_destroys();         // runs the deferred destroys now
  void on_scene_loaded();
  bool quit_requested() const { return quit_; }
  void request_quit() { quit_ = true; }

 private:
  friend class GameObject;
  friend class Component;

  enum List { kUpdate = 0, kFixed = 1, kLate = 2 };

  void activate_tree(GameObject& o);
  void deactivate_tree(GameObject& o);
  void enable_component(Component& c);
  void disable_component(Component& c);
  void register_steps(Component& c);
  void unregister_steps(Component& c);
  template <class Hook>
  void run_list(List l, Hook hook, const char* step);
  void run_starts();
  void finalize_destroy(GameObject& o);
  void finalize_destroy(Component& c);
  void mark_destroy(GameObject& o);
  std::unique_ptr<GameObject> detach(GameObject& o);
  void detach_leaving(std::vector<GameObject*>& leaving);
  bool leaving(const GameObject& o) const;  // it or an ancestor is being taken out
  void attach_root(std::unique_ptr<GameObject> o, size_t index);
  void attach_child(GameObject& parent, std::unique_ptr<GameObject> o);
  void mark_attached(GameObject& o, bool attached);
  void prepare_component(GameObject& o, Component& c);

  std::string data_dir_;
  std::unique_ptr<Clock> clock_;
  std::unique_ptr<Random> random_;
  Time time_;
  double fixed_accumulator_ = 0;
  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<Component*> lists_[3];
  bool list_holes_[3] = {false, false, false};
  std::vector<Component*> start_queue_;
  std::vector<Ref<GameObject>> destroy_objects_;
  std::vector<Ref<Component>> destroy_components_;
  // Buffers of the destroy pass, kept between frames.
  std::vector<Ref<GameObject>> spare_objects_;
  std::vector<Ref<Component>> spare_components_;
  std::vector<GameObject*> spare_leaving_;
  std::vector<std::unique_ptr<GameObject>> spare_gone_;
  DelayedCalls delayed_;
  SequenceRunner sequences_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<TemplateLibrary> templates_;
  std::unique_ptr<LayerTable> layers_;
  std::vector<std::unique_ptr<Service>> services_;
  std::unordered_set<std::string> reported_;
  size_t errors_ = 0;
  uint64_t scene_serial_ = 0;
  bool quit_ = false;
};

template <class T>
T* World::find_object_of_type(bool include_inactive) const {
  for (auto& r : roots_)
    if (T* t = r->get_component_in_children<T>(include_inactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> World::find_objects_of_type(bool include_inactive) const {
  std::vector<T*> out;
  for (auto& r : roots_) {
    auto v = r->get_components_in_children<T>(include_inactive);
    out.insert(out.end(), v.begin(), v.end());
  }
  return out;
}

template <class S>
S* World::service() const {
  for (auto& s : services_)
    if (auto* t = dynamic_cast<S*>(s.get())) return t;
  return nullptr;
}

template <class F>
bool World::guarded(Component* c, const char* step, F&& f) {
  try {
    f();
    return true;
  } catch (...) {
    report(c, step, std::current_exception());
    return false;
  }
}

}  // namespace nr
