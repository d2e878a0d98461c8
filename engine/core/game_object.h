// GameObject: a scene object with name, tag, layer (0..31), active flag, parent and ordered
// children, a transform and components. It is active in the hierarchy when it and all its
// parents are active and it belongs to the running world (objects being built by the loader,
// and templates, are not).
//
// Look-ups state whether they include inactive objects: get_component* on one object always
// look at that object; *_in_children and *_in_parent skip inactive objects unless asked.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/id.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace nr {

class World;

class GameObject {
 public:
  GameObject(World& world, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  static const char* static_type_name() { return "GameObject"; }

  Id id() const { return id_; }
  World& world() const { return *world_; }

  const std::string& name() const { return name_; }
  void set_name(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string t) { tag_ = std::move(t); }
  bool compare_tag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void set_layer(int layer);  // 0..31; anything else is a scene error

  bool active_self() const { return active_self_; }
  bool active_in_hierarchy() const { return active_in_hierarchy_; }
  // Activation and deactivation run the lifecycle steps synchronously, depth-first.
  void set_active(bool active);
  bool destroy_pending() const { return destroy_pending_; }

  GameObject* parent() const { return parent_; }
  // Moves this object under `parent` (null: to the scene root), keeping its world placement
  // when keep_world is set.
  void set_parent(GameObject* parent, bool keep_world = true);
  size_t child_count() const { return children_.size(); }
  GameObject* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  int sibling_index() const;
  // A child by relative path ("Door/Hinge"), inactive ones included.
  GameObject* find_child(std::string_view path) const;
  GameObject& root();
  bool is_descendant_of(const GameObject& other) const;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  // Adds a component; on an object active in the hierarchy it is created and enabled at once.
  Component& add_component(const TypeInfo& type);
  template <class T>
  T& add_component() { return static_cast<T&>(add_component(T::static_type())); }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T>
  T* get_component() const;
  template <class T>
  std::vector<T*> get_components() const;
  Component* get_component(const TypeInfo& type) const;
  // This object and its descendants, depth-first in child order.
  template <class T>
  T* get_component_in_children(bool include_inactive = false) const;
  template <class T>
  std::vector<T*> get_components_in_children(bool include_inactive = false) const;
  // This object and its ancestors.
  template <class T>
  T* get_component_in_parent(bool include_inactive = false) const;

  // "Root/Child/Grandchild"; siblings of the same name are told apart as "Child[1]".
  std::string path() const;

  // True once every enabled component of this active object and its active descendants has
  // had its first frame (start); a just-activated panel has not.
  bool components_started();

  // Visits this object and all descendants depth-first; `f` returns false to skip a subtree.
  template <class F>
  void walk(F&& f, bool include_inactive = true);

 private:
  friend class World;
  template <class T>
  static void collect(const GameObject& o, std::vector<T*>& out, bool include_inactive, bool first_only);

  World* world_;
  Id id_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_self_ = true;
  bool active_in_hierarchy_ = false;
  bool attached_ = false;  // part of the running world (not staged, not a template)
  bool destroy_pending_ = false;
  bool survives_loads_ = false;
  bool leaving_ = false;   // destroyed, waiting to be taken out of its parent's list
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_{*this};
};

template <class T>
T* GameObject::get_component() const {
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::get_components() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
void GameObject::collect(const GameObject& o, std::vector<T*>& out, bool include_inactive, bool first_only) {
  if (!include_inactive && !o.active_in_hierarchy_ && o.attached_) return;
  if (!include_inactive && !o.active_self_) return;
  for (auto& c : o.components_)
    if (auto* t = dynamic_cast<T*>(c.get())) {
      out.push_back(t);
      if (first_only) return;
    }
  for (auto& ch : o.children_) {
    collect(*ch, out, include_inactive, first_only);
    if (first_only && !out.empty()) return;
  }
}

template <class T>
T* GameObject::get_component_in_children(bool include_inactive) const {
  // The first one, depth-first, found without gathering the rest.
  if (!include_inactive && !active_in_hierarchy_ && attached_) return nullptr;
  if (!include_inactive && !active_self_) return nullptr;
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  for (auto& ch : children_)
    if (T* t = ch->get_component_in_children<T>(include_inactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::get_components_in_children(bool include_inactive) const {
  std::vector<T*> out;
  collect(*this, out, include_inactive, false);
  return out;
}

template <class T>
T* GameObject::get_component_in_parent(bool include_inactive) const {
  for (const GameObject* o = this; o; o = o->parent_) {
    if (!include_inactive && !o->active_in_hierarchy_) continue;
    if (T* t = o->get_component<T>()) return t;
  }
  return nullptr;
}

template <class F>
void GameObject::walk(F&& f, bool include_inactive) {
  if (!include_inactive && !active_self_) return;
  if (!f(*this)) return;
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->walk(f, include_inactive);
}

template <class T>
T* Component::get_component() const {
  return object_->get_component<T>();
}

}  // namespace nr
