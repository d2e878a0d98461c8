// Autopilot: the built-in pilot that plays a scene-hub level from the briefing to the win as a
// player would: it reads the screen and the level (the current destination, the bodies, the
// buttons shown) and acts only through the named controls and taps on the buttons on screen —
// steering, pedals, walking, turning, the "Ok", pick-up, door and enemy-camera buttons. It never
// moves an object or calls an operation itself, and skips no sequence.
//
// Each frame: think() before World::step(). It prints one line per event it sees (a panel
// shown, a destination reached, a body switch, a button tapped, and at the win the medals, the
// time and the cash), each starting with "autoplay: ".
//
// Where to go: the current destination's trigger volume, pickable object (its "PickObj"
// volume's parent) or door (the DoorScript of the door that completes it), reached through the
// destination's "PilotRoute" child, whose children are the way points in order (a driving line
// along the roads, laid down with the level).
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/vec3.h"

namespace nr {
class World;
class GameObject;
class Input;
}  // namespace nr

namespace nr::game {

class GeneralModel;
class LevelModel;
class LevelView;
class PlayerChange;
class PersonPilot;

// What a played level came to.
struct AutoplayResult {
  enum class Outcome { playing, won, lost, time_up, timed_out };
  Outcome outcome = Outcome::playing;
  int level = -1;
  int medals = 0;         // the countdown's rating at the win
  float time_used = 0;    // seconds the countdown ran (Timer.TimeConsumeInLevel)
  float total_time = 0;   // the level's TotalTime
  float cash_earned = 0;  // the level's EarnedCash, paid at the win
  int cash_total = 0;     // the stored "Cash" after it
  int destinations = 0;   // destinations reached
  bool won() const { return outcome == Outcome::won; }
};

const char* outcome_name(AutoplayResult::Outcome o);

// How the pilot drives. The steady pilot keeps well under the car's top speed; a bold one (a
// good player) drives near it and takes the turns faster.
struct AutopilotStyle {
  float cruise_share = 0.6f;  // of the car's top speed on the straights
  float cruise_cap = 16;      // metres a second at most
  float corner_bonus = 0;     // metres a second faster through the turns
  float run_beyond = 10;      // on foot it runs while the next point is farther than this
  float braking = 3.5f;       // m/s² it plans to slow down at before a turn or a stop
  // A person on a keyboard (PersonPilot): follows the on-screen guide only, sees 40 m ahead,
  // reacts a quarter second late, on/off keys; `seed` makes the run repeatable.
  bool person = false;
  uint64_t seed = 0;
  static AutopilotStyle bold() { return {0.95f, 60, 3, 2, 5}; }
  static AutopilotStyle person_like(uint64_t seed) {
    AutopilotStyle s;
    s.person = true;
    s.seed = seed;
    return s;
  }
};

class Autopilot {
 public:
  using Style = AutopilotStyle;

  Autopilot(World& world, std::ostream& out, AutopilotStyle style = {});
  ~Autopilot();
  Autopilot(const Autopilot&) = delete;
  Autopilot& operator=(const Autopilot&) = delete;

  // One frame's look and decisions; call it before each World::step().
  void think();
  // think() and step until the level is won or lost, or `seconds` of unscaled time have passed.
  AutoplayResult::Outcome play(double seconds);
  // The same, but stops once `count` more destinations have been reached.
  AutoplayResult::Outcome play_destinations(int count, double seconds);
  // Lets go of every control it holds (a panel came, or the pilot is done).
  void release();

  const AutoplayResult& result() const { return result_; }

 private:
  enum class Kind { none, trigger, pick, door };
  struct Target {
    Kind kind = Kind::none;
    Vec3 point{};
    std::vector<Vec3> path;  // the way points, then the point itself
    bool stop_at_end = false;
    bool has_after = false;  // where the next destination leads first (to slow down for the turn)
    Vec3 after{};
  };

  void say(const std::string& line);
  void watch_panels(GeneralModel& g);
  void watch_destinations();
  void watch_bodies(GeneralModel& g);
  void on_win(GeneralModel& g);
  void on_loss(const char* why);
  void act(GeneralModel& g);
  void act_as_person(GeneralModel& g);
  void plan();
  LevelView* level() const;
  void drive(GameObject& car);
  void walk(GameObject& body, float dt);
  bool press_shown(GameObject* button_object, const char* what);
  bool press_handler(const char* operation, const char* argument, const char* what);
  void set(const char* control, float value);

  World& world_;
  std::ostream& out_;
  Style style_;
  std::unique_ptr<PersonPilot> person_;
  Input* input_ = nullptr;
  AutoplayResult result_;
  uint64_t scene_ = ~0ull;
  Ref<GeneralModel> general_;
  Ref<LevelModel> level_model_;
  Ref<PlayerChange> change_;

  int panel_ = -2;
  double panel_since_ = 0;
  int destination_ = -1;
  std::string destination_text_;
  int planned_destination_ = -1;
  int planned_body_ = -1;
  int body_ = -1;
  int car_ = -1;
  Target target_;
  size_t next_point_ = 0;
  bool camera_switched_ = false;

  // The driving and walking state of the pilot.
  enum class Reverse { none, back_to, turn, unstick };
  Reverse reverse_ = Reverse::none;
  double reverse_since_ = 0;
  float reverse_steer_ = 0;
  double stuck_since_ = -1;
  double walk_stuck_since_ = -1;
  Vec3 last_position_{};
  float held_throttle_ = 0;
};

// Plays level `level` of the "GamePlay" scene with car `car` of the garage: sets the level map's
// and the garage's choices, loads the scene, and lets the pilot play for at most `seconds`.
AutoplayResult autoplay_level(World& world, int level, int car, std::ostream& out, double seconds = 900,
                              AutopilotStyle style = {});

}  // namespace nr::game
