// GameObject: activation down the tree, parenting, look-up by path, and the components it carries.
#include "engine/core/game_object.h"

#include "engine/core/object_path.h"
#include "engine/core/world.h"
#include "engine/reflect/type_info.h"

namespace nr {

// Keeps an object's place in the tree and the components it carries, leaving the lifecycle steps
// to the world. set_active and set_parent change flags and ownership first, then have the world
// activate or deactivate the whole subtree. Children and components are owned through unique_ptr,
// while parent and world are plain back pointers. Lifecycle steps run only for attached objects;
// on others, set_active just records the flag.
GameObject::GameObject(World& world, std::string name) : world_(&world), id_(Liveness::allocate()), name_(std::move(name)) {}

GameObject::~GameObject() {
  // Components go before children, each releasing its id.
  components_.clear();
  children_.clear();
  // The id is released last, so this destructor leaves Refs to the object readable until its
  // components and children are gone.
  Liveness::release(id_);
}

void GameObject::set_layer(int layer) {
  if (layer < 0 || layer > 31) throw_scene_error("layer " + std::to_string(layer) + " is not in 0..31");
  layer_ = layer;
}

void GameObject::set_active(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  if (!attached_) return;
  // A root counts as having an active parent. Below an inactive one only active_self_ changes,
  // since the object stays inactive in the hierarchy either way.
  bool parent_active = !parent_ || parent_->active_in_hierarchy_;
  if (!parent_active) return;
  if (active)
    world_->activate_tree(*this);
  else
    world_->deactivate_tree(*this);
}

void GameObject::set_parent(GameObject* parent, bool keep_world) {
  if (parent == parent_) return;
  // A cycle would leave the subtree owning itself, out of reach of the roots. This check and the
  // next come before detach, so a move they refuse leaves the tree untouched.
  if (parent == this || (parent && parent->is_descendant_of(*this)))
    throw_scene_error("cannot move " + path() + " under its own descendant");
  if (parent && parent->attached_ != attached_) throw_scene_error("cannot move " + path() + " between worlds");
  // World values derive from the parent chain, so they must be read before the parent changes.
  Vec3 wp = transform_.position();
  Quat wr = transform_.rotation();
  Vec3 ws = transform_.lossy_scale();
  bool was_active = active_in_hierarchy_;
  std::unique_ptr<GameObject> self = world_->detach(*this);
  if (!self) throw_scene_error("cannot move the detached root " + name_);
  GameObject* raw = self.get();
  if (parent)
    world_->attach_child(*parent, std::move(self));
  else
    world_->attach_root(std::move(self), world_->roots_.size());
  if (keep_world) {
    transform_.set_position(wp);
    transform_.set_rotation(wr);
    Vec3 ps = parent ? parent->transform_.lossy_scale() : Vec3::one();
    // World scale 6 under a parent scale of 2 gives local scale 3. A zero parent axis keeps the
    // world value rather than dividing by zero.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    transform_.set_local_scale({div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)});
  }
  // Without keep_world no setter has run, yet the world placement may differ under the new parent,
  // so the epoch must still move on.
  Transform::touch();
  if (!attached_) return;
  // Comparing activity before and after means a move between equally active parents triggers no
  // activation or deactivation here.
  bool now_active = active_self_ && (!parent || parent->active_in_hierarchy_);
  if (now_active && !was_active) world_->activate_tree(*raw);
  if (!now_active && was_active) world_->deactivate_tree(*raw);
}

int GameObject::sibling_index() const {
  if (parent_) {
    for (size_t i = 0; i < parent_->children_.size(); ++i)
      if (parent_->children_[i].get() == this) return int(i);
    return -1;
  }
  for (size_t i = 0; i < world_->roots_.size(); ++i)
    if (world_->roots_[i].get() == this) return int(i);
  return -1;
}

GameObject* GameObject::find_child(std::string_view path) const {
  const GameObject* cur = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view seg = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // Empty segments are skipped, so "A//B/" finds the same child as "A/B", and an empty path
    // returns this object.
    if (seg.empty()) continue;
    auto [name, index] = parse_path_segment(seg);
    const GameObject* next = nullptr;
    int seen = 0;
    // seen advances only on a name match: for "Door[1]" the first Door compares 0 with 1 and the
    // second matches.
    for (auto& c : cur->children_)
      if (c->name_ == name && seen++ == index) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<GameObject*>(cur);
}

GameObject& GameObject::root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

bool GameObject::is_descendant_of(const GameObject& other) const {
  for (const GameObject* p = parent_; p; p = p->parent_)
    if (p == &other) return true;
  return false;
}

Component& GameObject::add_component(const TypeInfo& type) {
  if (!type.create) throw_scene_error("cannot add the abstract component type " + type.name);
  std::unique_ptr<Component> c = type.create();
  Component& ref = *c;
  world_->prepare_component(*this, ref);
  // The object takes ownership before awake runs, so awake can already find the component through
  // get_component.
  components_.push_back(std::move(c));
  if (active_in_hierarchy_) {
    ref.awoken_ = true;
    world_->guarded(&ref, "awake", [&] { ref.awake(); });
    // awake may disable the component or deactivate the object, so both are tested again before
    // enabling.
    if (ref.enabled_ && active_in_hierarchy_ && Liveness::alive(ref.id())) world_->enable_component(ref);
  }
  return ref;
}

Component* GameObject::get_component(const TypeInfo& type) const {
  for (auto& c : components_)
    if (c->type().is_a(type)) return c.get();
  return nullptr;
}

bool GameObject::components_started() {
  bool all = true;
  // Returning false skips the subtree below; later siblings are still visited but cannot turn the
  // result back to true. If this object's own active flag is off, nothing is visited and the
  // result is true.
  walk(
      [&](GameObject& o) {
        for (auto& c : o.components_)
          if (c->is_active_and_enabled() && !c->started_) all = false;
        return all;
      },
      false);
  return all;
}

std::string GameObject::path() const {
  std::string seg = name_;
  // Same-named earlier siblings make the index part of the path.
  int index = 0;
  if (parent_) {
    for (auto& c : parent_->children_) {
      if (c.get() == this) break;
      if (c->name_ == name_) ++index;
    }
  } else if (attached_) {
    for (auto& c : world_->roots_) {
      if (c.get() == this) break;
      if (c->name_ == name_) ++index;
    }
  }
  // The first of its name stays "Door"; one with two earlier namesakes becomes "Door[2]". A
  // detached root has no siblings to count, so it gets no index.
  if (index > 0) {
    // Appended piece by piece: g++ 12 misreads "[" + std::string as an overlapping copy.
    seg.append(1, '[').append(std::to_string(index)).append(1, ']');
  }
  return parent_ ? parent_->path() + "/" + seg : seg;
}

}  // namespace nr
