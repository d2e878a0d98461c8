// PhysicsWorld on Bullet: the records that tie colliders and bodies to Bullet objects, taking in
// the scene's changes, the step, trigger reports and queries. The rules are in physics_world.h.
//
// Sections:
//   1 records          ColliderRec (one per collider in the world), BodyRec (one Bullet object)
//   2 conversions      engine values to Bullet's and back, placements relative to a body
//   3 filters          which pairs Bullet may touch; surface materials
//   4 set-up           the Bullet world, physics.json, install
//   5 joining          colliders and bodies entering and leaving the world
//   6 shapes           Bullet shapes from collider settings and scale
//   7 taking in        the scene's changes (placements, parenting, shapes) before steps and queries
//   8 the step         forces, Bullet's step, placements written back
//   9 triggers         pairs touching after the step, reports
//  10 queries          rays, lines, sphere casts, overlap spheres
//  11 bodies           what Rigidbody reads and sets on its Bullet body
#include "engine/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/triangle_mesh.h"
#include "engine/scene/layer_table.h"

namespace nr {

// ================================================================ 1 records

namespace physics_detail {

struct BodyRec;

// A collider while it is in the physics world.
struct ColliderRec {
  Collider* collider = nullptr;
  const GameObject* object = nullptr;  // the collider's object, kept at hand for the filters
  bool trigger = false;                // as last taken in (every query and step takes in first)
  PhysicsWorld::Impl* world = nullptr;
  uint64_t serial = 0;                      // joining order: the order of reports and overlap results
  size_t index = 0;                         // its place in the world's list
  Rigidbody* attached = nullptr;            // the body it moves with, or null
  BodyRec* body = nullptr;                  // the Bullet object carrying its shape
  std::unique_ptr<BodyRec> own;             // that object, for a static collider or a trigger
  std::unique_ptr<btCollisionShape> shape;  // its own leaf shape; user pointer = this record
  // Mesh data baked with the scale (Bullet keeps pointers into these).
  std::vector<btScalar> mesh_vertices;
  std::vector<int> mesh_indices;
  std::unique_ptr<btTriangleIndexVertexArray> mesh_array;
  Vec3 built_scale{};  // the scale the shape was built with
  bool shape_dirty = true;
  bool needs_attach = true;
  // Placement last given to its own object.
  Vec3 placed_pos{};
  Quat placed_rot{};
  bool placed = false;
  // Within a rigid body: its placement relative to the body's object.
  Vec3 rel_pos{};
  Quat rel_rot{};
  float volume = 0;
  // The objects from its own up to the root when it was last attached, to notice parenting.
  static constexpr int kChain = 12;
  GameObject* chain[kChain] = {};
  int chain_len = 0;
  bool warned = false;
};

// One Bullet object: a static collider, a trigger volume, or a rigid body with all its solid
// colliders in one compound shape.
struct BodyRec {
  enum class Kind { fixed, trigger, rigid };
  Kind kind = Kind::fixed;
  ColliderRec* single = nullptr;              // fixed, trigger
  Rigidbody* rb = nullptr;                    // rigid
  std::vector<ColliderRec*> children;         // rigid: its solid colliders in joining order
  std::unique_ptr<btCollisionObject> object;  // a btRigidBody for rigid
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btEmptyShape> empty;
  bool in_world = false;
  bool rebuild = true;
  Vec3 com{};       // centre of mass in the body's own axes
  Vec3 last_pos{};  // the object's placement as last seen or written
  Quat last_rot{};
  bool swept = false;  // kinematic moved by move_position: Bullet gives it the move's velocity
  uint64_t serial = 0;

  btRigidBody* rigid() const { return kind == Kind::rigid ? static_cast<btRigidBody*>(object.get()) : nullptr; }
  bool dynamic() const { return kind == Kind::rigid && rb && !rb->is_kinematic(); }
};

}  // namespace physics_detail

using physics_detail::BodyRec;
using physics_detail::ColliderRec;

// ================================================================ 2 conversions

namespace {

btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
Vec3 nr_vec(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
Quat nr_quat(const btQuaternion& q) {
  return Quat{float(q.x()), float(q.y()), float(q.z()), float(q.w())}.normalized();
}
btTransform bt(Vec3 p, Quat q) { return btTransform(bt(q), bt(p)); }
Vec3 abs3(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
// A zero scale would make a shape without extent; the smallest scale keeps it a sliver.
Vec3 usable_scale(Vec3 s) {
  auto f = [](float x) { return std::max(std::fabs(x), 1e-4f); };
  return {f(s.x), f(s.y), f(s.z)};
}
bool finite_placement(Vec3 p, Quat q, Vec3 s) { return p.is_finite() && q.is_finite() && s.is_finite(); }

BodyRec* body_of(const btCollisionObject* o) { return o ? static_cast<BodyRec*>(o->getUserPointer()) : nullptr; }
ColliderRec* rec_of_shape(const btCollisionShape* s) {
  return s ? static_cast<ColliderRec*>(s->getUserPointer()) : nullptr;
}

// The collider a Bullet result names: a compound child by index, else the object's own collider.
ColliderRec* resolve(const btCollisionObject* o, int child) {
  BodyRec* b = body_of(o);
  if (!b) return nullptr;
  if (b->kind != BodyRec::Kind::rigid) return b->single;
  if (!b->compound) return nullptr;
  int n = b->compound->getNumChildShapes();
  if (child >= 0 && child < n) return rec_of_shape(b->compound->getChildShape(child));
  return n == 1 ? rec_of_shape(b->compound->getChildShape(0)) : nullptr;
}

// The collider behind a contact's wrapper: its leaf shape, or (a mesh triangle) its object's.
ColliderRec* rec_of(const btCollisionObjectWrapper* w) {
  if (!w) return nullptr;
  if (ColliderRec* r = rec_of_shape(w->getCollisionShape())) return r;
  BodyRec* b = body_of(w->getCollisionObject());
  return b ? b->single : nullptr;
}

int layer_of(const ColliderRec* r) { return r->object->layer(); }

// Where a collider's object lies relative to `body_object`, from local placements only, so that
// it stays exactly the same while the body moves. Positions include the body object's scale.
void relative_placement(GameObject& o, GameObject& body_object, Vec3& pos, Quat& rot, Vec3& scl) {
  Vec3 p{};
  Quat r{};
  Vec3 s{1, 1, 1};
  for (GameObject* cur = &o; cur && cur != &body_object; cur = cur->parent()) {
    const Transform& t = cur->transform();
    p = t.local_position() + t.local_rotation() * scale(t.local_scale(), p);
    r = t.local_rotation() * r;
    s = scale(t.local_scale(), s);
  }
  Vec3 bs = body_object.transform().lossy_scale();
  pos = scale(bs, p);
  rot = r;
  scl = scale(bs, s);
}

}  // namespace

// ================================================================ the implementation's state

struct PhysicsWorld::Impl {
  // Bullet's collision dispatcher, asking the world whether a pair may touch each step, so that
  // layer and ignore changes apply to pairs already touching.
  class Dispatcher : public btCollisionDispatcher {
   public:
    Dispatcher(btCollisionConfiguration* c, Impl* w) : btCollisionDispatcher(c), w_(w) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
      // Contact tests (trigger volumes, overlap spheres) filter with their own callbacks; some of
      // Bullet's pair algorithms ask here before they make a manifold, so a test must pass.
      if (w_->contact_testing) return true;
      return w_->solid_pair(a, b) && btCollisionDispatcher::needsCollision(a, b);
    }

   private:
    Impl* w_;
  };
  // The same question when the broadphase finds a new pair.
  struct PairFilter : btOverlapFilterCallback {
    Impl* w = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
      auto* oa = static_cast<btCollisionObject*>(a->m_clientObject);
      auto* ob = static_cast<btCollisionObject*>(b->m_clientObject);
      return w->solid_pair(oa, ob) || w->trigger_candidate(oa, ob);
    }
  };
  struct TriggerPair {
    ColliderRec* a;  // the trigger (of two triggers, the one that joined first)
    ColliderRec* b;
    uint64_t sa, sb;
    bool operator<(const TriggerPair& o) const { return sa != o.sa ? sa < o.sa : sb < o.sb; }
    bool operator==(const TriggerPair& o) const { return sa == o.sa && sb == o.sb; }
  };
  struct TriggerEvent {
    Ref<Collider> a, b;
    ColliderRec* ra;
    ColliderRec* rb;
    bool enter;
  };

  Impl(World& w, PhysicsWorld& s);
  ~Impl();

  // ---- 3 filters
  bool solid_pair(const btCollisionObject* a, const btCollisionObject* b) const;
  bool leaf_pair(const ColliderRec* a, const ColliderRec* b) const;
  bool ignored(const ColliderRec* a, const ColliderRec* b) const;
  bool ignored(Id a, Id b) const;
  bool trigger_pair_allowed(const ColliderRec* t, const ColliderRec* o) const;
  bool trigger_candidate(const btCollisionObject* a, const btCollisionObject* b) const;

  // ---- 5 joining
  void add_collider(Collider& c);
  void remove_collider(Collider& c);
  void add_rigidbody(Rigidbody& rb);
  void remove_rigidbody(Rigidbody& rb);
  void detach(ColliderRec& r);
  void attach(ColliderRec& r);
  Rigidbody* find_rigidbody(GameObject& o) const;
  bool chain_changed(const ColliderRec& r) const;
  void remember_chain(ColliderRec& r);
  void drop_pairs(ColliderRec* r);

  // ---- 6 shapes
  bool build_shape(ColliderRec& r, Vec3 scl);
  void build_single(ColliderRec& r, Vec3 p, Quat q, Vec3 s);
  void build_rigid(BodyRec& b);
  void apply_body_settings(BodyRec& b);
  void remove_object(BodyRec& b);
  void wake_around(const btCollisionObject* o);

  // ---- 7 taking in
  void take_in(bool in_step);
  void sync_single(ColliderRec& r);
  void sync_rigid(BodyRec& b, bool in_step);
  bool warn_placement(ColliderRec* r, GameObject& o);

  // ---- 8, 9
  void step(float dt);
  void apply_pending(BodyRec& b);
  void write_back();
  void find_trigger_pairs();
  void report(std::vector<TriggerEvent>& events);
  void call_object(GameObject& o, Collider& other, bool enter, const Ref<Collider>& a, const Ref<Collider>& b);

  // ---- 10 queries
  bool cast_ray(Vec3 origin, Vec3 dir, float max_distance, LayerMask mask, TriggerQuery triggers, RaycastHit* hit,
                std::vector<RaycastHit>* all);

  World& world;
  PhysicsWorld& self;
  PhysicsSettings settings;
  std::vector<std::string> problems;

  btDefaultCollisionConfiguration config;
  Dispatcher dispatcher{&config, this};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld bt_world{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;

  std::vector<std::unique_ptr<ColliderRec>> colliders;  // joining order
  std::vector<std::unique_ptr<BodyRec>> bodies;         // rigid bodies, joining order
  uint64_t next_serial = 1;
  uint64_t synced_epoch = 0;
  bool dirty = true;
  bool reattach_all = false;
  std::vector<std::pair<Id, Id>> ignored_pairs;
  std::vector<TriggerPair> pairs;      // touching now, sorted
  std::vector<TriggerPair> new_pairs;  // scratch of the step
  std::vector<TriggerEvent> events;    // scratch of the step
  std::vector<TriggerEvent> enters;    // scratch of the step
  std::vector<std::pair<ColliderRec*, ColliderRec*>> touch_scratch;
  bool contact_testing = false;  // inside a contact test of a trigger or an overlap sphere
  bool triggers_moved = false;   // a volume riding on a body moved after the step
  uint64_t steps = 0;
};

// ================================================================ 3 filters

namespace {

// Colliders of one compound body: Bullet asks per child pair; layers and ignores apply there.
bool child_pair(const btCollisionShape* s0, const btCollisionShape* s1) {
  ColliderRec* a = rec_of_shape(s0);
  ColliderRec* b = rec_of_shape(s1);
  if (!a || !b || a->world != b->world) return true;
  return a->world->leaf_pair(a, b);
}

// Two touching surfaces use the average of their friction and bounciness (the common engine's
// default rule), per collider even within one body.
bool combine_materials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                       const btCollisionObjectWrapper* w1, int, int) {
  ColliderRec* a = rec_of(w0);
  ColliderRec* b = rec_of(w1);
  float fa = a ? a->collider->friction() : 0.6f, fb = b ? b->collider->friction() : 0.6f;
  float ba = a ? a->collider->bounciness() : 0.0f, bb = b ? b->collider->bounciness() : 0.0f;
  cp.m_combinedFriction = btScalar((fa + fb) * 0.5f);
  cp.m_combinedRestitution = btScalar((ba + bb) * 0.5f);
  return true;
}

}  // namespace

bool PhysicsWorld::Impl::ignored(Id a, Id b) const {
  for (auto& [x, y] : ignored_pairs)
    if ((x == a && y == b) || (x == b && y == a)) return true;
  return false;
}

bool PhysicsWorld::Impl::ignored(const ColliderRec* a, const ColliderRec* b) const {
  return !ignored_pairs.empty() && ignored(a->collider->id(), b->collider->id());
}

bool PhysicsWorld::Impl::leaf_pair(const ColliderRec* a, const ColliderRec* b) const {
  return settings.layers_collide(layer_of(a), layer_of(b)) && !ignored(a, b);
}

bool PhysicsWorld::Impl::solid_pair(const btCollisionObject* oa, const btCollisionObject* ob) const {
  BodyRec* a = body_of(oa);
  BodyRec* b = body_of(ob);
  if (!a || !b || a == b) return false;
  if (a->kind == BodyRec::Kind::trigger || b->kind == BodyRec::Kind::trigger) return false;
  if (!a->dynamic() && !b->dynamic()) return false;
  // Some child of one must meet some child of the other; the exact pair is settled per child.
  auto members = [](const BodyRec* r, const ColliderRec* const*& begin, size_t& n) {
    if (r->kind == BodyRec::Kind::rigid) {
      begin = r->children.data();
      n = r->children.size();
    } else {
      begin = &r->single;
      n = 1;
    }
  };
  const ColliderRec* const* ca;
  const ColliderRec* const* cb;
  size_t na, nb;
  members(a, ca, na);
  members(b, cb, nb);
  for (size_t i = 0; i < na; ++i)
    for (size_t j = 0; j < nb; ++j)
      if (leaf_pair(ca[i], cb[j])) return true;
  return false;
}

bool PhysicsWorld::Impl::trigger_pair_allowed(const ColliderRec* t, const ColliderRec* o) const {
  if (t == o) return false;
  if (!t->attached && !o->attached) return false;
  if (t->attached && t->attached == o->attached) return false;
  return leaf_pair(t, o);
}

// A trigger volume and another object whose shapes are worth testing after each step: a static
// volume meets only what moves with a body; a volume on a body meets anything.
bool PhysicsWorld::Impl::trigger_candidate(const btCollisionObject* oa, const btCollisionObject* ob) const {
  BodyRec* a = body_of(oa);
  BodyRec* b = body_of(ob);
  if (!a || !b || a == b) return false;
  auto meets = [](const BodyRec* t, const BodyRec* o) {
    if (t->kind != BodyRec::Kind::trigger) return false;
    if (t->single->attached) return true;
    return o->kind == BodyRec::Kind::rigid || (o->single && o->single->attached);
  };
  return meets(a, b) || meets(b, a);
}

// ================================================================ 4 set-up

PhysicsWorld::Impl::Impl(World& w, PhysicsWorld& s) : world(w), self(s) {
  filter.w = this;
  // The step's scratch lists start with room for a level's trigger pairs.
  pairs.reserve(256);
  new_pairs.reserve(256);
  events.reserve(256);
  enters.reserve(256);
  touch_scratch.reserve(1024);
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
  bt_world.setForceUpdateAllAabbs(false);
  gCompoundChildShapePairCallback = &child_pair;
  gCompoundCompoundChildShapePairCallback = &child_pair;
  gContactAddedCallback = &combine_materials;
  problems = settings.load(w.data_dir() + "/physics.json", w.layers());
  for (auto& p : problems) log::error("{}", p);
  bt_world.setGravity(bt(settings.gravity));
}

PhysicsWorld::Impl::~Impl() {
  // Colliders and bodies normally leave before the world goes; whatever is left is let go here.
  for (auto& r : colliders) {
    if (r->own) remove_object(*r->own);
    r->collider->rec_ = nullptr;
    r->collider->physics_ = nullptr;
  }
  for (auto& b : bodies) {
    remove_object(*b);
    b->rb->rec_ = nullptr;
    b->rb->physics_ = nullptr;
  }
}

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(world, *this)) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::install(World& world) {
  if (PhysicsWorld* p = of(world)) return *p;
  return static_cast<PhysicsWorld&>(world.add_service(std::make_unique<PhysicsWorld>(world)));
}

PhysicsWorld* PhysicsWorld::of(const World& world) { return world.service<PhysicsWorld>(); }

std::vector<std::string> PhysicsWorld::check_settings(World& world) {
  PhysicsSettings s;
  return s.load(world.data_dir() + "/physics.json", world.layers());
}

Vec3 PhysicsWorld::gravity() const { return impl_->settings.gravity; }

void PhysicsWorld::set_gravity(Vec3 g) {
  if (!g.is_finite()) {
    log::warn("physics: gravity ignored: it must be finite numbers");
    return;
  }
  impl_->settings.gravity = g;
  impl_->bt_world.setGravity(bt(g));
  for (auto& b : impl_->bodies)
    if (b->in_world) impl_->apply_body_settings(*b);
}

bool PhysicsWorld::layers_collide(int a, int b) const { return impl_->settings.layers_collide(a, b); }

void PhysicsWorld::ignore_layer_collision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    log::warn("physics: ignore_layer_collision({}, {}) ignored: layers are 0..31", a, b);
    return;
  }
  impl_->settings.set_layers_collide(a, b, !ignore);
  impl_->dirty = true;
}

void PhysicsWorld::ignore_collision(Collider& a, Collider& b, bool ignore) {
  auto& v = impl_->ignored_pairs;
  bool has = impl_->ignored(a.id(), b.id());
  if (ignore && !has) v.emplace_back(a.id(), b.id());
  if (!ignore && has)
    v.erase(std::remove_if(v.begin(), v.end(),
                           [&](auto& p) {
                             return (p.first == a.id() && p.second == b.id()) ||
                                    (p.first == b.id() && p.second == a.id());
                           }),
            v.end());
  // Bodies at rest against each other notice the change at once.
  for (Collider* c : {&a, &b})
    if (c->rec_ && c->rec_->body && c->rec_->body->object) c->rec_->body->object->activate(true);
}

bool PhysicsWorld::is_ignoring(const Collider& a, const Collider& b) const { return impl_->ignored(a.id(), b.id()); }

size_t PhysicsWorld::collider_count() const { return impl_->colliders.size(); }
size_t PhysicsWorld::body_count() const { return impl_->bodies.size(); }
size_t PhysicsWorld::trigger_pair_count() const { return impl_->pairs.size(); }
uint64_t PhysicsWorld::steps() const { return impl_->steps; }

JsonValue PhysicsWorld::dump_state() const {
  JsonValue o = JsonValue::object();
  o.set("colliders", JsonValue(int64_t(collider_count())));
  o.set("bodies", JsonValue(int64_t(body_count())));
  o.set("trigger_pairs", JsonValue(int64_t(trigger_pair_count())));
  o.set("steps", JsonValue(int64_t(steps())));
  return o;
}

// ================================================================ 5 joining

void PhysicsWorld::Impl::add_collider(Collider& c) {
  if (c.rec_) return;
  // A mesh collider joins once it has a mesh (code sets it after adding the component; `--check`
  // reports scene data that never does).
  if (Collider::Shape s = c.shape(); s.kind == Collider::Shape::Kind::mesh && (!s.mesh || s.mesh->empty())) return;
  auto r = std::make_unique<ColliderRec>();
  r->collider = &c;
  r->object = &c.object();
  r->trigger = c.is_trigger();
  r->world = this;
  r->serial = next_serial++;
  c.rec_ = r.get();
  c.physics_ = &self;
  r->index = colliders.size();
  colliders.push_back(std::move(r));
  dirty = true;
}

void PhysicsWorld::Impl::remove_collider(Collider& c) {
  ColliderRec* r = c.rec_;
  if (!r) return;
  drop_pairs(r);
  detach(*r);
  if (c.destroy_pending() || !c.can_react()) {
    Id id = c.id();
    ignored_pairs.erase(std::remove_if(ignored_pairs.begin(), ignored_pairs.end(),
                                       [&](auto& p) { return p.first == id || p.second == id; }),
                        ignored_pairs.end());
  }
  c.rec_ = nullptr;
  c.physics_ = nullptr;
  // The last one takes its place: a scene's unload stays linear. Orders that matter (reports,
  // overlaps) go by the joining serial, not by this list.
  size_t i = r->index;
  if (i + 1 != colliders.size()) {
    colliders[i] = std::move(colliders.back());
    colliders[i]->index = i;
  }
  colliders.pop_back();
  dirty = true;
}

void PhysicsWorld::Impl::add_rigidbody(Rigidbody& rb) {
  if (rb.rec_) return;
  auto b = std::make_unique<BodyRec>();
  b->kind = BodyRec::Kind::rigid;
  b->rb = &rb;
  b->serial = next_serial++;
  rb.rec_ = b.get();
  rb.physics_ = &self;
  bodies.push_back(std::move(b));
  reattach_all = true;
  dirty = true;
}

void PhysicsWorld::Impl::remove_rigidbody(Rigidbody& rb) {
  BodyRec* b = rb.rec_;
  if (!b) return;
  for (ColliderRec* c : b->children) {
    c->body = nullptr;
    c->attached = nullptr;
    c->needs_attach = true;
  }
  b->children.clear();
  for (auto& c : colliders)
    if (c->attached == &rb) c->needs_attach = true;
  remove_object(*b);
  // It comes back at rest.
  rb.velocity_ = {};
  rb.angular_velocity_ = {};
  rb.has_pending_ = false;
  rb.rec_ = nullptr;
  rb.physics_ = nullptr;
  auto it = std::find_if(bodies.begin(), bodies.end(), [&](auto& p) { return p.get() == b; });
  if (it != bodies.end()) bodies.erase(it);
  dirty = true;
}

// Takes a collider's shape out of the Bullet object it is in.
void PhysicsWorld::Impl::detach(ColliderRec& r) {
  if (r.own) {
    remove_object(*r.own);
    r.own.reset();
  } else if (r.body && r.body->kind == BodyRec::Kind::rigid) {
    BodyRec& b = *r.body;
    if (b.compound && r.shape) b.compound->removeChildShape(r.shape.get());
    b.children.erase(std::remove(b.children.begin(), b.children.end(), &r), b.children.end());
    b.rebuild = true;
  }
  r.body = nullptr;
  r.placed = false;
}

Rigidbody* PhysicsWorld::Impl::find_rigidbody(GameObject& o) const {
  for (GameObject* cur = &o; cur; cur = cur->parent())
    for (auto& comp : cur->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->rec_ && rb->physics_ == &self) return rb;
  return nullptr;
}

bool PhysicsWorld::Impl::chain_changed(const ColliderRec& r) const {
  int n = 0;
  for (GameObject* cur = r.collider->object().parent(); cur; cur = cur->parent(), ++n) {
    if (n >= ColliderRec::kChain) return r.chain_len != ColliderRec::kChain;  // deeper parents are not followed
    if (n >= r.chain_len || r.chain[n] != cur) return true;
  }
  return n != r.chain_len;
}

void PhysicsWorld::Impl::remember_chain(ColliderRec& r) {
  int n = 0;
  for (GameObject* cur = r.collider->object().parent(); cur && n < ColliderRec::kChain; cur = cur->parent())
    r.chain[n++] = cur;
  r.chain_len = n;
}

// Puts a collider where it belongs now: in its rigid body, or in an object of its own.
void PhysicsWorld::Impl::attach(ColliderRec& r) {
  remember_chain(r);
  r.needs_attach = false;
  Rigidbody* rb = find_rigidbody(r.collider->object());
  bool trigger = r.collider->is_trigger();
  r.trigger = trigger;
  bool fits = r.body && r.attached == rb &&
              (trigger ? r.body->kind == BodyRec::Kind::trigger
                       : (rb ? r.body->kind == BodyRec::Kind::rigid && r.body->rb == rb
                             : r.body->kind == BodyRec::Kind::fixed));
  if (fits) return;
  if (r.attached != rb) drop_pairs(&r);  // a collider changing bodies starts its trigger pairs afresh
  detach(r);
  r.attached = rb;
  if (!trigger && rb) {
    BodyRec& b = *rb->rec_;
    auto pos = std::lower_bound(b.children.begin(), b.children.end(), &r,
                                [](ColliderRec* x, ColliderRec* y) { return x->serial < y->serial; });
    b.children.insert(pos, &r);
    b.rebuild = true;
    r.body = &b;
  } else {
    r.own = std::make_unique<BodyRec>();
    r.own->kind = trigger ? BodyRec::Kind::trigger : BodyRec::Kind::fixed;
    r.own->single = &r;
    r.own->serial = r.serial;
    r.body = r.own.get();
  }
  r.shape_dirty = true;
  r.placed = false;
}

void PhysicsWorld::Impl::drop_pairs(ColliderRec* r) {
  pairs.erase(std::remove_if(pairs.begin(), pairs.end(), [&](const TriggerPair& p) { return p.a == r || p.b == r; }),
              pairs.end());
  for (TriggerEvent& e : events)
    if (e.ra == r || e.rb == r) e.ra = e.rb = nullptr;  // its reports of this step are skipped
}

void PhysicsWorld::join(Collider& c) { impl_->add_collider(c); }
void PhysicsWorld::leave(Collider& c) { impl_->remove_collider(c); }
void PhysicsWorld::join(Rigidbody& rb) { impl_->add_rigidbody(rb); }
void PhysicsWorld::leave(Rigidbody& rb) { impl_->remove_rigidbody(rb); }

void PhysicsWorld::reshape(Collider& c) {
  if (ColliderRec* r = c.rec_) {
    r->shape_dirty = true;
    r->needs_attach = true;
    if (r->body && r->body->kind == BodyRec::Kind::rigid) r->body->rebuild = true;
    impl_->dirty = true;
  }
}

void PhysicsWorld::body_settings_changed(Rigidbody& rb, bool rebuild) {
  BodyRec* b = rb.rec_;
  if (!b) return;
  if (rebuild) {
    b->rebuild = true;
    impl_->dirty = true;
  } else if (b->in_world) {
    impl_->apply_body_settings(*b);
  }
}

// ================================================================ 6 shapes

bool PhysicsWorld::Impl::build_shape(ColliderRec& r, Vec3 scl) {
  Collider::Shape s = r.collider->shape();
  Vec3 sc = usable_scale(scl);
  // The callers have taken the old shape out of Bullet; a mesh shape goes before the arrays it
  // points into are refilled.
  r.shape.reset();
  r.mesh_array.reset();
  std::unique_ptr<btCollisionShape> shape;
  bool hull = s.kind == Collider::Shape::Kind::mesh && (s.convex || r.attached);
  switch (s.kind) {
    case Collider::Shape::Kind::box: {
      Vec3 h = scale(s.size, sc) * 0.5f;
      auto box = std::make_unique<btBoxShape>(bt(h));
      // The margin lies inside a box; thin boxes need a thinner one.
      box->setMargin(btScalar(std::min(0.04f, 0.2f * std::min({h.x, h.y, h.z}))));
      r.volume = 8 * h.x * h.y * h.z;
      shape = std::move(box);
      break;
    }
    case Collider::Shape::Kind::sphere: {
      float rad = s.radius * std::max({sc.x, sc.y, sc.z});
      shape = std::make_unique<btSphereShape>(btScalar(rad));
      r.volume = 4.18879f * rad * rad * rad;
      break;
    }
    case Collider::Shape::Kind::capsule: {
      int ax = std::clamp(s.axis, 0, 2);
      float along = ax == 0 ? sc.x : ax == 1 ? sc.y : sc.z;
      float across = ax == 0 ? std::max(sc.y, sc.z) : ax == 1 ? std::max(sc.x, sc.z) : std::max(sc.x, sc.y);
      float rad = s.radius * across;
      float cyl = std::max(0.0f, s.height * along - 2 * rad);
      if (ax == 0)
        shape = std::make_unique<btCapsuleShapeX>(btScalar(rad), btScalar(cyl));
      else if (ax == 1)
        shape = std::make_unique<btCapsuleShape>(btScalar(rad), btScalar(cyl));
      else
        shape = std::make_unique<btCapsuleShapeZ>(btScalar(rad), btScalar(cyl));
      r.volume = 3.14159265f * rad * rad * (cyl + 1.33333f * rad);
      break;
    }
    case Collider::Shape::Kind::mesh: {
      if (!s.mesh || s.mesh->empty()) return false;
      const auto& verts = s.mesh->vertices();
      const auto& idx = s.mesh->indices();
      if (hull) {
        auto h = std::make_unique<btConvexHullShape>();
        for (Vec3 v : verts) h->addPoint(bt(scale(v, sc)), false);
        h->recalcLocalAabb();
        h->optimizeConvexHull();
        h->setMargin(0.01f);
        btVector3 mn, mx;
        h->getAabb(btTransform::getIdentity(), mn, mx);
        btVector3 e = mx - mn;
        r.volume = float(e.x() * e.y() * e.z());
        shape = std::move(h);
      } else {
        r.mesh_vertices.resize(verts.size() * 3);
        for (size_t i = 0; i < verts.size(); ++i) {
          Vec3 v = scale(verts[i], sc);
          r.mesh_vertices[i * 3] = v.x;
          r.mesh_vertices[i * 3 + 1] = v.y;
          r.mesh_vertices[i * 3 + 2] = v.z;
        }
        r.mesh_indices.assign(idx.begin(), idx.end());
        auto array = std::make_unique<btTriangleIndexVertexArray>(int(r.mesh_indices.size() / 3), r.mesh_indices.data(),
                                                                  int(3 * sizeof(int)), int(verts.size()),
                                                                  r.mesh_vertices.data(), int(3 * sizeof(btScalar)));
        auto mesh = std::make_unique<btBvhTriangleMeshShape>(array.get(), true);
        r.mesh_array = std::move(array);
        shape = std::move(mesh);
        r.volume = 0;
      }
      break;
    }
  }
  shape->setUserPointer(&r);
  r.shape = std::move(shape);
  r.built_scale = scl;
  r.shape_dirty = false;
  return true;
}

void PhysicsWorld::Impl::remove_object(BodyRec& b) {
  if (!b.object || !b.in_world) return;
  wake_around(b.object.get());
  if (btRigidBody* rb = b.rigid())
    bt_world.removeRigidBody(rb);
  else
    bt_world.removeCollisionObject(b.object.get());
  b.in_world = false;
}

namespace {
struct WakeCallback : btBroadphaseAabbCallback {
  const btCollisionObject* self = nullptr;
  bool process(const btBroadphaseProxy* p) override {
    auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
    BodyRec* b = body_of(o);
    if (o != self && b && b->dynamic()) o->activate(true);
    return true;
  }
};
}  // namespace

// Bodies asleep on or against something that moves or goes away wake up.
void PhysicsWorld::Impl::wake_around(const btCollisionObject* o) {
  if (!o || !o->getBroadphaseHandle()) return;
  btVector3 mn, mx;
  o->getCollisionShape()->getAabb(o->getWorldTransform(), mn, mx);
  btVector3 pad(0.05f, 0.05f, 0.05f);
  WakeCallback cb;
  cb.self = o;
  broadphase.aabbTest(mn - pad, mx + pad, cb);
}

// A static collider or trigger in an object of its own, placed at its centre.
void PhysicsWorld::Impl::build_single(ColliderRec& r, Vec3 p, Quat q, Vec3 s) {
  BodyRec& b = *r.own;
  if (b.in_world) remove_object(b);
  if (!build_shape(r, s)) return;
  if (!b.object) b.object = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *b.object;
  o.setUserPointer(&b);
  o.setCollisionShape(r.shape.get());
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (b.kind == BodyRec::Kind::trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o.setCollisionFlags(flags);
  o.setActivationState(ISLAND_SLEEPING);
  o.setFriction(r.collider->friction());
  o.setWorldTransform(bt(p + q * scale(r.collider->center(), usable_scale(s)), q));
  bt_world.addCollisionObject(&o, 1, -1);
  b.in_world = true;
  r.placed_pos = p;
  r.placed_rot = q;
  r.placed = true;
  wake_around(&o);
}

void PhysicsWorld::Impl::apply_body_settings(BodyRec& b) {
  btRigidBody* body = b.rigid();
  Rigidbody& rb = *b.rb;
  if (!body) return;
  const float dt = world.time().fixed_delta_time > 0 ? world.time().fixed_delta_time : 0.02f;
  // The common engine's drag slows by 1 / (1 + drag x step) each step; Bullet's damping d slows by
  // (1 - d) ^ step. The same per-step factor gives the same motion.
  auto damping = [dt](float drag) {
    double per_step = 1.0 / (1.0 + double(dt) * drag);
    return btScalar(std::clamp(1.0 - std::pow(per_step, 1.0 / dt), 0.0, 1.0));
  };
  body->setDamping(damping(rb.drag()), damping(rb.angular_drag()));
  uint32_t c = rb.constraints();
  body->setLinearFactor(btVector3(c & RigidbodyConstraints::freeze_position_x ? 0 : 1,
                                  c & RigidbodyConstraints::freeze_position_y ? 0 : 1,
                                  c & RigidbodyConstraints::freeze_position_z ? 0 : 1));
  body->setAngularFactor(btVector3(c & RigidbodyConstraints::freeze_rotation_x ? 0 : 1,
                                   c & RigidbodyConstraints::freeze_rotation_y ? 0 : 1,
                                   c & RigidbodyConstraints::freeze_rotation_z ? 0 : 1));
  if (rb.is_kinematic()) {
    body->setMassProps(0, btVector3(0, 0, 0));
    // Bullet marks a massless body static; a kinematic one must stay among the moving ones.
    body->setCollisionFlags((body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                            btCollisionObject::CF_KINEMATIC_OBJECT);
  } else {
    btVector3 inertia(0, 0, 0);
    if (b.compound && b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(rb.mass(), inertia);
    if (!(inertia.length2() > 0) || !std::isfinite(float(inertia.length2())))
      inertia = btVector3(1, 1, 1) * btScalar(0.4f * rb.mass() * 0.25f);
    body->setMassProps(rb.mass(), inertia);
  }
  body->setGravity(rb.use_gravity() && !rb.is_kinematic() ? bt(settings.gravity) : btVector3(0, 0, 0));
  body->setFlags(rb.use_gravity() ? 0 : BT_DISABLE_WORLD_GRAVITY);
  body->updateInertiaTensor();
  body->activate(true);
}

// A rigid body with all its solid colliders, rebuilt whenever they change.
void PhysicsWorld::Impl::build_rigid(BodyRec& b) {
  Rigidbody& rb = *b.rb;
  GameObject& o = rb.object();
  Vec3 p = o.transform().position();
  Quat q = o.transform().rotation();
  btVector3 v(0, 0, 0), w(0, 0, 0);
  if (b.in_world) {
    v = b.rigid()->getLinearVelocity();
    w = b.rigid()->getAngularVelocity();
    remove_object(b);
  } else {
    v = bt(rb.velocity_);
    w = bt(rb.angular_velocity_);
  }
  // Children: shapes at their places relative to the body's object.
  float volume = 0;
  Vec3 centroid{};
  for (ColliderRec* c : b.children) {
    Vec3 rp, rs;
    Quat rr;
    relative_placement(c->collider->object(), o, rp, rr, rs);
    Vec3 s = abs3(rs);
    if (c->shape_dirty || !c->shape || !(s == c->built_scale)) {
      if (b.compound && c->shape) b.compound->removeChildShape(c->shape.get());
      build_shape(*c, s);
    }
    c->rel_rot = rr;
    c->rel_pos = rp + rr * scale(c->collider->center(), usable_scale(s));
    float vol = std::max(c->volume, 1e-6f);
    volume += vol;
    centroid += c->rel_pos * vol;
  }
  b.com = rb.center_of_mass_set_ ? rb.center_of_mass_ : (volume > 0 ? centroid / volume : Vec3{});
  auto compound = std::make_unique<btCompoundShape>(true, int(b.children.size()));
  for (ColliderRec* c : b.children)
    if (c->shape) compound->addChildShape(bt(c->rel_pos - b.com, c->rel_rot), c->shape.get());
  btCollisionShape* shape = compound.get();
  if (compound->getNumChildShapes() == 0) {
    if (!b.empty) b.empty = std::make_unique<btEmptyShape>();
    shape = b.empty.get();
  }
  if (!b.object) {
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), nullptr, shape);
    b.object = std::make_unique<btRigidBody>(info);
  }
  btRigidBody* body = b.rigid();
  body->setCollisionShape(shape);
  b.compound = std::move(compound);
  body->setUserPointer(&b);
  int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (rb.is_kinematic()) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body->setCollisionFlags(flags);
  body->forceActivationState(rb.is_kinematic() ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  body->setSleepingThresholds(0.1f, 0.1f);
  body->setFriction(b.children.empty() ? 0.6f : b.children.front()->collider->friction());
  btTransform t = bt(p + q * b.com, q);
  body->setWorldTransform(t);
  body->setInterpolationWorldTransform(t);
  apply_body_settings(b);
  body->forceActivationState(rb.is_kinematic() ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  if (rb.is_kinematic()) {
    v = w = btVector3(0, 0, 0);
  }
  body->setLinearVelocity(v * body->getLinearFactor());
  body->setAngularVelocity(w * body->getAngularFactor());
  body->setInterpolationLinearVelocity(body->getLinearVelocity());
  body->setInterpolationAngularVelocity(body->getAngularVelocity());
  // Fast small bodies (grenades, shells) must not pass through walls between steps.
  btVector3 mn, mx;
  shape->getAabb(btTransform::getIdentity(), mn, mx);
  btVector3 e = (mx - mn) * 0.5f;
  float smallest = float(std::min({e.x(), e.y(), e.z()}));
  if (smallest > 0 && std::isfinite(smallest)) {
    body->setCcdMotionThreshold(btScalar(smallest));
    body->setCcdSweptSphereRadius(btScalar(smallest * 0.8f));
  }
  bt_world.addRigidBody(body, 1, -1);
  b.in_world = true;
  b.rebuild = false;
  b.last_pos = p;
  b.last_rot = q;
  b.swept = false;
  for (ColliderRec* c : b.children) {
    c->body = &b;
    c->placed = true;
  }
}

// ================================================================ 7 taking in

bool PhysicsWorld::Impl::warn_placement(ColliderRec* r, GameObject& o) {
  if (r && r->warned) return false;
  if (r) r->warned = true;
  log::warn("{}: its placement or scale is not a finite number; physics keeps its last placement", o.path());
  return false;
}

void PhysicsWorld::Impl::take_in(bool in_step) {
  if (!dirty && Transform::epoch() == synced_epoch) return;
  for (auto& r : colliders)
    if (reattach_all || r->needs_attach || !r->body || chain_changed(*r)) attach(*r);
  reattach_all = false;
  for (auto& b : bodies) sync_rigid(*b, in_step);
  for (auto& r : colliders)
    if (r->own) sync_single(*r);
  synced_epoch = Transform::epoch();
  dirty = false;
}

void PhysicsWorld::Impl::sync_single(ColliderRec& r) {
  GameObject& o = r.collider->object();
  const Transform& t = o.transform();
  Vec3 p = t.position();
  Quat q = t.rotation();
  Vec3 s = abs3(t.lossy_scale());
  if (!finite_placement(p, q, s)) {
    warn_placement(&r, o);
    return;
  }
  BodyRec& b = *r.own;
  if (r.shape_dirty || !b.in_world || !(s == r.built_scale)) {
    build_single(r, p, q, s);
    return;
  }
  if (r.placed && p == r.placed_pos && q == r.placed_rot) return;
  bool fixed = b.kind == BodyRec::Kind::fixed;
  if (fixed) wake_around(b.object.get());
  b.object->setWorldTransform(bt(p + q * scale(r.collider->center(), usable_scale(s)), q));
  bt_world.updateSingleAabb(b.object.get());
  if (fixed) wake_around(b.object.get());
  r.placed_pos = p;
  r.placed_rot = q;
  r.placed = true;
}

void PhysicsWorld::Impl::sync_rigid(BodyRec& b, bool in_step) {
  GameObject& o = b.rb->object();
  Vec3 p = o.transform().position();
  Quat q = o.transform().rotation();
  if (!finite_placement(p, q, o.transform().lossy_scale())) {
    warn_placement(b.children.empty() ? nullptr : b.children.front(), o);
    return;
  }
  if (!b.rebuild) {
    // A child collider moved, scaled or changed shape relative to the body.
    for (ColliderRec* c : b.children) {
      Vec3 rp, rs;
      Quat rr;
      relative_placement(c->collider->object(), o, rp, rr, rs);
      Vec3 s = abs3(rs);
      rp = rp + rr * scale(c->collider->center(), usable_scale(s));
      if (c->shape_dirty || !(s == c->built_scale) || !(rp == c->rel_pos) || !(rr == c->rel_rot)) {
        b.rebuild = true;
        break;
      }
    }
  }
  if (b.rebuild) {
    build_rigid(b);
    return;
  }
  btRigidBody* body = b.rigid();
  if (!(p == b.last_pos) || !(q == b.last_rot)) {
    btTransform t = bt(p + q * b.com, q);
    body->setWorldTransform(t);
    // A teleport leaves no velocity behind. A kinematic body moved by move_position keeps the
    // placement of the last step as its start, so the step gives it the move's velocity and it
    // carries what it pushes.
    if (!(b.swept && b.rb->is_kinematic())) body->setInterpolationWorldTransform(t);
    bt_world.updateSingleAabb(body);
    body->activate(true);
    wake_around(body);
    b.last_pos = p;
    b.last_rot = q;
  }
  if (in_step) b.swept = false;
}

void PhysicsWorld::sync_transforms() { impl_->take_in(false); }

// ================================================================ 8 the step

void PhysicsWorld::fixed_step(World& w) {
  float dt = w.time().fixed_delta_time;
  if (!(dt > 0)) return;
  impl_->step(dt);
}

void PhysicsWorld::Impl::apply_pending(BodyRec& b) {
  Rigidbody& rb = *b.rb;
  if (!rb.has_pending_) return;
  btRigidBody* body = b.rigid();
  if (body && b.in_world && !rb.is_kinematic()) {
    body->applyCentralImpulse(bt(rb.impulse_));
    body->setLinearVelocity(body->getLinearVelocity() + bt(rb.velocity_change_) * body->getLinearFactor());
    body->applyTorqueImpulse(bt(rb.angular_impulse_));
    body->setAngularVelocity(body->getAngularVelocity() + bt(rb.angular_velocity_change_) * body->getAngularFactor());
    body->activate(true);
  }
  rb.impulse_ = rb.velocity_change_ = rb.angular_impulse_ = rb.angular_velocity_change_ = {};
  rb.has_pending_ = false;
}

void PhysicsWorld::Impl::write_back() {
  for (auto& bp : bodies) {
    BodyRec& b = *bp;
    btRigidBody* body = b.rigid();
    if (!body || !b.in_world || !b.dynamic()) continue;
    // The common engine's cap on spin.
    float max_w = b.rb->max_angular_velocity();
    btVector3 w = body->getAngularVelocity();
    if (float(w.length()) > max_w) body->setAngularVelocity(w * btScalar(max_w / float(w.length())));
    if (!body->isActive()) continue;
    const btTransform& t = body->getWorldTransform();
    Quat q = nr_quat(t.getRotation());
    Vec3 p = nr_vec(t.getOrigin()) - q * b.com;
    if (!finite_placement(p, q, Vec3::one())) continue;
    Transform& tr = b.rb->object().transform();
    tr.set_position_and_rotation(p, q);
    // What the transform reads back is what later changes are told apart from.
    b.last_pos = tr.position();
    b.last_rot = tr.rotation();
  }
  // Trigger volumes riding on bodies follow them.
  for (auto& r : colliders)
    if (r->own && r->attached && r->own->kind == BodyRec::Kind::trigger) {
      const bool was = r->placed;
      const Vec3 p = r->placed_pos;
      const Quat q = r->placed_rot;
      sync_single(*r);
      if (!was || !(p == r->placed_pos) || !(q == r->placed_rot)) triggers_moved = true;
    }
}

void PhysicsWorld::Impl::step(float dt) {
  take_in(true);
  for (auto& b : bodies) apply_pending(*b);
  bt_world.stepSimulation(btScalar(dt), 0, btScalar(dt));
  ++steps;
  write_back();
  synced_epoch = Transform::epoch();
  find_trigger_pairs();
}

// ================================================================ 9 triggers

namespace {

// The touching colliders of one pair of Bullet objects. Compound bodies hand their child shapes
// in as they test them, so each point names the two leaf colliders that touch.
struct TouchingLeaves : btManifoldResult {
  std::vector<std::pair<ColliderRec*, ColliderRec*>>* found = nullptr;
  TouchingLeaves(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b) : btManifoldResult(a, b) {}
  void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
    if (depth > 0) return;
    ColliderRec* a = rec_of(m_body0Wrap);
    ColliderRec* b = rec_of(m_body1Wrap);
    if (!a || !b) return;
    if (!found->empty() && found->back() == std::pair{a, b}) return;
    found->emplace_back(a, b);
  }
};

}  // namespace

// The broadphase keeps the pairs of trigger volumes and objects whose bounds overlap, each with
// its collision algorithm from the first test on; after the step each such pair's shapes are
// tested where they now are.
void PhysicsWorld::Impl::find_trigger_pairs() {
  new_pairs.clear();
  // Volumes that followed their bodies after the step are seen where they are now.
  if (triggers_moved) broadphase.calculateOverlappingPairs(&dispatcher);
  triggers_moved = false;
  auto& touching = touch_scratch;
  touching.clear();
  btBroadphasePairArray& all = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
  contact_testing = true;
  for (int i = 0; i < all.size(); ++i) {
    btBroadphasePair& pair = all[i];
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!trigger_candidate(o0, o1)) continue;
    btCollisionObjectWrapper w0(nullptr, o0->getCollisionShape(), o0, o0->getWorldTransform(), -1, -1);
    btCollisionObjectWrapper w1(nullptr, o1->getCollisionShape(), o1, o1->getWorldTransform(), -1, -1);
    if (!pair.m_algorithm) pair.m_algorithm = dispatcher.findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    if (!pair.m_algorithm) continue;
    TouchingLeaves result(&w0, &w1);
    result.found = &touching;
    pair.m_algorithm->processCollision(&w0, &w1, bt_world.getDispatchInfo(), &result);
  }
  contact_testing = false;
  for (auto [a, b] : touching)
    for (int side = 0; side < 2; ++side) {
      ColliderRec* t = side ? b : a;
      ColliderRec* o = side ? a : b;
      if (!t->own || t->own->kind != BodyRec::Kind::trigger || !t->own->in_world) continue;
      if (!trigger_pair_allowed(t, o)) continue;
      bool both = o->collider->is_trigger();
      if (both && o->serial < t->serial)
        new_pairs.push_back({o, t, o->serial, t->serial});
      else
        new_pairs.push_back({t, o, t->serial, o->serial});
    }
  std::sort(new_pairs.begin(), new_pairs.end());
  new_pairs.erase(std::unique(new_pairs.begin(), new_pairs.end()), new_pairs.end());
  events.clear();
  // Leaves first, then enters, each in joining order.
  {
    size_t i = 0, j = 0;
    enters.clear();
    while (i < pairs.size() || j < new_pairs.size()) {
      if (j >= new_pairs.size() || (i < pairs.size() && pairs[i] < new_pairs[j])) {
        events.push_back({pairs[i].a->collider, pairs[i].b->collider, pairs[i].a, pairs[i].b, false});
        ++i;
      } else if (i >= pairs.size() || new_pairs[j] < pairs[i]) {
        enters.push_back({new_pairs[j].a->collider, new_pairs[j].b->collider, new_pairs[j].a, new_pairs[j].b, true});
        ++j;
      } else {
        ++i;
        ++j;
      }
    }
    events.insert(events.end(), enters.begin(), enters.end());
  }
  pairs.swap(new_pairs);
  if (!events.empty()) report(events);
}

void PhysicsWorld::Impl::call_object(GameObject& o, Collider& other, bool enter, const Ref<Collider>& a,
                                     const Ref<Collider>& b) {
  for (size_t i = 0; i < o.components().size(); ++i) {
    if (!a || !b || !a->in_world() || !b->in_world()) return;
    if (!o.active_in_hierarchy()) return;
    Component* c = o.components()[i].get();
    if (!c->can_react()) continue;
    world.guarded(c, enter ? "on_trigger_enter" : "on_trigger_exit", [&] {
      if (enter)
        c->on_trigger_enter(other);
      else
        c->on_trigger_exit(other);
    });
  }
}

void PhysicsWorld::Impl::report(std::vector<TriggerEvent>& evs) {
  // Calls into components may deactivate, destroy or move anything; each report checks that both
  // colliders are still in the world before every call. The list is indexed, not iterated,
  // since leaving colliders clear their entries.
  for (size_t i = 0; i < evs.size(); ++i) {
    TriggerEvent e = evs[i];
    if (!e.ra || !e.rb) continue;
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b || !a->in_world() || !b->in_world()) continue;
    GameObject* targets[4] = {&a->object(), &b->object(), nullptr, nullptr};
    Collider* others[4] = {b, a, b, a};
    if (Rigidbody* ra = e.ra->attached; ra && &ra->object() != targets[0] && &ra->object() != targets[1])
      targets[2] = &ra->object();
    if (Rigidbody* rb = e.rb->attached;
        rb && &rb->object() != targets[0] && &rb->object() != targets[1] && &rb->object() != targets[2])
      targets[3] = &rb->object();
    Ref<GameObject> keep[4];
    for (int k = 0; k < 4; ++k) keep[k] = targets[k];
    for (int k = 0; k < 4; ++k) {
      GameObject* o = keep[k].get();
      if (!targets[k] || !o) continue;
      if (!e.a || !e.b) break;
      call_object(*o, *others[k], e.enter, e.a, e.b);
    }
  }
  evs.clear();
}

// ================================================================ 10 queries

namespace {

bool passes(const ColliderRec* r, LayerMask mask, TriggerQuery triggers) {
  if (!r) return false;
  if (triggers == TriggerQuery::ignore && r->trigger) return false;
  return mask == LayerMask::everything() || mask.contains(layer_of(r));
}

// A first pass on a whole Bullet object: some collider of it may pass.
bool object_may_pass(const btBroadphaseProxy* p, LayerMask mask, TriggerQuery triggers) {
  BodyRec* b = body_of(static_cast<const btCollisionObject*>(p->m_clientObject));
  if (!b) return false;
  if (mask == LayerMask::everything() && triggers == TriggerQuery::include) return true;
  if (b->kind != BodyRec::Kind::rigid) return passes(b->single, mask, triggers);
  for (ColliderRec* c : b->children)
    if (passes(c, mask, triggers)) return true;
  return false;
}

struct Hit {
  ColliderRec* rec;
  float fraction;
  btVector3 normal;
  btVector3 point;
  int triangle;
};

struct RayHits : btCollisionWorld::RayResultCallback {
  LayerMask mask;
  TriggerQuery triggers;
  bool all = false;
  Hit best{};
  std::vector<Hit>* hits = nullptr;

  bool needsCollision(btBroadphaseProxy* p) const override { return object_may_pass(p, mask, triggers); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
    BodyRec* b = body_of(r.m_collisionObject);
    int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRec* rec = resolve(r.m_collisionObject, b && b->kind == BodyRec::Kind::rigid ? index : -1);
    if (!passes(rec, mask, triggers)) return m_closestHitFraction;
    btVector3 n =
        normal_in_world ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    int tri = b && b->kind != BodyRec::Kind::rigid ? index : -1;
    Hit h{rec, float(r.m_hitFraction), n, btVector3(0, 0, 0), tri};
    if (all) {
      for (Hit& x : *hits)
        if (x.rec == rec) {
          if (h.fraction < x.fraction) x = h;
          return m_closestHitFraction;
        }
      hits->push_back(h);
      return m_closestHitFraction;
    }
    best = h;
    m_collisionObject = r.m_collisionObject;
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }
};

void fill(RaycastHit& out, const Hit& h, Vec3 point, Vec3 normal, float distance) {
  out.point = point;
  out.normal = normal.normalized();
  out.distance = distance;
  out.triangle_index = h.triangle;
  out.collider = h.rec->collider;
  out.rigidbody = h.rec->attached;
  out.object = &h.rec->collider->object();
}

// A query that cannot meet anything: a negative reach quietly, values that are not numbers with
// a warning (a few, not one per frame).
bool bad_query(Vec3 a, Vec3 b, float x) {
  if (a.is_finite() && b.is_finite() && !std::isnan(x)) return !(x >= 0);
  static int warned = 0;
  if (warned++ < 8) log::warn("physics: a query with values that are not finite numbers meets nothing");
  return true;
}

}  // namespace

bool PhysicsWorld::Impl::cast_ray(Vec3 origin, Vec3 dir, float max_distance, LayerMask mask, TriggerQuery triggers,
                                  RaycastHit* hit, std::vector<RaycastHit>* all) {
  if (all) all->clear();
  if (bad_query(origin, dir, max_distance)) return false;
  float len = dir.length();
  if (!(len > 1e-12f) || !std::isfinite(len)) return false;
  Vec3 d = dir / len;
  float dist = std::min(max_distance, kMaxRayDistance);
  if (!(dist > 0)) return false;
  take_in(false);
  btVector3 from = bt(origin), to = bt(origin + d * dist);
  RayHits cb;
  cb.mask = mask;
  cb.triggers = triggers;
  cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  thread_local std::vector<Hit> hits;
  hits.clear();
  if (all) {
    cb.all = true;
    cb.hits = &hits;
  }
  bt_world.rayTest(from, to, cb);
  if (all) {
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
      return a.fraction != b.fraction ? a.fraction < b.fraction : a.rec->serial < b.rec->serial;
    });
    for (const Hit& h : hits) {
      all->emplace_back();
      fill(all->back(), h, origin + d * (dist * h.fraction), nr_vec(h.normal), dist * h.fraction);
    }
    return !hits.empty();
  }
  if (!cb.best.rec) return false;
  if (hit) fill(*hit, cb.best, origin + d * (dist * cb.best.fraction), nr_vec(cb.best.normal), dist * cb.best.fraction);
  return true;
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, RaycastHit* hit, float max_distance, LayerMask mask,
                           TriggerQuery triggers) {
  return impl_->cast_ray(origin, direction, max_distance, mask, triggers, hit, nullptr);
}

size_t PhysicsWorld::raycast_all(Vec3 origin, Vec3 direction, std::vector<RaycastHit>& out, float max_distance,
                                 LayerMask mask, TriggerQuery triggers) {
  impl_->cast_ray(origin, direction, max_distance, mask, triggers, nullptr, &out);
  return out.size();
}

std::vector<RaycastHit> PhysicsWorld::raycast_all(Vec3 origin, Vec3 direction, float max_distance, LayerMask mask,
                                                  TriggerQuery triggers) {
  std::vector<RaycastHit> out;
  raycast_all(origin, direction, out, max_distance, mask, triggers);
  return out;
}

bool PhysicsWorld::linecast(Vec3 start, Vec3 end, RaycastHit* hit, LayerMask mask, TriggerQuery triggers) {
  Vec3 d = end - start;
  return impl_->cast_ray(start, d, d.length(), mask, triggers, hit, nullptr);
}

namespace {

struct SweepHits : btCollisionWorld::ConvexResultCallback {
  LayerMask mask;
  TriggerQuery triggers;
  const Rigidbody* ignore = nullptr;
  Hit best{};

  bool needsCollision(btBroadphaseProxy* p) const override {
    if (ignore) {
      BodyRec* b = body_of(static_cast<const btCollisionObject*>(p->m_clientObject));
      if (b && b->kind == BodyRec::Kind::rigid && b->rb == ignore) return false;
    }
    return object_may_pass(p, mask, triggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normal_in_world) override {
    BodyRec* b = body_of(r.m_hitCollisionObject);
    int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRec* rec = resolve(r.m_hitCollisionObject, b && b->kind == BodyRec::Kind::rigid ? index : -1);
    if (!passes(rec, mask, triggers)) return m_closestHitFraction;
    // What the sphere overlaps where it starts is not met (as in the common engine).
    if (r.m_hitFraction <= btScalar(0)) return m_closestHitFraction;
    btVector3 n = normal_in_world ? r.m_hitNormalLocal
                                  : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    best = Hit{rec, float(r.m_hitFraction), n, r.m_hitPointLocal, b && b->kind != BodyRec::Kind::rigid ? index : -1};
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }
};

struct OverlapHits : btCollisionWorld::ContactResultCallback {
  LayerMask mask;
  TriggerQuery triggers;
  const btCollisionObject* self = nullptr;
  std::vector<ColliderRec*>* found = nullptr;

  bool needsCollision(btBroadphaseProxy* p) const override { return object_may_pass(p, mask, triggers); }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    if (cp.getDistance() > 0) return 0;
    const btCollisionObjectWrapper* other = w0->getCollisionObject() == self ? w1 : w0;
    ColliderRec* r = rec_of(other);
    if (passes(r, mask, triggers) && std::find(found->begin(), found->end(), r) == found->end()) found->push_back(r);
    return 0;
  }
};

}  // namespace

bool PhysicsWorld::sphere_cast(Vec3 origin, float radius, Vec3 direction, RaycastHit* hit, float max_distance,
                               LayerMask mask, TriggerQuery triggers, const Rigidbody* ignore) {
  if (bad_query(origin, direction, max_distance) || !(radius >= 0) || !std::isfinite(radius)) return false;
  if (radius < 1e-4f) return raycast(origin, direction, hit, max_distance, mask, triggers);
  float len = direction.length();
  if (!(len > 1e-12f)) return false;
  Vec3 d = direction / len;
  float dist = std::min(max_distance, kMaxRayDistance);
  if (!(dist > 0)) return false;
  impl_->take_in(false);
  btSphereShape sphere{btScalar(radius)};
  SweepHits cb;
  cb.mask = mask;
  cb.triggers = triggers;
  cb.ignore = ignore;
  impl_->bt_world.convexSweepTest(&sphere, bt(origin, Quat{}), bt(origin + d * dist, Quat{}), cb);
  if (!cb.best.rec) return false;
  if (hit) fill(*hit, cb.best, nr_vec(cb.best.point), nr_vec(cb.best.normal), dist * cb.best.fraction);
  return true;
}

size_t PhysicsWorld::overlap_sphere(Vec3 center, float radius, std::vector<Ref<Collider>>& out, LayerMask mask,
                                    TriggerQuery triggers) {
  out.clear();
  if (bad_query(center, center, radius) || !std::isfinite(radius)) return 0;
  impl_->take_in(false);
  btSphereShape sphere(btScalar(std::max(radius, 1e-4f)));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(bt(center, Quat{}));
  thread_local std::vector<ColliderRec*> found;
  found.clear();
  OverlapHits cb;
  cb.mask = mask;
  cb.triggers = triggers;
  cb.self = &probe;
  cb.found = &found;
  impl_->contact_testing = true;
  impl_->bt_world.contactTest(&probe, cb);
  impl_->contact_testing = false;
  std::sort(found.begin(), found.end(), [](ColliderRec* a, ColliderRec* b) { return a->serial < b->serial; });
  for (ColliderRec* r : found) out.emplace_back(r->collider);
  return out.size();
}

std::vector<Ref<Collider>> PhysicsWorld::overlap_sphere(Vec3 center, float radius, LayerMask mask,
                                                        TriggerQuery triggers) {
  std::vector<Ref<Collider>> out;
  overlap_sphere(center, radius, out, mask, triggers);
  return out;
}

// ================================================================ 11 bodies

namespace {
btRigidBody* live_body(BodyRec* b) { return b && b->in_world ? b->rigid() : nullptr; }
}  // namespace

Vec3 PhysicsWorld::body_velocity(const Rigidbody& rb, bool angular) const {
  if (btRigidBody* b = live_body(rb.rec_)) return nr_vec(angular ? b->getAngularVelocity() : b->getLinearVelocity());
  return angular ? rb.angular_velocity_ : rb.velocity_;
}

void PhysicsWorld::set_body_velocity(Rigidbody& rb, Vec3 v, bool angular) {
  if (btRigidBody* b = live_body(rb.rec_)) {
    if (rb.is_kinematic()) return;
    if (angular)
      b->setAngularVelocity(bt(v) * b->getAngularFactor());
    else
      b->setLinearVelocity(bt(v) * b->getLinearFactor());
    b->activate(true);
    return;
  }
  (angular ? rb.angular_velocity_ : rb.velocity_) = v;
}

Vec3 PhysicsWorld::body_center_of_mass(const Rigidbody& rb) {
  impl_->take_in(false);
  if (BodyRec* b = rb.rec_; b && !b->rebuild) return b->com;
  return rb.center_of_mass_set_ ? rb.center_of_mass_ : Vec3{};
}

bool PhysicsWorld::body_sleeping(const Rigidbody& rb) const {
  btRigidBody* b = live_body(rb.rec_);
  return b && !b->isActive();
}

void PhysicsWorld::wake_body(Rigidbody& rb) {
  if (btRigidBody* b = live_body(rb.rec_)) b->activate(true);
}

void PhysicsWorld::sweep_body(Rigidbody& rb) {
  if (BodyRec* b = rb.rec_) b->swept = true;
}

}  // namespace nr
