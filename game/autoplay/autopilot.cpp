// Autopilot: looking at the level, choosing where to go, driving and walking there.
//
// Sections: set-up · what it watches · where to go · driving · walking · playing a level.
#include "game/autoplay/autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/prefs/preferences.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/autoplay/person_pilot.h"
#include "game/core/general_model.h"
#include "game/core/level_model.h"
#include "game/core/pref_keys.h"
#include "game/menus/level_selection.h"
#include "game/menus/vehicle_selection.h"
#include "game/missions/destination_info.h"
#include "game/missions/door_script.h"
#include "game/missions/level_complete_trigger.h"
#include "game/missions/level_view.h"
#include "game/missions/timer.h"
#include "game/player/player_change.h"
#include "kits/fps/first_person_body.h"
#include "kits/vehicle/vehicle_controller.h"

namespace nr::game {

namespace {

constexpr float kRadToDeg = 57.2957795f;

// The position in this list is the index in GeneralModel::panels, and the code below tests those
// indices as bare numbers: 0 lets the pilot act, 2 and 5 are wins, 3 and 4 losses, 7 waits for
// "Ok".
const char* const kPanelNames[] = {
    "controls", "pause", "level complete", "level failed", "time up", "last level complete", "cut-scene", "objective"};

const char* panel_name(int i) { return i >= 0 && i < 8 ? kPanelNames[i] : "none"; }

Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }

float flat_distance(Vec3 a, Vec3 b) { return flat(a - b).length(); }

// Degrees from `forward` to the direction `to`, about the vertical axis; right is positive.
float heading_error(Vec3 forward, Vec3 to) {
  // With atan2(x, z) the heading is 0 along +z and grows towards +x. The remainder takes the short
  // way round: want 170 and have -170 differ by 340, which comes out as -20.
  const float want = std::atan2(to.x, to.z) * kRadToDeg;
  const float have = std::atan2(forward.x, forward.z) * kRadToDeg;
  return std::remainder(want - have, 360.0f);
}

// The turn at a way point, in degrees (0: straight on).
float turn_angle(Vec3 from, Vec3 at, Vec3 to) {
  // A leg of no length has no heading, so coinciding points count as straight on. Going along +z
  // and then along +x gives 90.
  const Vec3 a = flat(at - from), b = flat(to - at);
  if (a.length() < 1e-3f || b.length() < 1e-3f) return 0;
  return std::fabs(heading_error(a, b));
}

int shown_panel(const GeneralModel& g) {
  // The lowest index wins when several panels are active; -1 means that none is.
  for (size_t i = 0; i < g.panels.size(); ++i)
    if (const GameObject* p = g.panels[i].get(); p && p->active_in_hierarchy()) return int(i);
  return -1;
}

GameObject* current_destination(LevelView& level) {
  GameObject* d = level.Destinations.get();
  if (!d || level.currentDestination < 0) return nullptr;
  return d->child(size_t(level.currentDestination));
}

// Where a destination that is not current yet leads first: its first way point, else its trigger
// volume, pickable object or marker.
bool first_point(const GameObject& d, Vec3& out) {
  if (GameObject* route = d.find_child("PilotRoute"); route && route->child_count() > 0) {
    out = route->child(0)->transform().position();
    return true;
  }
  if (auto* trigger = d.get_component_in_children<LevelCompleteTrigger>(true)) {
    out = trigger->object().transform().position();
    return true;
  }
  if (GameObject* m = d.find_child("Marker")) {
    out = m->transform().position();
    return true;
  }
  return false;
}

// The first object under `root` (itself included) tagged `tag`, active ones only.
GameObject* find_tagged(GameObject& root, const char* tag) {
  // An inactive object ends the search of its whole subtree. Otherwise the search goes depth
  // first, so a parent is found before its children and an earlier child's subtree before a later
  // one's.
  if (!root.active_in_hierarchy()) return nullptr;
  if (root.compare_tag(tag)) return &root;
  for (size_t i = 0; i < root.child_count(); ++i)
    if (GameObject* g = find_tagged(*root.child(i), tag)) return g;
  return nullptr;
}

}  // namespace

const char* outcome_name(AutoplayResult::Outcome o) {
  switch (o) {
    case AutoplayResult::Outcome::playing:
      return "playing";
    case AutoplayResult::Outcome::won:
      return "won";
    case AutoplayResult::Outcome::lost:
      return "lost";
    case AutoplayResult::Outcome::time_up:
      return "time up";
    case AutoplayResult::Outcome::timed_out:
      return "timed out";
  }
  return "?";
}

// ---------------------------------------------------------------- set-up

Autopilot::Autopilot(World& world, std::ostream& out, AutopilotStyle style)
    : world_(world), out_(out), style_(style), input_(world.service<Input>()) {
  // act() chooses between the two ways of playing by whether this pointer is set.
  if (style_.person) person_ = std::make_unique<PersonPilot>(world, style_.seed);
}

Autopilot::~Autopilot() { release(); }

void Autopilot::say(const std::string& line) { out_ << "autoplay: " << line << "\n" << std::flush; }

void Autopilot::set(const char* control, float value) {
  // Without an Input service this does nothing; think() looks for the service again each frame
  // until it has one.
  if (input_) input_->set_control(control, value);
}

void Autopilot::release() {
  if (person_) person_->release();
  for (const char* c : {"Throttle", "Brake", "Steer", "HandBrake", "MoveX", "MoveY", "LookX", "LookY", "Run"})
    set(c, 0);
  // drive() takes last frame's throttle as a sign that the car ought to be moving, so it must not
  // survive a pause, or the standstill would count towards being stuck.
  held_throttle_ = 0;
}

// True only when the tap went through. The callers then end their turn for this frame, so one tap
// is made at a time.
bool Autopilot::press_shown(GameObject* button_object, const char* what) {
  if (!button_object || !button_object->active_in_hierarchy()) return false;
  auto* b = button_object->get_component<Button>();
  if (!b || !b->accepts_input()) return false;
  if (!UiSystem::of(world_).press(*b)) return false;
  say(std::string("tapped ") + what);
  return true;
}

bool Autopilot::press_handler(const char* operation, const char* argument, const char* what) {
  // The button is found by what its click does, not by its name or place. Returning straight after
  // a successful press also means that the handler list is not walked any further once the press
  // has run.
  for (Button* b : world_.find_objects_of_type<Button>(false))
    for (const EventHandler& h : b->on_click().entries())
      if (h.operation == operation && h.argument.s == argument && b->accepts_input())
        if (UiSystem::of(world_).press(*b)) {
          say(std::string("tapped ") + what);
          return true;
        }
  return false;
}

// ---------------------------------------------------------------- what it watches

void Autopilot::think() {
  // A time-up may still turn into extra time (a rewarded video); a win or a loss is final.
  if (result_.outcome != AutoplayResult::Outcome::playing && result_.outcome != AutoplayResult::Outcome::time_up)
    return;
  if (!input_) input_ = world_.service<Input>();
  // The scene's records and switcher, found once per scene.
  if (scene_ != world_.scene_serial() || !general_ || !level_model_ || !change_) {
    // Looked up again when the scene's serial changes or when one of the three references has gone
    // null.
    scene_ = world_.scene_serial();
    general_ = world_.find_object_of_type<GeneralModel>();
    level_model_ = world_.find_object_of_type<LevelModel>();
    change_ = world_.find_object_of_type<PlayerChange>();
  }
  GeneralModel* g = general_.get();
  // Nothing is watched or pressed until all three are there; the outcome stays as it was and the
  // next frame tries again.
  if (!g || !level_model_ || !change_) return;
  if (result_.level < 0) result_.level = g->selected_level;
  // Destinations are counted before the panels are read: a win found by watch_panels() makes later
  // calls return at once, so an arrival seen in that same frame would otherwise be missed.
  watch_destinations();
  watch_bodies(*g);
  watch_panels(*g);
  if (result_.outcome != AutoplayResult::Outcome::playing) {
    release();
    return;
  }
  // Panel 0 is the only one during which the pilot drives or walks. With another panel up, or
  // none, it lets go of everything.
  if (panel_ == 0)
    act(*g);
  else
    release();
}

void Autopilot::watch_panels(GeneralModel& g) {
  const int shown = shown_panel(g);
  // Unscaled time, so the half-second wait for the briefing runs on even while game time is slowed
  // or stopped.
  const double now = world_.time().unscaled_time;
  if (shown != panel_) {
    // Extra time is recognised by panel 4 giving way directly to panel 0. This is the one way back
    // from time_up to playing.
    if (panel_ == 4 && shown == 0 && result_.outcome == AutoplayResult::Outcome::time_up) {
      result_.outcome = AutoplayResult::Outcome::playing;
      say("extra time");
    }
    // -2 means that no frame has been looked at yet, unlike -1 for no panel. It keeps a first look
    // with nothing shown from printing a line.
    const bool first = panel_ == -2;
    panel_ = shown;
    panel_since_ = now;
    if (!(first && shown < 0)) say(std::string("panel shown: ") + panel_name(shown));
    if (shown == 2 || shown == 5) on_win(g);
    if (shown == 3) on_loss("level failed");
    if (shown == 4) on_loss("time up");
    if (g.RateUsDialogue && g.RateUsDialogue->active_in_hierarchy()) say("panel shown: rating dialog");
  }
  // A moment to read the briefing, then "Ok".
  if (panel_ == 7 && now - panel_since_ > 0.5) press_handler("btnEvents", "Ok", "\"Ok\"");
}

LevelView* Autopilot::level() const { return level_model_ ? level_model_->CurrentLevelInfo.get() : nullptr; }

void Autopilot::watch_destinations() {
  LevelView* lv = level();
  if (!lv) return;
  const int now = lv->currentDestination;
  // The index may move by more than one between two looks: from 1 to 3 counts two destinations and
  // prints them as 2 and 3. The first look, with destination_ still -1, counts nothing.
  if (destination_ >= 0 && now > destination_) {
    for (int k = destination_; k < now; ++k) {
      result_.destinations += 1;
      say("destination " + std::to_string(k + 1) + "/" + std::to_string(lv->totalDestination) + " reached: \"" +
          destination_text_ + "\"");
    }
  }
  if (now != destination_) {
    destination_ = now;
    GameObject* d = current_destination(*lv);
    // The text is copied while the destination is current, because by the time its arrival is
    // noticed the level already points at the next one.
    auto* info = d ? d->get_component<DestinationInfo>() : nullptr;
    destination_text_ = info ? info->ObjText : "";
  }
}

void Autopilot::watch_bodies(GeneralModel& g) {
  const int body = change_->SelectedPlayer;
  if (body != body_) {
    // Negative means not seen yet, so the body and the car the level starts with are taken over
    // without a line.
    if (body_ >= 0) say(body == PlayerChange::kOnFoot ? "body: on foot" : "body: driving");
    body_ = body;
  }
  if (g.selected_player != car_) {
    if (car_ >= 0) say("vehicle: car " + std::to_string(g.selected_player));
    car_ = g.selected_player;
  }
}

void Autopilot::on_win(GeneralModel& g) {
  result_.outcome = AutoplayResult::Outcome::won;
  // Without a timer the medals and times keep their zero defaults.
  if (Timer* t = g.timer.get()) {
    result_.medals = t->currentMedals;
    result_.time_used = t->TimeConsumeInLevel;
    result_.total_time = t->TotalTime;
  }
  if (LevelView* lv = level()) result_.cash_earned = lv->EarnedCash;
  if (auto* p = world_.service<Preferences>()) result_.cash_total = p->get_int(keys::kCash);
  char buf[160];
  std::snprintf(buf, sizeof buf, "medals: %d", result_.medals);
  say(buf);
  std::snprintf(buf, sizeof buf, "time: %.1f s of %.0f s", double(result_.time_used), double(result_.total_time));
  say(buf);
  std::snprintf(buf, sizeof buf, "cash: +%.0f (total %d)", double(result_.cash_earned), result_.cash_total);
  say(buf);
}

void Autopilot::on_loss(const char* why) {
  // The first letter of the reason decides the outcome: "time up" may still be taken back by extra
  // time, "level failed" is final. A new reason starting with "t" would count as a time-up.
  result_.outcome = why[0] == 't' ? AutoplayResult::Outcome::time_up : AutoplayResult::Outcome::lost;
  say(std::string("lost: ") + why);
}

// ---------------------------------------------------------------- where to go

void Autopilot::plan() {
  target_ = Target{};
  next_point_ = 0;
  LevelView* lv = level();
  GameObject* d = lv ? current_destination(*lv) : nullptr;
  if (!d) return;
  auto* info = d->get_component<DestinationInfo>();

  // The first kind that fits wins: a trigger volume, then an active "PickObj", then a door named
  // by the destination's flags.
  if (auto* trigger = d->get_component_in_children<LevelCompleteTrigger>(false)) {
    target_.kind = Kind::trigger;
    target_.point = trigger->object().transform().position();
  } else if (GameObject* volume = find_tagged(*d, "PickObj")) {
    target_.kind = Kind::pick;
    target_.point = (volume->parent() ? volume->parent() : volume)->transform().position();
  } else if (info && (info->isDestinationDoorOpen || info->isDestinationRoom1Open || info->isDestinationRoom2Open ||
                      info->isDestinationRoom3Open)) {
    // The flags are tried in this order, so the main door goes before the rooms when several are
    // set. The tag is looked for on the object of the door's animator, while the point to walk to
    // is that of the DoorScript.
    const char* tag = info->isDestinationDoorOpen    ? "maindoor"
                      : info->isDestinationRoom1Open ? "roomdoor1"
                      : info->isDestinationRoom2Open ? "roomdoor2"
                                                     : "roomdoor3";
    for (DoorScript* door : lv->object().get_components_in_children<DoorScript>(false)) {
      Animator* anim = door->anim.get();
      if (anim && anim->object().compare_tag(tag)) {
        target_.kind = Kind::door;
        target_.point = door->object().transform().position();
        break;
      }
    }
  }
  // Printed once per plan, not per frame, since act() plans again only when the destination or the
  // body changes. The path stays empty here, and act() must not reach drive() or walk() with it.
  if (target_.kind == Kind::none) {
    say("no way to reach destination " + std::to_string(lv->currentDestination + 1) +
        " (no trigger, pickable "
        "or door of its own)");
    return;
  }
  if (GameObject* route = d->find_child("PilotRoute"))
    for (size_t i = 0; i < route->child_count(); ++i) target_.path.push_back(route->child(i)->transform().position());
  // The target is always added last, so the path has at least one point even without a
  // "PilotRoute". drive() and walk() index it without a check and rely on this.
  target_.path.push_back(target_.point);

  // Slow down and stop at a destination after which the player gets out.
  const int next = lv->currentDestination + 1;
  if (GameObject* nd = lv->Destinations->child(size_t(next))) {
    if (auto* ni = nd->get_component<DestinationInfo>()) target_.stop_at_end = ni->isPlayerChange;
    // Used by drive() only when the car need not stop: it tells how sharp the turn beyond this
    // destination will be.
    target_.has_after = first_point(*nd, target_.after);
  }
}

void Autopilot::act_as_person(GeneralModel& g) {
  PlayerChange* change = change_.get();
  if (!change) return;
  const int body = change->SelectedPlayer;
  // Only a change of body clears what the person pilot remembers; a new destination does not.
  if (body != planned_body_) {
    planned_body_ = body;
    person_->forget();
  }
  // The buttons a person taps when they come up on screen.
  if (press_shown(g.pickbtn.get(), "the pick-up button")) return;
  // No plan() is made in this mode, so a button is tapped whenever it is shown, whatever the
  // destination asks for.
  if (g.OpenButton && press_shown(&g.OpenButton->object(), "the door button")) return;
  // The flag is set only after a tap that went through and is not cleared again, so the camera
  // button is tapped at most once by each pilot.
  if (!camera_switched_ && press_shown(change->CameraScitchBtn.get(), "the enemy camera button")) {
    camera_switched_ = true;
    return;
  }
  if (body == PlayerChange::kOnFoot) {
    GameObject* soldier = change->Players.size() > 1 ? change->Players[1].get() : nullptr;
    if (auto* walker = soldier ? soldier->get_component_in_children<FirstPersonBody>(false) : nullptr)
      person_->walk(walker->object());
  } else if (g.selected_player >= 0 && size_t(g.selected_player) < g.player.size()) {
    GameObject* car = g.player[size_t(g.selected_player)].get();
    auto* vc = car && car->active_in_hierarchy() ? car->get_component<VehicleController>() : nullptr;
    if (vc) person_->drive(*car, *vc);
  }
}

void Autopilot::act(GeneralModel& g) {
  if (person_) {
    act_as_person(g);
    return;
  }
  PlayerChange* change = change_.get();
  LevelView* lv = level();
  if (!change || !lv) return;
  const int body = change->SelectedPlayer;
  // The same destination needs a new plan after a body switch too, because next_point_ and the
  // manoeuvre state belong to the body that was moving before.
  if (lv->currentDestination != planned_destination_ || body != planned_body_) {
    planned_destination_ = lv->currentDestination;
    planned_body_ = body;
    plan();
    reverse_ = Reverse::none;
    // -1 means that no standstill is being timed.
    stuck_since_ = walk_stuck_since_ = -1;
  }

  // The buttons a player taps when they come up.
  if (target_.kind == Kind::pick && press_shown(g.pickbtn.get(), "the pick-up button")) return;
  // Here a button is tapped only if it belongs to the current kind of target, so a door button
  // that shows up on the way to a pick-up is left alone.
  if (target_.kind == Kind::door && g.OpenButton && press_shown(&g.OpenButton->object(), "the door button")) return;
  if (!camera_switched_ && press_shown(change->CameraScitchBtn.get(), "the enemy camera button")) {
    camera_switched_ = true;
    return;
  }
  if (target_.kind == Kind::none) {
    release();
    return;
  }

  const float dt = world_.time().delta_time;
  if (body == PlayerChange::kOnFoot) {
    // Entry 1 of Players is the body on foot; the walking component may sit anywhere below it.
    GameObject* soldier = change->Players.size() > 1 ? change->Players[1].get() : nullptr;
    if (auto* walker = soldier ? soldier->get_component_in_children<FirstPersonBody>(false) : nullptr)
      walk(walker->object(), dt);
  } else {
    if (g.selected_player >= 0 && size_t(g.selected_player) < g.player.size())
      if (GameObject* car = g.player[size_t(g.selected_player)].get(); car && car->active_in_hierarchy()) drive(*car);
  }
}

// ---------------------------------------------------------------- driving

void Autopilot::drive(GameObject& car) {
  auto* vc = car.get_component<VehicleController>();
  if (!vc) return;
  const Transform& t = car.transform();
  const Vec3 p = t.position();
  const Vec3 f = t.forward();
  const float v = vc->forward_speed();
  const double now = world_.time().time;

  // The way point reached moves on; the last one is the destination itself.
  const float reach = 7.0f;
  while (next_point_ + 1 < target_.path.size() && flat_distance(p, target_.path[next_point_]) < reach) ++next_point_;
  // The loop can skip several close way points in one frame but stops at the last, so this index
  // stays valid.
  const Vec3 goal = target_.path[next_point_];
  const float err = heading_error(f, goal - p);

  // Speed: a cruise, held down before each turn and the stop so that the brakes can make it.
  const float top = std::max(vc->max_speed_kmh() / 3.6f, 5.0f);
  // The steady pilot keeps well under the top speed: a good player beats it.
  const float cruise = std::min(top * style_.cruise_share, style_.cruise_cap);
  const float decel = style_.braking;
  // With the default style, a car of 120 km/h has a top of 33.3 m/s; 0.6 of that is 20, and the
  // cap brings the cruise down to 16.
  float want = cruise;
  float along = flat_distance(p, goal);
  Vec3 from = p;
  // Each point ahead has a speed it can be passed at, and v² = corner² + 2 · decel · along gives
  // the speed from which the brakes still reach it. The lowest answer wins, so a sharp turn far
  // ahead can count for more than a mild one nearby. A 90 degree turn allows 24 - 16.2 = 7.8 m/s;
  // 20 m before it, at 3.5 m/s², that permits about 14.2 m/s.
  for (size_t i = next_point_; i < target_.path.size(); ++i) {
    // For the first point `along` already holds the distance from the car itself; only later
    // points add a leg of the path.
    if (i > next_point_) along += flat_distance(target_.path[i - 1], target_.path[i]);
    float corner = cruise;
    if (i + 1 < target_.path.size()) {
      const float turn =
          turn_angle(i == next_point_ ? from : target_.path[i - 1], target_.path[i], target_.path[i + 1]);
      corner = std::clamp(24.0f - turn * 0.18f + style_.corner_bonus, 6.0f, cruise);
    } else if (target_.stop_at_end) {
      // Slow enough to come to rest at the destination: 10 m before it the formula below still
      // permits about 8.5 m/s.
      corner = 1.5f;
    } else if (target_.has_after) {
      // Through the destination and on: ready for the turn the next one leads into.
      const float turn = turn_angle(i == next_point_ ? from : target_.path[i - 1], target_.path[i], target_.after);
      corner = std::clamp(24.0f - turn * 0.18f + style_.corner_bonus, 6.0f, cruise);
    }
    want = std::min(want, std::sqrt(corner * corner + 2 * decel * along));
  }
  // While the car points well off the goal it is kept slow, so that the turning circle stays
  // small.
  if (std::fabs(err) > 25) want = std::min(want, 7.0f + style_.corner_bonus);

  // Facing away from the way on: back up to a point close behind, or back round (a three-point
  // turn) when it is far. Held up against something: back off a little and try again.
  const float dist = flat_distance(p, goal);
  // A manoeuvre starts only at low speed and never interrupts another one.
  if (reverse_ == Reverse::none && v < 4) {
    if (std::fabs(err) > 100) {
      reverse_ = dist < 40 ? Reverse::back_to : Reverse::turn;
      reverse_since_ = now;
    } else if (held_throttle_ > 0.3f && std::fabs(v) < 0.4f) {
      // Throttle was given last frame and yet the car hardly moves. This must last for 1.5 s
      // without a break, so pulling away from rest does not count as being held up.
      if (stuck_since_ < 0) stuck_since_ = now;
      if (now - stuck_since_ > 1.5) {
        reverse_ = Reverse::unstick;
        reverse_since_ = now;
        // Backing with the wheels turned away from the goal swings the nose towards it, so the
        // next try sets off at a better angle.
        reverse_steer_ = err > 0 ? -1.0f : 1.0f;
      }
    } else {
      stuck_since_ = -1;
    }
  }
  // Steering grows with the error and reaches full lock at 22 degrees; 11 degrees give half.
  float throttle = 0, brake = 0, steer = std::clamp(err / 22.0f, -1.0f, 1.0f);
  if (reverse_ != Reverse::none) {
    const double for_how_long = now - reverse_since_;
    // Stopped while backing: something behind; drive on instead.
    const bool blocked = for_how_long > 1.5 && std::fabs(v) < 0.3f;
    // Every manoeuvre also has a time limit below, so the car cannot go on backing for ever.
    bool done = blocked;
    switch (reverse_) {
      case Reverse::back_to: {
        // The tail leads: steering works the other way round.
        const float behind = heading_error(f * -1.0f, goal - p);
        // With the goal at 170 degrees to the right, the tail is 10 degrees off it (behind = -10)
        // and the steering comes out as +0.45, which backs the tail to the right.
        steer = -std::clamp(behind / 22.0f, -1.0f, 1.0f);
        done = done || std::fabs(err) < 100 || for_how_long > 12;
        break;
      }
      case Reverse::turn:
        steer = err > 0 ? -1.0f : 1.0f;
        // It ends at 70 degrees, well under the 100 that start it, so a small swing back does not
        // set off the next one.
        done = done || std::fabs(err) < 70 || for_how_long > 3.5;
        break;
      case Reverse::unstick:
        steer = reverse_steer_;
        done = done || for_how_long > 1.2;
        break;
      case Reverse::none:
        break;
    }
    if (done) {
      reverse_ = Reverse::none;
      stuck_since_ = -1;
      // The switch has left a steering value meant for backing; going forward needs the normal one
      // again.
      steer = std::clamp(err / 22.0f, -1.0f, 1.0f);
    } else {
      brake = 1;  // held at a standstill, the brake pedal reverses
      // Backing is slower near the goal: 3.5 m/s at 5 m, and 6 m/s from about 13 m on. Above that
      // speed the pedal is let go.
      const float back_speed = -std::min(6.0f, 2.0f + dist * 0.3f);
      if (v < back_speed) brake = 0;
    }
  }
  // Tested afresh instead of with an else, so a manoeuvre that has just ended drives forward in
  // the same frame.
  if (reverse_ == Reverse::none) {
    // The pedals follow the speed difference: 1 m/s too slow gives 0.6 throttle, 2 m/s too fast
    // gives 0.5 brake. Up to 1 m/s too fast only the throttle is eased to 0.1, which keeps the car
    // from switching between the pedals.
    const float dv = want - v;
    if (v < -0.5f) {
      throttle = 1;  // still rolling back from a manoeuvre
    } else if (dv > 0) {
      throttle = std::clamp(0.35f + dv * 0.25f, 0.0f, 1.0f);
    } else if (dv < -1.0f && v > 0.5f) {
      brake = std::clamp(-dv * 0.25f, 0.1f, 1.0f);
    } else {
      throttle = 0.1f;
    }
  }
  // Kept for the next frame's test of being held up.
  held_throttle_ = throttle;
  set("Throttle", throttle);
  set("Brake", brake);
  set("Steer", steer);
  set("HandBrake", 0);
  set("MoveX", 0);
  set("MoveY", 0);
  set("LookX", 0);
}

// ---------------------------------------------------------------- walking

void Autopilot::walk(GameObject& man, float dt) {
  const Transform& t = man.transform();
  const Vec3 p = t.position();
  const double now = world_.time().time;
  while (next_point_ + 1 < target_.path.size() && flat_distance(p, target_.path[next_point_]) < 1.2f) ++next_point_;
  const Vec3 goal = target_.path[next_point_];
  const float err = heading_error(t.forward(), goal - p);
  const float dist = flat_distance(p, goal);
  const bool last = next_point_ + 1 == target_.path.size();

  // Full pace only when roughly facing the way point; beyond 80 degrees the man turns on the spot,
  // so he does not circle round a point close by.
  float forward = std::fabs(err) < 35 ? 1.0f : std::fabs(err) < 80 ? 0.4f : 0.0f;
  // At a pick-up or a door, stand still once there and wait for the button.
  if (last && target_.kind != Kind::trigger && dist < 0.6f) forward = 0;
  // The last steps are slower, which makes it easier to stop within the 0.6 m above.
  if (last && dist < 2.5f) forward = std::min(forward, 0.6f);
  // The 0.9 rules out the slower paces of 0.4 and 0.6, so he runs only when facing the point with
  // a long way to go.
  const bool run = forward > 0.9f && dist > style_.run_beyond;

  // Walking into something: a hop usually clears a kerb or a low step.
  if (forward > 0.5f && flat_distance(p, last_position_) < 0.5f * dt) {
    // Less than half a metre a second while walking counts as being held: with a frame of 0.02 s,
    // under 1 cm since the last one.
    if (walk_stuck_since_ < 0) walk_stuck_since_ = now;
  } else {
    walk_stuck_since_ = -1;
  }
  last_position_ = p;
  const bool hop = walk_stuck_since_ >= 0 && now - walk_stuck_since_ > 1.0;
  // The clock starts anew with each hop, so if he is still held the next one follows a second
  // later.
  if (hop) walk_stuck_since_ = now;

  set("Throttle", 0);
  set("Brake", 0);
  set("Steer", 0);
  set("MoveX", 0);
  set("MoveY", forward);
  set("LookX", std::clamp(err / 25.0f, -1.0f, 1.0f));
  set("Run", run ? 1.0f : 0.0f);
  if (input_ && hop) {
    // Pressed and let go in the same frame: a tap, not a held key.
    input_->press_key("Space");
    input_->release_key("Space");
  }
}

// ---------------------------------------------------------------- playing a level

AutoplayResult::Outcome Autopilot::play(double seconds) { return play_destinations(-1, seconds); }

AutoplayResult::Outcome Autopilot::play_destinations(int count, double seconds) {
  const double end = world_.time().unscaled_time + seconds;
  // Turned into a total, since result_.destinations runs on over several calls: with 3 reached, a
  // count of 2 stops at 5.
  const int goal = count < 0 ? -1 : result_.destinations + count;
  if (result_.outcome == AutoplayResult::Outcome::time_up) think();  // extra time since?
  while (result_.outcome == AutoplayResult::Outcome::playing) {
    // The outcome is still playing here, and the controls are not let go, so a following call
    // carries on from the same motion.
    if (goal >= 0 && result_.destinations >= goal) return result_.outcome;
    if (world_.time().unscaled_time >= end) {
      release();
      // Only returned, not stored: result_ still says playing, so a later call can go on with the
      // level.
      return AutoplayResult::Outcome::timed_out;
    }
    think();
    world_.step();
  }
  release();
  return result_.outcome;
}

AutoplayResult autoplay_level(World& world, int level, int car, std::ostream& out, double seconds,
                              AutopilotStyle style) {
  // The level and the car are chosen through these statics, which must be set before the scene is
  // loaded.
  LevelSelection::levelSelected = level;
  VehicleSelection::selectedVehicle = car;
  out << "autoplay: level " << level << " with car " << car << "\n";
  AutoplayResult r;
  r.level = level;
  if (!world.scenes().load_now("GamePlay")) {
    out << "autoplay: the scene \"GamePlay\" did not load\n";
    r.outcome = AutoplayResult::Outcome::lost;
    return r;
  }
  Autopilot pilot(world, out, style);
  if (pilot.play(seconds) == AutoplayResult::Outcome::timed_out) out << "autoplay: gave up after " << seconds << " s\n";
  AutoplayResult res = pilot.result();
  // The pilot's own record still says playing after a timeout, so the copy is corrected here.
  if (res.outcome == AutoplayResult::Outcome::playing) res.outcome = AutoplayResult::Outcome::timed_out;
  res.level = level;
  return res;
}

}  // namespace nr::game
