// PhysicsWorld: the engine's physics, on Bullet. The service owns the simulation; colliders and
// rigid bodies join it while they are enabled on active objects, and leave it when they stop
// being so. Game code sees only these types; no Bullet header reaches it.
//
// Rules:
// - Set-up. A program adds the service once at start-up (PhysicsWorld::install) before it loads
//   scenes; a collider or body enabled in a world without it logs one error and stays out.
//   data/physics.json gives gravity and the layer pairs that ignore each other
//   (physics_settings.h); its problems are logged when the service starts and listed by
//   check_settings for `--check`.
// - Stepping. One physics step per fixed step of the world (0.02 s of game time): the time scale
//   changes how many steps a frame holds, not their length, and a time scale of 0 runs none, so
//   nothing moves. Each step: the scene's changes are taken in (below), forces asked for since
//   the last step are applied, the world advances 0.02 s, dynamic bodies write their placement
//   back to their objects, then the trigger reports of that step are sent.
// - Changes by code. Anything code does between steps (moving, parenting or scaling an object,
//   activating or deactivating it, adding or enabling a collider or body, changing a shape or
//   a flag) is seen by the next query and the next step. Moving a dynamic body's object
//   teleports the body; static colliders and kinematic bodies simply follow their objects.
// - Who touches whom. Colliders meet when their layers meet in the collision matrix, neither
//   pair member is a trigger, at least one of them moves under physics (a dynamic body), and the
//   pair is not ignored (ignore_collision). Colliders of one rigid body never meet each other.
// - Triggers. A pair of a trigger collider and another collider (a solid one, or a trigger too)
//   reports when their layers meet, the pair is not ignored, they belong to different bodies,
//   and at least one of the two has a rigid body (a kinematic one counts); two static colliders
//   never report. "Inside" means the shapes touch or overlap after a step; being inside at one
//   step and not at the next is a change. A collider that passes clean through a volume between
//   two steps (a teleport across it) is never inside and reports nothing. Each pair reports
//   on_trigger_enter once when it starts touching and on_trigger_exit once when it stops, after
//   the step, leaves first and then enters, in the order the colliders joined the world.
//   Reports go to every component (enabled or not, as in the common engine) of: the trigger's
//   object (with the other collider), the other collider's object (with the trigger), and each
//   side's rigid-body object when that is another object. A body made of several colliders
//   gets one report per collider that touches the volume.
// - Leaving while inside. A collider that is deactivated, disabled or destroyed (or whose
//   trigger is) leaves its pairs without an exit report, as in the common engine; if it comes
//   back still inside, it enters again. Once either collider of a report has left the world
//   during the step's reports (a volume that deactivates itself on the first vehicle part to
//   enter), that report's remaining calls and every later report of that collider are skipped,
//   so such a volume reacts once. A component that cannot react (being destroyed) or whose
//   object is no longer active is skipped.
// - Queries (raycast, raycast_all, linecast, sphere_cast, overlap_sphere) take a layer mask on
//   the colliders' object layers (rays and casts default to every layer but 2, overlap spheres
//   to every layer, as in the common engine) and whether to meet triggers (default: they do).
//   A ray longer than 10 km is cut to 10 km. raycast_all returns one hit per collider, nearest
//   first; overlap_sphere returns each collider once, in the order they joined the world. A ray
//   or sphere cast does not report colliders it starts inside. A query with a direction of zero
//   length, or a radius or distance that is negative or not a finite number, meets nothing.
// - Bad values never reach Bullet: sizes, masses, forces and velocities that are not finite or
//   out of range are refused at load (a load error naming the field) or when set (a warning).
// - Determinism: the same scene and the same calls give the same positions, step by step.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/service.h"
#include "engine/math/vec3.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/raycast_hit.h"

namespace nr {

class World;
class Collider;
class Rigidbody;

class PhysicsWorld : public Service {
 public:
  static constexpr float kMaxRayDistance = 10000;
  static constexpr float kInfinity = 1e30f;

  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world's physics, added if it has none yet. Call at start-up, outside any frame.
  static PhysicsWorld& install(World& world);
  static PhysicsWorld* of(const World& world);
  // The problems of the world's data/physics.json, one line each (for `--check`).
  static std::vector<std::string> check_settings(World& world);

  const char* service_name() const override { return "physics"; }
  void fixed_step(World& world) override;
  JsonValue dump_state() const override;

  // ---- settings
  Vec3 gravity() const;
  void set_gravity(Vec3 g);
  bool layers_collide(int a, int b) const;
  void ignore_layer_collision(int a, int b, bool ignore = true);
  // Two colliders that pass through each other and do not trigger each other.
  void ignore_collision(Collider& a, Collider& b, bool ignore = true);
  bool is_ignoring(const Collider& a, const Collider& b) const;

  // ---- queries
  bool raycast(Vec3 origin, Vec3 direction, RaycastHit* hit = nullptr, float max_distance = kInfinity,
               LayerMask mask = LayerMask::default_raycast(), TriggerQuery triggers = TriggerQuery::include);
  // Fills `out` (cleared first) and returns the count; no allocation once `out` has room.
  size_t raycast_all(Vec3 origin, Vec3 direction, std::vector<RaycastHit>& out, float max_distance = kInfinity,
                     LayerMask mask = LayerMask::default_raycast(), TriggerQuery triggers = TriggerQuery::include);
  std::vector<RaycastHit> raycast_all(Vec3 origin, Vec3 direction, float max_distance = kInfinity,
                                      LayerMask mask = LayerMask::default_raycast(),
                                      TriggerQuery triggers = TriggerQuery::include);
  bool linecast(Vec3 start, Vec3 end, RaycastHit* hit = nullptr, LayerMask mask = LayerMask::default_raycast(),
                TriggerQuery triggers = TriggerQuery::include);
  // `ignore`: a body the sphere starts inside and should pass through (a walker's own capsule, which
  // would otherwise cost a penetration test on every cast).
  bool sphere_cast(Vec3 origin, float radius, Vec3 direction, RaycastHit* hit = nullptr, float max_distance = kInfinity,
                   LayerMask mask = LayerMask::default_raycast(), TriggerQuery triggers = TriggerQuery::include,
                   const Rigidbody* ignore = nullptr);
  size_t overlap_sphere(Vec3 center, float radius, std::vector<Ref<Collider>>& out,
                        LayerMask mask = LayerMask::everything(), TriggerQuery triggers = TriggerQuery::include);
  std::vector<Ref<Collider>> overlap_sphere(Vec3 center, float radius, LayerMask mask = LayerMask::everything(),
                                            TriggerQuery triggers = TriggerQuery::include);

  // Takes in the scene's changes now (queries and steps do it themselves).
  void sync_transforms();

  // ---- for tests and dumps
  size_t collider_count() const;
  size_t body_count() const;
  size_t trigger_pair_count() const;
  uint64_t steps() const;

  struct Impl;

 private:
  friend class Collider;
  friend class Rigidbody;
  // What colliders and bodies call as they join, change and leave.
  void join(Collider& c);
  void leave(Collider& c);
  void reshape(Collider& c);
  void join(Rigidbody& rb);
  void leave(Rigidbody& rb);
  void body_settings_changed(Rigidbody& rb, bool rebuild);
  Vec3 body_velocity(const Rigidbody& rb, bool angular) const;
  void set_body_velocity(Rigidbody& rb, Vec3 v, bool angular);
  Vec3 body_center_of_mass(const Rigidbody& rb);
  bool body_sleeping(const Rigidbody& rb) const;
  void wake_body(Rigidbody& rb);
  void sweep_body(Rigidbody& rb);

  std::unique_ptr<Impl> impl_;
};

}  // namespace nr
