// OperationPilot: an operation played task by task through the player's controls.
#include "game/autoplay/operation_pilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui_system.h"
#include "game/combat/levels_ui_manager.h"
#include "game/combat/weapon_behavior.h"
#include "game/core/game_controller.h"
#include "game/menus/scene_controller.h"
#include "game/missions/destination_reached.h"
#include "game/missions/levels_controller.h"
#include "game/missions/rescue_exit.h"
#include "game/missions/rescue_trigger.h"
#include "game/missions/target_counter.h"
#include "game/player/player_controller.h"
#include "kits/fps/camera_control.h"
#include "kits/fps/fps_player.h"
#include "kits/fps/player_weapons.h"

namespace nr::game {

namespace {
constexpr float kDeg = 57.2957795f;
constexpr int kRifle = 0;
constexpr int kRocketLauncher = 3;
constexpr float kStorey = 3;

// The turn from heading `from` to heading `to`, in degrees within -180..180.
float turn(float from, float to) {
  // fmod keeps the sign and leaves less than a full circle either way, so one correction is
  // enough. From 170 to -170 the difference is -340, which becomes a turn of 20.
  float d = std::fmod(to - from, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

// The x component comes first, so heading 0 points along +z and 90 along +x. The height of `v`
// plays no part.
float heading_of(Vec3 v) { return std::atan2(v.x, v.z) * kDeg; }

bool shown(World& w, const char* path) {
  GameObject* o = w.find_path(path, true);
  return o && o->active_in_hierarchy();
}

PlayerWeapons* inventory_of(GameObject& body) {
  FPSPlayer* soldier = body.get_component<FPSPlayer>();
  return soldier ? soldier->PlayerWeaponsComponent.get() : nullptr;
}

WeaponBehavior* weapon_in_hand(PlayerWeapons& inv) {
  if (inv.currentWeapon < 0 || size_t(inv.currentWeapon) >= inv.weaponOrder.size()) return nullptr;
  GameObject* slot = inv.weaponOrder[size_t(inv.currentWeapon)].get();
  return slot ? slot->get_component<WeaponBehavior>() : nullptr;
}
}  // namespace

const char* operation_outcome_name(OperationResult::Outcome o) {
  switch (o) {
    case OperationResult::Outcome::playing: return "playing";
    case OperationResult::Outcome::won: return "won";
    case OperationResult::Outcome::lost: return "lost";
    case OperationResult::Outcome::timed_out: return "timed out";
  }
  return "?";
}

OperationPilot::OperationPilot(World& world, int operation, std::ostream& out) : world_(world), out_(out) {
  result_.operation = operation;
  start_ = world.time().time;
}

// The value stays on the control until it is set again, so a branch that stops calling this leaves
// the last value standing. The search compares pointers, not text: a name may be listed twice,
// which only makes release() zero it twice. Names are kept as bare pointers and must outlive the
// pilot, as string literals do.
void OperationPilot::set(const char* control, float value) {
  Input* in = world_.service<Input>();
  if (!in) return;
  in->set_control(control, value);
  if (std::find(held_.begin(), held_.end(), control) == held_.end()) held_.push_back(control);
}

// The list is kept after zeroing, so calling this again is harmless and later calls still cover
// every control set so far.
void OperationPilot::release() {
  if (Input* in = world_.service<Input>()) {
    for (const char* c : held_) in->set_control(c, 0);
  }
}

void OperationPilot::tap(const GameObject& control) {
  // A tap where the button shows: it lands only if nothing covers it there.
  const Rect r = UiSystem::of(world_).screen_rect_of(control);
  UiSystem::of(world_).click({(r.x_min + r.x_max) * 0.5f, (r.y_min + r.y_max) * 0.5f});
}

// Once the outcome is no longer `playing` this does nothing, so the result stays as it was when
// the panel appeared. The order is: end panels, then a change of task, then the handler chosen by
// the task's name.
void OperationPilot::think() {
  if (result_.outcome != OperationResult::Outcome::playing) return;
  result_.seconds = world_.time().time - start_;
  // The panels are tested before the task, so an ended operation gets no more control input.
  // Should both show, the win counts.
  if (shown(world_, "Panels/Win") || shown(world_, "Panels/Loss")) {
    result_.outcome = shown(world_, "Panels/Win") ? OperationResult::Outcome::won : OperationResult::Outcome::lost;
    out_ << "autoplay: operation " << result_.operation << " " << operation_outcome_name(result_.outcome) << " on "
         << result_.task << std::endl;
    release();
    return;
  }
  LevelsController* levels = world_.find_object_of_type<LevelsController>();
  PlayerController* roster = world_.find_object_of_type<PlayerController>();
  GameObject* task = levels ? levels->getCurrentLevelTask() : nullptr;
  GameObject* body = roster ? roster->m_player() : nullptr;
  // A new task, or the loss of the current one, drops everything held for the old task, since its
  // handler will not run again to let go. The stairs also start over from the first step.
  if (task != task_.get()) {
    task_ = task;
    step_ = 0;
    release();
    wait_until_ = world_.time().time + 1.0;  // the new body settles, the weapon is drawn
    if (task) {
      result_.task = task->name();
      out_ << "autoplay: operation " << result_.operation << ": " << task->name() << std::endl;
    }
  }
  if (!task || !body) return;
  const std::string& name = task->name();
  if (name.find("DrivingLevelTask") != std::string::npos) drive(*body, *task);
  else if (name.find("ShootingLevelTask") != std::string::npos) shoot(*body, *task, false);
  else if (name.find("RocketLevelTask") != std::string::npos) shoot(*body, *task, true);
  else if (name.find("RescueLevelTask") != std::string::npos) rescue(*body, *task);
  // A jump is left to the canopy: it comes down in the ring.
}

void OperationPilot::drive(GameObject& car, GameObject& task) {
  DestinationReached* goal = task.get_component_in_children<DestinationReached>(true);
  if (!goal) return;
  const Vec3 to = goal->object().transform().position() - car.transform().position();
  // Steering is proportional to this angle and reaches full lock at 25 degrees: 10 degrees off
  // gives 0.4. The throttle halves within 30 units of the goal, and the brake is never used.
  const float off = turn(heading_of(car.transform().forward()), heading_of(to));
  const float distance = std::sqrt(to.x * to.x + to.z * to.z);
  set("Steer", std::clamp(off / 25.0f, -1.0f, 1.0f));
  set("Throttle", distance > 30 ? 1.0f : 0.5f);
}

bool OperationPilot::look_at(GameObject& body, const GameObject& at, float tolerance) {
  FPSPlayer* soldier = body.get_component<FPSPlayer>();
  CameraControl* view = soldier ? soldier->CameraControlComponent.get() : nullptr;
  if (!view) return false;
  const Vec3 d = at.transform().position() - view->object().transform().position();
  const float yaw = turn(heading_of(body.transform().forward()), heading_of(d));
  // Positive pitch looks down, hence the minus before atan2; subtracting the view's own pitch
  // leaves the error. With a level view and a target 10 degrees up this is -10, and LookY becomes
  // 0.83, since a positive LookY tilts the view up.
  const float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * kDeg - view->pitch;
  set("LookX", std::clamp(yaw / 12.0f, -1.0f, 1.0f));
  set("LookY", std::clamp(-pitch / 12.0f, -1.0f, 1.0f));
  // The errors were measured before this frame's look input takes effect, so true means the aim is
  // already on target.
  return std::fabs(yaw) < tolerance && std::fabs(pitch) < tolerance;
}

void OperationPilot::shoot(GameObject& body, GameObject& task, bool rockets) {
  const double now = world_.time().time;
  PlayerWeapons* inv = inventory_of(body);
  TargetCounter* counter = task.get_component_in_children<TargetCounter>(true);
  if (!inv || !counter) return;
  const GameObject* target = nullptr;
  // The first target still standing in list order is taken, so the pilot stays on one until it is
  // down instead of switching between them.
  for (const Ref<GameObject>& t : counter->targets)
    if (!TargetCounter::is_down(t)) {
      target = t.get();
      break;
    }
  if (!target) {
    release();
    return;
  }
  // Aiming comes before the weapon checks, so the view keeps turning to the target during a weapon
  // change or a reload.
  const bool aimed = look_at(body, *target, rockets ? 1.0f : 0.6f);
  // The weapon for the task: the rocket launcher for machinery, the rifle otherwise.
  const int wanted = rockets ? kRocketLauncher : kRifle;
  // The weapon number doubles as the index of the button in the row. The wait after a tap gives
  // the change time to show in `currentWeapon`, so the button is not tapped again every frame.
  if (inv->currentWeapon != wanted) {
    LevelsUIManager* row = LevelsUIManager::instance.get();
    const GameObject* button = row && row->weaponParent ? row->weaponParent->child(size_t(wanted)) : nullptr;
    if (button && now >= wait_until_) {
      tap(*button);
      wait_until_ = now + 1.5;
    }
    set("Fire", 0);
    return;
  }
  WeaponBehavior* weapon = weapon_in_hand(*inv);
  if (!weapon) return;
  // An empty magazine is reloaded by a tap of Reload (the key let go between taps).
  const bool empty = weapon->bulletsLeft <= 0 && weapon->ammo > 0;
  // While the magazine stays empty this alternates 1, 0, 1, 0 from frame to frame, so each 1 is a
  // fresh press. With no spare ammo `empty` is false and no reload is asked for.
  const bool reload = empty && !reload_last_;
  set("Reload", reload ? 1.0f : 0.0f);
  reload_last_ = reload;
  if (empty || now < wait_until_ || !aimed) {
    set("Fire", 0);
    // Fire was let go this frame, so a single-shot weapon may fire on the very next frame that
    // allows it.
    fired_last_ = false;
    return;
  }
  // Single-shot weapons need the trigger let go between shots.
  const bool fire = weapon->semiAuto ? !fired_last_ : true;
  set("Fire", fire ? 1.0f : 0.0f);
  fired_last_ = fire;
  if (fire && rockets) wait_until_ = now + 3.0;  // the rocket flies and blasts before the next
}

void OperationPilot::rescue(GameObject& body, GameObject& task) {
  const GameObject* goal = nullptr;
  for (RescueTrigger* r : task.get_components_in_children<RescueTrigger>(true))
    if (!r->rescued()) {
      // A trigger with a hostage is approached at the hostage's own position, otherwise at the
      // trigger. The exit becomes the goal only when no unrescued trigger is left.
      goal = r->hostage ? r->hostage.get() : &r->object();
      break;
    }
  if (!goal)
    if (RescueExit* exit = task.get_component_in_children<RescueExit>(true)) goal = &exit->object();
  if (!goal) return;
  // A goal a storey or more below: down the task's stairs first, step by step from the top.
  const Vec3 here = body.transform().position();
  GameObject* stairs = nullptr;
  for (size_t i = 0; i < task.child_count(); ++i)
    if (task.child(i)->name() == "WayDown") stairs = task.child(i);
  // Once on them, all the way down: half-way the goal is no longer a storey below.
  const bool on_stairs = stairs && step_ > 0 && step_ < stairs->child_count();
  if (stairs && (on_stairs || goal->transform().position().y < here.y - kStorey)) {
    // Only horizontal distance counts as reaching a step, and several close steps can be passed in
    // one frame. `step_` never goes back within a task. When all are passed the loop leaves `goal`
    // as it was, and the walk heads for the real goal.
    for (size_t i = step_; i < stairs->child_count(); ++i) {
      const Vec3 d = stairs->child(i)->transform().position() - here;
      if (d.x * d.x + d.z * d.z < 1.5f * 1.5f) {
        step_ = i + 1;
        continue;
      }
      goal = stairs->child(i);
      break;
    }
  }
  const Vec3 to = goal->transform().position() - here;
  // The soldier turns on the spot until he is within 30 degrees of the goal, then walks while
  // correcting the rest. This keeps him from setting off sideways, which matters on narrow stairs.
  const float off = turn(heading_of(body.transform().forward()), heading_of(to));
  set("LookX", std::clamp(off / 12.0f, -1.0f, 1.0f));
  set("LookY", 0);
  set("MoveY", std::fabs(off) < 30 ? 1.0f : 0.0f);
  set("Run", std::sqrt(to.x * to.x + to.z * to.z) > 8 ? 1.0f : 0.0f);
}

bool begin_operation(World& world, int operation) {
  // The operations screen makes the navigator, which outlives the load; the choice is written to
  // it as the screen's and the armoury's buttons would.
  if (!world.scenes().load_now("Operations")) return false;
  world.step();
  SceneController* navigator = SceneController::instance.get();
  if (!navigator) return false;
  // Level and weapon must be set before the gameplay scene loads, while the navigator from the
  // first scene is at hand.
  navigator->SetCurrentLevel(operation);
  navigator->SetCurrentWeapon(kRifle);
  if (!world.scenes().load_now("OperationsGamePlay")) return false;
  world.step();
  return true;
}

OperationResult autoplay_operation(World& world, int operation, std::ostream& out, double seconds) {
  OperationResult r;
  r.operation = operation;
  if (!begin_operation(world, operation)) {
    out << "autoplay: operation " << operation << " did not load" << std::endl;
    // A failed load is reported as lost, with zero seconds and an empty task name.
    r.outcome = OperationResult::Outcome::lost;
    return r;
  }
  OperationPilot pilot(world, operation, out);
  // Taken after loading, so the time limit covers play only.
  const double end = world.time().time + seconds;
  while (pilot.result().outcome == OperationResult::Outcome::playing && world.time().time < end) {
    // Decisions come before the step, so the controls set here are in place when the world's
    // components read them.
    pilot.think();
    world.step();
  }
  // think() lets go only on a win or a loss; this covers running out of time.
  pilot.release();
  r = pilot.result();
  if (r.outcome == OperationResult::Outcome::playing) r.outcome = OperationResult::Outcome::timed_out;
  return r;
}

}  // namespace nr::game
