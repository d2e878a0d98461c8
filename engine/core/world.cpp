// World: the scene's objects and services, the frame loop (lifecycle steps, fixed steps, delayed
// calls, sequences, deferred destroys) and the report of a call that failed on bad data.
#include "engine/core/world.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <unordered_map>

#include "engine/core/object_path.h"
#include "engine/log/log.h"
#include "engine/random/random.h"
#include "engine/reflect/type_info.h"
#include "engine/scene/layer_table.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template_library.h"

namespace nr {

// Empty options fall back: an empty data_dir to NR_DEFAULT_DATA_DIR, a null clock to a
// SimulatedClock, a zero seed to the steady clock's tick count. sequences_ is given time_, which
// is built first because the class declares it first; keep that member order.
World::World(WorldOptions options)
    : data_dir_(options.data_dir.empty() ? std::string(NR_DEFAULT_DATA_DIR) : options.data_dir),
      clock_(options.clock ? std::move(options.clock) : std::make_unique<SimulatedClock>()),
      random_(std::make_unique<Random>(
          options.seed ? options.seed : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()))),
      sequences_(time_) {
  sequences_.on_error = [this](Component* c, const char* step, std::exception_ptr e) { report(c, step, e); };
  // Room for a level's worth of steps and destroys, so that activating objects while playing
  // does not grow these lists.
  for (auto& l : lists_) l.reserve(1024);
  start_queue_.reserve(1024);
  destroy_objects_.reserve(64);
  destroy_components_.reserve(64);
  spare_objects_.reserve(64);
  spare_components_.reserve(64);
  spare_leaving_.reserve(64);
  spare_gone_.reserve(64);
  layers_ = std::make_unique<LayerTable>();
  std::string layer_error;
  // A layer table that fails to load is logged, and the world is still built.
  if (!layers_->load(data_dir_ + "/layers.json", &layer_error)) log::error("{}", layer_error);
  scenes_ = std::make_unique<SceneManager>(*this);
  templates_ = std::make_unique<TemplateLibrary>(*this);
}

World::~World() {
  // Tear down with lifecycle so components release what they hold, then the services.
  for (auto& r : roots_) r->survives_loads_ = false;
  // With the survival marks just dropped, this takes every root. The services must still exist
  // here, because destroy_scene_objects calls scene_unloading on them first.
  destroy_scene_objects();
  sequences_.clear();
  delayed_.clear();
  templates_.reset();
  services_.clear();
}

// ---------------------------------------------------------------- objects

std::unique_ptr<GameObject> World::make_detached(std::string name) {
  return std::make_unique<GameObject>(*this, std::move(name));
}

// Without a parent the object becomes the last root. Under an attached parent it joins the world
// and becomes active if the parent is active in the hierarchy. Under a detached parent it stays
// detached and runs no lifecycle step until its tree is adopted.
GameObject& World::create_object(std::string name, GameObject* parent) {
  auto o = make_detached(std::move(name));
  GameObject& ref = *o;
  if (parent) {
    if (!parent->attached_) {
      o->parent_ = parent;
      parent->children_.push_back(std::move(o));
      return ref;
    }
    attach_child(*parent, std::move(o));
  } else {
    attach_root(std::move(o), roots_.size());
  }
  mark_attached(ref, true);
  if (!parent || parent->active_in_hierarchy_) activate_tree(ref);
  return ref;
}

// Leaves attached_ alone: adopt marks the whole tree later, when its root enters the world.
void World::adopt_child_detached(GameObject& parent, std::unique_ptr<GameObject> child) {
  child->parent_ = &parent;
  parent.children_.push_back(std::move(child));
}

void World::prepare_component(GameObject& o, Component& c) { c.object_ = &o; }

// activate_tree refuses an object whose attached_ is false, so this has to run over a new tree
// before it is activated.
void World::mark_attached(GameObject& o, bool attached) {
  o.attached_ = attached;
  for (auto& c : o.children_) mark_attached(*c, attached);
}

void World::attach_root(std::unique_ptr<GameObject> o, size_t index) {
  o->parent_ = nullptr;
  // An index past the end is clamped, so the object is then appended as the last root.
  index = std::min(index, roots_.size());
  roots_.insert(roots_.begin() + long(index), std::move(o));
}

void World::attach_child(GameObject& parent, std::unique_ptr<GameObject> o) {
  o->parent_ = &parent;
  parent.children_.push_back(std::move(o));
}

std::unique_ptr<GameObject> World::detach(GameObject& o) {
  auto& list = o.parent_ ? o.parent_->children_ : roots_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == &o) {
      // Ownership moves out before the erase; erasing the slot first would free the object. The
      // result is null if the object is not in the list it should be in.
      std::unique_ptr<GameObject> self = std::move(*it);
      list.erase(it);
      self->parent_ = nullptr;
      return self;
    }
  return nullptr;
}

void World::adopt(std::vector<std::unique_ptr<GameObject>> roots) {
  // The loop below moves the owners into roots_, so plain pointers are kept for the activation
  // pass.
  std::vector<GameObject*> added;
  for (auto& r : roots) {
    added.push_back(r.get());
    mark_attached(*r, true);
    roots_.push_back(std::move(r));
  }
  // Every object is in place before any of them starts.
  for (GameObject* r : added)
    if (Liveness::alive(r->id()) && r->active_self_) activate_tree(*r);
}

// The mark goes on the root because destroy_scene_objects looks at roots alone; a marked child
// therefore keeps its whole tree.
void World::dont_destroy_on_load(GameObject& object) { object.root().survives_loads_ = true; }

// ---------------------------------------------------------------- lifecycle

void World::activate_tree(GameObject& o) {
  // Repeated calls do nothing. The parent's state is not checked here, so callers make sure that
  // the parent is active or that the object is a root.
  if (o.active_in_hierarchy_ || !o.active_self_ || !o.attached_) return;
  o.active_in_hierarchy_ = true;
  // A hook may free this object, so the reference is tested before o is read again after each
  // call.
  Ref<GameObject> self(o);
  // Walked by index with the size read anew each round, since awake and on_enable may add
  // components and move the vector's storage. Each component gets awake and then on_enable before
  // the next one, and a parent's components come before its children.
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component* c = o.components_[i].get();
    if (!c->awoken_) {
      // Set before the call, so awake runs once per component, even if it throws or the object is
      // later switched off and on.
      c->awoken_ = true;
      guarded(c, "awake", [&] { c->awake(); });
    }
    if (!self || !o.active_in_hierarchy_) return;  // a step deactivated it
    if (c->enabled_ && !c->enabled_live_) enable_component(*c);
    if (!self || !o.active_in_hierarchy_) return;
  }
  for (size_t i = 0; i < o.children_.size(); ++i) {
    if (!self || !o.active_in_hierarchy_) return;
    GameObject* ch = o.children_[i].get();
    if (ch->active_self_) activate_tree(*ch);
  }
}

void World::deactivate_tree(GameObject& o) {
  if (!o.active_in_hierarchy_) return;
  // Cleared before the hooks run, so a nested deactivation returns at once. active_self_ is left
  // as it was, which lets a later activate_tree bring back just those children that were active
  // themselves.
  o.active_in_hierarchy_ = false;
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component* c = o.components_[i].get();
    if (c->enabled_live_) disable_component(*c);
    // Sequences stop for disabled components too, not just for those that got on_disable. Delayed
    // calls are left in place.
    sequences_.stop_all(*c);
  }
  for (size_t i = 0; i < o.children_.size(); ++i) {
    GameObject* ch = o.children_[i].get();
    if (ch->active_in_hierarchy_) deactivate_tree(*ch);
  }
}

void World::enable_component(Component& c) {
  if (c.enabled_live_) return;
  // Set before on_enable, so a hook that disables its own component is noticed below and no steps
  // are registered for it.
  c.enabled_live_ = true;
  guarded(&c, "on_enable", [&] { c.on_enable(); });
  if (!c.enabled_live_) return;
  if (c.started_)
    register_steps(c);
  else if (!c.queued_start_) {
    // The flag keeps the queue free of duplicates: enabling, disabling and enabling again before
    // the start pass leaves one entry. start_slot_ records its position so that finalize_destroy
    // can blank it without a search.
    c.queued_start_ = true;
    c.start_slot_ = int32_t(start_queue_.size());
    start_queue_.push_back(&c);
  }
}

// A component still waiting for start keeps its queue entry; run_starts drops it there if it is
// still disabled, and a later enable queues it again.
void World::disable_component(Component& c) {
  if (!c.enabled_live_) return;
  c.enabled_live_ = false;
  unregister_steps(c);
  guarded(&c, "on_disable", [&] { c.on_disable(); });
}

void World::register_steps(Component& c) {
  // The order must match the List enum, because the same index picks the bit, the list and the
  // slot.
  static const uint32_t bits[3] = {kStepUpdate, kStepFixedUpdate, kStepLateUpdate};
  uint32_t steps = c.type().steps;
  for (int l = 0; l < 3; ++l)
    if ((steps & bits[l]) && c.slots_[l] < 0) {
      // The slot is the component's index in that list, and a negative slot means it is not
      // listed. Calling this twice therefore adds nothing.
      c.slots_[l] = int32_t(lists_[l].size());
      lists_[l].push_back(&c);
    }
}

void World::unregister_steps(Component& c) {
  for (int l = 0; l < 3; ++l)
    if (c.slots_[l] >= 0) {
      // The entry is blanked, not erased, so a pass in progress keeps its index and the other
      // components' slots stay right. run_list closes the holes after its next pass.
      lists_[l][size_t(c.slots_[l])] = nullptr;
      c.slots_[l] = -1;
      list_holes_[l] = true;
    }
}

template <class Hook>
void World::run_list(List l, Hook hook, const char* step) {
  // The count is fixed before the first call, which is what keeps new entries out of this pass.
  // One component's exception is reported and the pass goes on with the next.
  auto& list = lists_[l];
  const size_t n = list.size();
  Component* const* items = list.data();
  // Entries removed during the pass read as null; entries added join the next pass.
  for (size_t i = 0; i < n; ++i) {
    Component* c = items[i];
    if (!c) continue;
    try {
      hook(c);
    } catch (...) {
      report(c, step, std::current_exception());
    }
    // A hook may have enabled components and so made the list reallocate; the old pointer would
    // then dangle.
    items = list.data();
  }
  if (list_holes_[l]) {
    // Closes the holes in order and rewrites each slot: A, null, C becomes A in slot 0 and C in
    // slot 1, with size 2. It runs over the whole list, including entries added during the pass,
    // and waits until no index of the loop above is in use.
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r)
      if (Component* c = list[r]) {
        c->slots_[l] = int32_t(w);
        list[w++] = c;
      }
    list.resize(w);
    list_holes_[l] = false;
  }
}

void World::run_starts() {
  // Components enabled during this pass join its end.
  for (size_t i = 0; i < start_queue_.size(); ++i) {
    Component* c = start_queue_[i];
    if (!c) continue;
    // The queue state is cleared before the checks, so a component skipped because it is disabled
    // can be queued again by its next enable.
    c->queued_start_ = false;
    c->start_slot_ = -1;
    if (c->started_ || !c->enabled_live_ || c->destroy_pending_) continue;
    // Set before start, so if start disables and re-enables the component, enable_component
    // registers its steps directly and does not queue a second start.
    c->started_ = true;
    guarded(c, "start", [&] { c->start(); });
    if (Liveness::alive(c->id()) && c->enabled_live_) register_steps(*c);
  }
  start_queue_.clear();
}

// ---------------------------------------------------------------- destroy

void World::mark_destroy(GameObject& o) {
  // The whole tree is marked at once, so start and due delayed calls skip its components, and a
  // later destroy of a marked child adds no second entry.
  o.destroy_pending_ = true;
  for (auto& c : o.components_) c->destroy_pending_ = true;
  for (auto& ch : o.children_) mark_destroy(*ch);
}

void World::destroy(GameObject& object) {
  if (object.destroy_pending_) return;
  mark_destroy(object);
  // Queued as a Ref, which reads as null if the object is freed before the flush reaches it.
  destroy_objects_.push_back(Ref<GameObject>(object));
}

void World::destroy(Component& component) {
  if (component.destroy_pending_) return;
  component.destroy_pending_ = true;
  destroy_components_.push_back(Ref<Component>(component));
}

// Runs the last hooks, then removes the component from the sequences, delayed calls, step lists
// and start queue. The removal comes after on_destroy so that what the hook itself scheduled goes
// too.
void World::finalize_destroy(Component& c) {
  if (c.enabled_live_) disable_component(c);
  // A component that never had awake, such as one on an object that was never active, gets no
  // on_destroy either.
  if (c.awoken_) guarded(&c, "on_destroy", [&] { c.on_destroy(); });
  sequences_.stop_all(c);
  delayed_.forget(c);
  unregister_steps(c);
  if (c.start_slot_ >= 0) {
    // Blanked in place, because run_starts may be walking the queue by index and other components
    // hold slots in it.
    start_queue_[size_t(c.start_slot_)] = nullptr;
    c.start_slot_ = -1;
    c.queued_start_ = false;
  }
}

void World::finalize_destroy(GameObject& o) {
  for (size_t i = 0; i < o.components_.size(); ++i) finalize_destroy(*o.components_[i]);
  // If a child and then its parent are destroyed in one frame, the child is finalized first and
  // marked as leaving; skipping it here keeps its on_destroy from running twice.
  for (size_t i = 0; i < o.children_.size(); ++i)
    if (!o.children_[i]->leaving_) finalize_destroy(*o.children_[i]);  // else done already
}

bool World::leaving(const GameObject& o) const {
  // The ancestors count as well, since an object below one that is leaving is freed along with it.
  for (const GameObject* p = &o; p; p = p->parent_)
    if (p->leaving_) return true;
  return false;
}

void World::flush_destroys() {
  // Hooks run by a pass may destroy more; those requests land in the emptied queues and are
  // handled by another round before this returns.
  while (!destroy_objects_.empty() || !destroy_components_.empty()) {
    // The lists of this pass are taken whole; their buffers come back for the next frame.
    // Pointers are re-checked by id: an object may already be gone with an ancestor.
    std::vector<Ref<GameObject>> objects;
    std::vector<Ref<Component>> comps;
    objects.swap(spare_objects_);
    comps.swap(spare_components_);
    // After the first swap objects holds the spare buffer; this one trades it for the queue, so
    // destroy_objects_ goes on with an empty list that already has capacity.
    objects.swap(destroy_objects_);
    comps.swap(destroy_components_);
    for (auto& r : comps) {
      Component* c = r.get();
      if (!c) continue;
      finalize_destroy(*c);
      sequences_.collect();
      // The hooks may have freed the component, so it is looked up again before its owner's list
      // is touched.
      if (!(c = r.get())) continue;
      auto& list = c->object_->components_;
      auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
      if (it != list.end()) list.erase(it);
    }
    std::vector<GameObject*> taken_out;
    taken_out.swap(spare_leaving_);
    for (auto& r : objects) {
      GameObject* o = r.get();
      if (!o || leaving(*o)) continue;  // it goes with an ancestor
      // Deactivating first gives the whole tree on_disable before any of its components gets
      // on_destroy.
      if (o->active_in_hierarchy_) deactivate_tree(*o);
      if (!(o = r.get())) continue;
      finalize_destroy(*o);
      sequences_.collect();
      if (!(o = r.get()) || leaving(*o)) continue;
      o->leaving_ = true;
      taken_out.push_back(o);
    }
    // Objects are taken out after all of the pass has been finalized, so hooks still find their
    // parents and siblings in place.
    detach_leaving(taken_out);
    taken_out.clear();
    spare_leaving_.swap(taken_out);
    objects.clear();
    comps.clear();
    spare_objects_.swap(objects);
    spare_components_.swap(comps);
  }
}

// Takes every object marked as leaving out of its parent's list (or the roots), each list closed
// up once, then frees them: a scene's teardown stays linear in its objects.
void World::detach_leaving(std::vector<GameObject*>& leaving) {
  std::vector<std::unique_ptr<GameObject>> gone;
  gone.swap(spare_gone_);
  for (GameObject* o : leaving) {
    // The loop below clears leaving_ as it moves an object out. With siblings A and B both
    // leaving, A's turn removes both and B is skipped here.
    if (!o->leaving_) continue;  // its list was closed up with an earlier one's
    auto& list = o->parent_ ? o->parent_->children_ : roots_;
    // For A, B, C with B leaving, B moves to gone, C moves to index 1, w ends at 2 and the tail is
    // erased.
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r) {
      if (list[r]->leaving_) {
        list[r]->leaving_ = false;
        list[r]->parent_ = nullptr;
        gone.push_back(std::move(list[r]));
      } else {
        if (w != r) list[w] = std::move(list[r]);
        ++w;
      }
    }
    list.erase(list.begin() + long(w), list.end());
  }
  // Freed after every list is closed up: a child's parent_ may point to an object already moved
  // into gone, and its children list is still needed.
  gone.clear();
  spare_gone_.swap(gone);
}

void World::destroy_scene_objects() {
  // Services are told while the scene's objects still exist. destroy then merely queues, so roots_
  // does not change under the loop that follows.
  for (auto& s : services_) s->scene_unloading(*this);
  for (auto& r : roots_)
    if (!r->survives_loads_) destroy(*r);
  flush_destroys();
}

void World::on_scene_loaded() {
  ++scene_serial_;
  time_.time_since_level_load = 0;
}

// ---------------------------------------------------------------- copies

namespace {
// Maps originals to their copies. A pointer that is not in the maps, null included, comes back
// unchanged, so references out of the tree keep their target.
class TreeCopy : public CopyContext {
 public:
  std::unordered_map<const GameObject*, GameObject*> objects;
  std::unordered_map<const Component*, Component*> components;
  GameObject* map(GameObject* o) override {
    auto it = objects.find(o);
    return it == objects.end() ? o : it->second;
  }
  Component* map(Component* c) override {
    auto it = components.find(c);
    return it == components.end() ? c : it->second;
  }
};
}  // namespace

// Works in two phases: build every object and component, then copy the fields. A field may refer
// to an object that is cloned later, so remapping during the build would miss it. The result is
// detached and no lifecycle step has run on it.
std::unique_ptr<GameObject> World::clone_tree(const GameObject& original) {
  TreeCopy copy;
  std::vector<std::pair<const Component*, Component*>> pairs;
  std::function<std::unique_ptr<GameObject>(const GameObject&)> clone = [&](const GameObject& src) {
    auto o = make_detached(src.name_);
    o->tag_ = src.tag_;
    o->layer_ = src.layer_;
    o->active_self_ = src.active_self_;
    o->transform_.local_position_ = src.transform_.local_position_;
    o->transform_.local_rotation_ = src.transform_.local_rotation_;
    o->transform_.local_scale_ = src.transform_.local_scale_;
    copy.objects[&src] = o.get();
    for (auto& sc : src.components_) {
      // A component whose type has no create function is left out of the copy, and references to
      // it still point to the original.
      if (!sc->type().create) continue;
      std::unique_ptr<Component> c = sc->type().create();
      c->enabled_ = sc->enabled_;
      prepare_component(*o, *c);
      copy.components[sc.get()] = c.get();
      pairs.emplace_back(sc.get(), c.get());
      o->components_.push_back(std::move(c));
    }
    for (auto& ch : src.children_) {
      auto cc = clone(*ch);
      cc->parent_ = o.get();
      o->children_.push_back(std::move(cc));
    }
    return o;
  };
  std::unique_ptr<GameObject> root = clone(original);
  // By now both maps are complete, so references between any two parts of the tree find their
  // copies.
  for (auto& [src, dst] : pairs) copy_fields(src->type().fields, dst, src, copy);
  return root;
}

GameObject& World::instantiate(const GameObject& original, InstantiateOptions options) {
  std::unique_ptr<GameObject> root = clone_tree(original);
  // Overrides the copy's root alone; the children keep the active flags of the original.
  if (!options.active) root->active_self_ = false;
  GameObject& ref = *root;
  Vec3 wp = original.transform_.position();
  Quat wr = original.transform_.rotation();
  GameObject* parent = options.parent;
  // A detached parent takes the copy as it is, without activation, as in create_object.
  if (parent && !parent->attached_) {
    root->parent_ = parent;
    parent->children_.push_back(std::move(root));
    return ref;
  }
  if (parent)
    attach_child(*parent, std::move(root));
  else
    attach_root(std::move(root), roots_.size());
  // Done after attaching, because the local values that give a world placement depend on the
  // parent, and before activation, so that awake sees the final placement.
  if (options.keep_world) ref.transform_.set_position_and_rotation(wp, wr);
  Transform::touch();
  // Must come before activate_tree, which ignores objects that are not attached.
  mark_attached(ref, true);
  if (ref.active_self_ && (!parent || parent->active_in_hierarchy_)) activate_tree(ref);
  return ref;
}

GameObject* World::instantiate(std::string_view template_name, InstantiateOptions options) {
  const GameObject* t = templates_->get(template_name);
  if (!t) return nullptr;
  return &instantiate(*t, options);
}

// ---------------------------------------------------------------- look-ups

GameObject* World::find_path(std::string_view path, bool include_inactive) const {
  GameObject* o = find_in_roots(roots_, path);
  // An inactive match gives null; no other object with the same path is tried.
  if (o && !include_inactive && !o->active_in_hierarchy_) return nullptr;
  return o;
}

GameObject* World::find(std::string_view name_or_path) const {
  // A slash makes the argument a path; without one it is compared with the names of active
  // objects, and the first match in root order wins.
  if (name_or_path.find('/') != std::string_view::npos) return find_path(name_or_path, false);
  GameObject* found = nullptr;
  for (auto& r : roots_) {
    r->walk(
        [&](GameObject& o) {
          if (found || !o.active_in_hierarchy_) return false;
          if (o.name_ == name_or_path) found = &o;
          return !found;
        },
        false);
    if (found) break;
  }
  return found;
}

GameObject* World::find_with_tag(std::string_view tag) const {
  // Collects every match to return the first, so the cost is that of a full search.
  auto all = find_all_with_tag(tag);
  return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> World::find_all_with_tag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (auto& r : roots_)
    r->walk(
        [&](GameObject& o) {
          if (!o.active_in_hierarchy_) return false;
          if (o.tag_ == tag) out.push_back(&o);
          return true;
        },
        false);
  return out;
}

// ---------------------------------------------------------------- frame

bool World::set_time_scale(float scale) {
  // Written as a negated range test so that NaN, for which both comparisons are false, is refused
  // as well. Zero is allowed: frames go on with a game time step of 0.
  if (!(scale >= 0 && scale <= kMaxTimeScale)) {
    log::warn("time scale {} ignored: it must be a number from 0 to {}", scale, kMaxTimeScale);
    return false;
  }
  time_.time_scale = scale;
  return true;
}

void World::step() {
  double dt = clock_->advance();
  // A negative, infinite or NaN step counts as 0, since one such value would spoil the running
  // totals for good.
  if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;
  time_.frame_count++;
  time_.unscaled_delta_time = float(dt);
  time_.unscaled_time += dt;
  // The cap applies before the scale: with a cap of 0.1, a 0.5 s frame at scale 2 gives 0.2 s of
  // game time. The unscaled totals above keep the full 0.5.
  float gdt = float(std::min<double>(dt, time_.maximum_delta_time)) * time_.time_scale;
  time_.delta_time = gdt;
  time_.time += gdt;
  time_.time_since_level_load += gdt;
  // Keeps four fifths of the old value: from 0.02, a frame of 0.03 gives 0.016 + 0.006 = 0.022.
  // The first frame has no old value and is taken as it is.
  time_.smooth_delta_time = time_.frame_count == 1 ? gdt : time_.smooth_delta_time * 0.8f + gdt * 0.2f;

  for (auto& s : services_) s->frame_start(*this);
  // Starts run ahead of the fixed and per-frame passes, so a component's first update follows its
  // start. One enabled later in the frame waits for the next frame's pass.
  run_starts();

  fixed_accumulator_ += gdt;
  const double fdt = time_.fixed_delta_time;
  // With a step of 0.02, a 0.05 s frame runs two steps and carries 0.01. The 1e-9 keeps rounding
  // from delaying a step that is due. From a backlog of 3 s, 50 steps use 1 s, and 1 s of the
  // remaining 2 is kept below.
  for (int steps = 0; fdt > 0 && fixed_accumulator_ + 1e-9 >= fdt && steps < kMaxFixedStepsPerFrame; ++steps) {
    fixed_accumulator_ -= fdt;
    time_.fixed_time += fdt;
    float frame_delta = time_.delta_time;
    // Hooks and services read the fixed step as delta_time during this pass; the frame's own value
    // is put back afterwards for update.
    time_.delta_time = float(fdt);
    time_.in_fixed_step = true;
    run_list(kFixed, [](Component* c) { c->fixed_update(); }, "fixed_update");
    for (auto& s : services_) s->fixed_step(*this);
    time_.in_fixed_step = false;
    time_.delta_time = frame_delta;
  }

  // What the step budget left is carried, but never more than one frame's budget.
  fixed_accumulator_ = std::min(fixed_accumulator_, fdt * kMaxFixedStepsPerFrame);

  run_list(kUpdate, [](Component* c) { c->update(); }, "update");

  delayed_.run_due(time_.time, [this](DelayedCalls::Entry& e) {
    // The id is checked before e.target is read, as the target may be gone by the time the call is
    // due.
    if (!Liveness::alive(e.target_id) || e.target->destroy_pending_) return;
    Component* c = e.target;
    guarded(c, e.name.str().c_str(), [&] {
      if (e.op)
        e.op->call(*c, OpArg::none());
      else if (e.fn)
        e.fn();
    });
  });
  sequences_.run_due();

  run_list(kLate, [](Component* c) { c->late_update(); }, "late_update");
  for (auto& s : services_) s->after_update(*this);
  for (auto& s : services_) s->render(*this);

  sequences_.run_end_of_frame();
  // Follows the end-of-frame sequences, so destroys they ask for are still carried out in this
  // frame, before the scene manager's turn.
  flush_destroys();
  scenes_->end_of_frame();
  for (auto& s : services_) s->end_frame(*this);
}

void World::run_frames(int n) {
  // A quit request is seen between frames; the frame that made it runs to its end.
  for (int i = 0; i < n && !quit_; ++i) step();
}

void World::run_seconds(double seconds) {
  // Measured in unscaled time, so a time scale of 0 does not stall it. The small margin avoids an
  // extra frame when summed steps fall just short of the target.
  double end = time_.unscaled_time + seconds - 1e-9;
  while (time_.unscaled_time < end && !quit_) step();
}

// ---------------------------------------------------------------- services and errors

Service& World::add_service(std::unique_ptr<Service> s) {
  // Services are called in the order they were added. The returned reference stays valid when the
  // vector grows, because the service itself lives on the heap.
  services_.push_back(std::move(s));
  return *services_.back();
}

namespace {
// Sorts references into destroyed (set once, target gone) and unset. The flags add up over all the
// references that one field holds, so a single bad array element is enough.
class EmptyFields : public RefVisitor {
 public:
  bool destroyed = false, unset = false;
  void reference(bool was_set, bool alive) override {
    if (was_set && !alive) destroyed = true;
    if (!was_set) unset = true;
  }
};

// The field path of `subject` within `c` ("Medals[2]"), or "" when no field of c holds it.
std::string field_of(const Component& c, const void* subject) {
  std::string path;
  locate_field(c.type().fields, &c, subject, path);
  return path;
}

// The field that holds the failed reference or array: in the failing component first, else in
// any component of the scene (a controller that uses a record's reference), named with its owner.
std::string failed_field(World& world, const Component& c, const void* subject) {
  std::string path = field_of(c, subject);
  if (!path.empty()) return path;
  for (size_t r = 0; r < world.root_count() && path.empty(); ++r)
    world.root(r)->walk([&](GameObject& o) {
      if (!path.empty()) return false;
      for (auto& other : o.components()) {
        // The failing component was searched above, so it is passed over here.
        const std::string p = other.get() == &c ? std::string() : field_of(*other, subject);
        if (p.empty()) continue;
        path = o.path() + " (" + other->type().name + ") " + p;
        return false;
      }
      return true;
    });
  return path;
}

// Every reference of the component that reads as empty: destroyed ones first, else those never
// set. The fall-back when the failed reference is not a field (a copy, a local).
std::string empty_fields(const Component& c) {
  std::vector<std::string> destroyed, unset;
  for (const FieldInfo& f : c.type().fields) {
    EmptyFields v;
    f.codec->visit(f.in(static_cast<const void*>(&c)), v);
    if (v.destroyed)
      destroyed.push_back(f.name);
    else if (v.unset)
      unset.push_back(f.name);
  }
  // Unset fields are listed when no field holds a destroyed reference. At most six names are
  // given: eight fields yield six and then an ellipsis.
  auto& list = destroyed.empty() ? unset : destroyed;
  std::string fields;
  for (size_t i = 0; i < list.size() && i < 6; ++i) fields += (i ? ", " : "") + list[i];
  if (list.size() > 6) fields += ", ...";
  // Starts with a semicolon because report appends the text straight to the message; with nothing
  // to list it stays empty.
  if (!fields.empty()) fields = (destroyed.empty() ? "; unset references: " : "; destroyed references: ") + fields;
  return fields;
}
}  // namespace

void World::report(Component* c, const char* step, std::exception_ptr e) {
  std::string what;
  const void* subject = nullptr;
  try {
    // Rethrown to recover the exception's type. SceneError has its own handler, as it alone
    // supplies the subject by which the field is found.
    std::rethrow_exception(e);
  } catch (const SceneError& ex) {
    what = ex.what();
    subject = ex.subject();
  } catch (const std::exception& ex) {
    what = ex.what();
  } catch (...) {
    what = "unknown error";
  }
  // Counts every failure, including repeats that are not logged again below.
  ++errors_;
  const bool live = c && Liveness::alive(c->id());
  // A null component is allowed and is shown as a question mark.
  const std::string where = live ? c->object().path() + " (" + c->type().name + ")" : "?";
  // The same fault is logged once; the field is looked up only for a new one.
  std::string key = where + "|" + step + "|" + what + "|" + std::to_string(reinterpret_cast<std::uintptr_t>(subject));
  // The key joins place, step, message and subject address, so the same message about another
  // array or reference is logged as a new fault.
  if (!reported_.insert(std::move(key)).second) return;
  if (!live) {
    log::error("scene error in {} during {}: {}", where, step, what);
    return;
  }
  // With a known field the line names it; otherwise the component's empty references are listed as
  // a hint.
  const std::string field = subject ? failed_field(*this, *c, subject) : std::string();
  if (!field.empty())
    log::error("scene error in {} during {}: {}: {}", where, step, field, what);
  else
    log::error("scene error in {} during {}: {}{}", where, step, what, empty_fields(*c));
}

}  // namespace nr
