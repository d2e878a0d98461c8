// Component: the base of everything that lives on a scene object.
//
// Declaring a component (header):
//   class Timer : public nr::Component {
//     NR_COMPONENT(Timer, nr::Component)
//    public:
//     NR_FIELD(float, TotalTime, "seconds on the countdown") = 60;   // designer-set
//     void StartTimer();                                            // callable by name
//     static void reflect(nr::TypeBuilder<Timer>& t);               // lists the operations
//     void update() override;
//   };
// and in its source: NR_REGISTER_COMPONENT(Timer) plus the reflect() body. Fields are declared
// once, beside the members (engine/reflect/field_decl.h).
//
// Lifecycle (the engine calls these; the order is pinned by tests/engine/core):
//   awake        once, the first time the object is active in the hierarchy ("when created")
//   on_enable    each time the component becomes active and enabled ("when it becomes active")
//   start        once, before the first update ("on its first frame")
//   fixed_update each fixed step; update each frame; late_update after every frame's updates
//   on_disable   when it stops being active and enabled ("when it is deactivated")
//   on_destroy   when it is destroyed (deferred to the end of the frame)
//   on_trigger_enter / on_trigger_exit  when a collider enters / leaves a trigger volume
// Disabling a component (enabled = false) stops its steps but not its sequences; deactivating
// its object ends its sequences; its delayed calls go on until it is destroyed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/id.h"
#include "engine/core/name.h"
#include "engine/core/ref.h"
#include "engine/reflect/field_decl.h"
#include "engine/sequence/sequence.h"

namespace nr {

class GameObject;
class World;
class Collider;
struct Time;
struct TypeInfo;
struct SequenceState;

class Component {
 public:
  Component();
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  virtual const TypeInfo& type() const = 0;
  static const char* static_type_name() { return "Component"; }

  Id id() const { return id_; }
  GameObject& object() const { return *object_; }
  World& world() const;
  const Time& time() const;
  const std::string& type_name() const;

  bool enabled() const { return enabled_; }
  void set_enabled(bool e);
  bool is_active_and_enabled() const;
  bool destroy_pending() const { return destroy_pending_; }
  // Reactions (triggers, buttons, delayed calls) skip a component that is going away.
  bool can_react() const { return !destroy_pending_ && Liveness::alive(id_); }

  template <class T>
  T* get_component() const;

  // Delayed calls of named operations, in game time.
  void invoke(std::string_view operation, float seconds);
  void cancel_invoke(std::string_view operation);
  void cancel_all_invokes();
  bool is_invoking(std::string_view operation) const;

  // Timed sequences owned by this component.
  SequenceHandle start_sequence(std::string_view name, Sequence seq);
  void stop_sequence(std::string_view name);
  void stop_all_sequences();
  int running_sequences(std::string_view name) const;

  // Lifecycle hooks, called by the engine only.
  virtual void awake() {}
  virtual void on_enable() {}
  virtual void start() {}
  virtual void fixed_update() {}
  virtual void update() {}
  virtual void late_update() {}
  virtual void on_disable() {}
  virtual void on_destroy() {}
  virtual void on_trigger_enter(Collider&) {}
  virtual void on_trigger_exit(Collider&) {}

  // The level checker asks each component of loaded scene data for the array sizes and
  // invariants it demands; each problem is one line ("panels: needs 8 entries, has 6").
  virtual void check_data(std::vector<std::string>& problems) const { (void)problems; }
  // The same for what a component demands of the rest of its scene (`roots`, the scene file's
  // top-level objects, which the checker has not placed in a world).
  virtual void check_scene(const std::vector<const GameObject*>& roots, std::vector<std::string>& problems) const {
    (void)roots;
    (void)problems;
  }

 private:
  friend class World;
  friend class GameObject;
  friend class DelayedCalls;
  friend class SequenceRunner;

  GameObject* object_ = nullptr;
  Id id_{};
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabled_live_ = false;  // on_enable ran and on_disable has not
  bool queued_start_ = false;
  bool destroy_pending_ = false;
  int32_t slots_[3] = {-1, -1, -1};
  int32_t start_slot_ = -1;               // its place in the world's start queue
  uint32_t pending_calls_ = 0;            // delayed calls waiting for it
  SequenceState* sequences_ = nullptr;    // the sequences it owns, newest first
};

}  // namespace nr

// In a component's class body.
#define NR_COMPONENT(T, BASE)                                                   \
 public:                                                                         \
  using Base = BASE;                                                             \
  static const ::nr::TypeInfo& static_type();                                    \
  static const char* static_type_name() { return #T; }                          \
  const ::nr::TypeInfo& type() const override { return static_type(); }         \
  NR_FIELD_LIST(T)                                                               \
                                                                                 \
 private:
