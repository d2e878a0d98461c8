// OperationPilot: the built-in pilot of the soldier's operations. It plays through the controls
// a player has: it leaves the canopy to come down in the ring, drives the jeeps on the throttle
// and steering, turns the soldier and tilts his view with the look controls, walks with the move
// control (down a task's "WayDown" steps when its goal lies a storey below), holds Fire and taps
// Reload, and taps the weapon row's buttons on screen.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/ref.h"

namespace nr {
class World;
class GameObject;
}  // namespace nr

namespace nr::game {

struct OperationResult {
  enum class Outcome { playing, won, lost, timed_out };
  int operation = 0;
  Outcome outcome = Outcome::playing;
  double seconds = 0;   // game time played
  std::string task;     // the task it was on last
  bool won() const { return outcome == Outcome::won; }
};

const char* operation_outcome_name(OperationResult::Outcome o);

class OperationPilot {
 public:
  OperationPilot(World& world, int operation, std::ostream& out);

  // One frame's decisions, before the world steps.
  void think();
  // Lets go of every control.
  void release();
  const OperationResult& result() const { return result_; }

 private:
  void set(const char* control, float value);
  void drive(GameObject& body, GameObject& task);
  void shoot(GameObject& body, GameObject& task, bool rockets);
  void rescue(GameObject& body, GameObject& task);
  // Turns the soldier and tilts his view toward `at`; true once he looks at it.
  bool look_at(GameObject& body, const GameObject& at, float tolerance);
  // Taps an on-screen button where it shows.
  void tap(const GameObject& control);

  World& world_;
  std::ostream& out_;
  OperationResult result_;
  double start_ = 0;
  Ref<GameObject> task_;
  std::vector<const char*> held_;
  double wait_until_ = 0;    // a weapon being drawn, a rocket in flight
  bool fired_last_ = false;
  bool reload_last_ = false;
  size_t step_ = 0;          // the stairs' next step
};

// Loads operation `operation` (1 to 5) with the rifle as the starting weapon, as the operations
// screen and the armoury would; false when the scenes do not load.
bool begin_operation(World& world, int operation);
// Plays it headless for at most `seconds` of game time.
OperationResult autoplay_operation(World& world, int operation, std::ostream& out, double seconds = 900);

}  // namespace nr::game
