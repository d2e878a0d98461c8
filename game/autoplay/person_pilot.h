// PersonPilot: the hands and eyes of the autoplay pilot when it plays like a person on a
// keyboard: it sees only what the screen shows — the guide's bearing and distance, its own
// speed — and what lies up to 40 m ahead (ray probes, as the view shows it), reacts a quarter of
// a second late, and works on/off keys only (arrows to drive, W / Q / E to walk and turn, Shift
// to run, R to reset a stuck car). Runs are seeded, so a run is repeatable.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/vec3.h"

namespace nr {
class World;
class Input;
class GameObject;
class VehicleController;
}  // namespace nr

namespace nr::game {

class DestinationGuide;
class VehicleReset;

class PersonPilot {
 public:
  static constexpr float kReaction = 0.25f;  // seconds from seeing to acting
  static constexpr float kSight = 40;        // metres the probes reach
  static constexpr int kProbes = 5;
  static constexpr float kTurnSpeed = 150;   // degrees a second the turn keys turn the soldier

  PersonPilot(World& world, uint64_t seed);

  // One frame while the player drives `car` / walks `body`.
  void drive(GameObject& car, VehicleController& vc);
  void walk(GameObject& body);
  // Lets go of every key.
  void release();
  // The body changed or a panel came: what it saw before no longer counts.
  void forget();

 private:
  struct Seen {
    double t = 0;
    bool has = false;
    float bearing = 0, distance = 0, speed = 0;
    bool upright = true;
    float turning = 0;  // on foot: the turn key held then (-1 Q, 1 E), degrees a second per unit
    std::array<float, kProbes> probe{};  // metres clear ahead, at kProbeAngles
  };

  DestinationGuide* guide();
  VehicleReset* reset();
  void look(GameObject& body, float speed, bool driving);
  // What it acts on now: what it saw kReaction (and a little) ago, carried on to now. Driving,
  // by the rate the bearing was turning at; on foot, by the turn keys held since (a person
  // knows how long he has been turning).
  bool recall(Seen& out, bool driving) const;
  void hold(std::string_view key, bool on);

  World& world_;
  Input* input_ = nullptr;
  std::mt19937 rng_;
  Ref<DestinationGuide> guide_;
  uint64_t guide_scene_ = ~0ull;
  Ref<VehicleReset> reset_;
  uint64_t reset_scene_ = ~0ull;
  std::vector<Seen> seen_;  // a ring of the last second
  size_t next_ = 0;
  float delay_ = kReaction;
  std::vector<std::string_view> held_;

  // Manoeuvres, once decided, run their course.
  double backing_until_ = -1;
  float backing_steer_ = 0;
  double reversing_since_ = -1;
  double stuck_since_ = -1;
  Vec3 last_position_{};
};

}  // namespace nr::game
