// Animator: bool, int, float and trigger parameters that game code sets, and the motions they
// drive (see AnimatorMotion): a door's "OpenDoor" swings it open and shut, a fade overlay fades
// its colour's alpha when shown. Rules:
//
// - Parameters are the declared ones plus one per parameter a motion names (of the motion's
//   kind). Setting or reading a parameter the Animator lacks, or one of another type, logs a
//   warning once per name and does nothing (reads give false / 0). get_bool and set_bool also
//   take a trigger.
// - Motions advance in the Animator's per-frame step, by the frame's game time × speed (so a
//   time scale of 0 freezes them), or by unscaled time when unscaled_time is set. A value set
//   during a frame is seen by the next step of the Animator.
// - A trigger stays set until a motion consumes it; one step consumes it for every motion that
//   follows it, and it stays consumed (set it again to run again). A trigger no motion follows
//   stays set until reset_trigger.
// - When the Animator is created every motion shows the value of its parameters' starting
//   state (its off value for triggers); each time it becomes active, "enable" motions start
//   again from off. A motion writes its property only while its progress changes, so a motion
//   at rest leaves the property to other code. Parameters and progress survive deactivation.
// - A motion whose target has nothing with its property is logged once and skipped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_motion.h"
#include "engine/anim/animator_parameter.h"
#include "engine/anim/property_binding.h"
#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"

namespace nr {

// On a door, a fade overlay, or any object whose look follows a few named values.
class Animator : public Component {
  NR_COMPONENT(Animator, Component)
 public:
  NR_FIELD(std::vector<AnimatorParameter>, parameters,
           "the declared parameters (motions add one per parameter they name)");
  NR_FIELD(std::vector<AnimatorMotion>, motions, "what the parameters move");
  NR_FIELD(float, speed, "multiplies the time every motion takes (2 runs them twice as fast)") = 1;
  NR_FIELD(bool, unscaled_time, "motions advance by real time, through pauses") = false;

  static void reflect(TypeBuilder<Animator>& t);

  void set_bool(std::string_view name, bool value);
  bool get_bool(std::string_view name);
  void set_integer(std::string_view name, int value);
  int get_integer(std::string_view name);
  void set_float(std::string_view name, float value);
  float get_float(std::string_view name);
  void set_trigger(std::string_view name);
  void reset_trigger(std::string_view name);
  bool has_parameter(std::string_view name);

  // How far motion i is from its off value (0) to its on value (1); -1 when there is no such motion.
  float motion_progress(size_t i);

  // Named operations for scene wiring, each taking the parameter's name.
  void op_set_trigger(const std::string& name) { set_trigger(name); }
  void op_reset_trigger(const std::string& name) { reset_trigger(name); }
  void op_set_bool_on(const std::string& name) { set_bool(name, true); }
  void op_set_bool_off(const std::string& name) { set_bool(name, false); }

  void awake() override;
  void on_enable() override;
  void update() override;

 private:
  struct Param {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::boolean;
    float value = 0;  // bool and trigger: 0 or 1
    bool consumed = false;
  };
  struct Run {
    PropertyBinding binding;
    int param = -1;
    float progress = 0;
    bool running = false;  // trigger and enable motions on their way to 1
    bool usable = false;   // data and target agree
  };

  void build();
  void ensure_built();
  // The parameter, when it exists and is of one of the `accepted` types (bits of 1 << type).
  Param* find(std::string_view name, unsigned accepted, const char* call);
  // True the first time a problem with `name` is met (each is logged once).
  bool first_report(std::string_view name);
  bool level_on(const AnimatorMotion& m, const Run& r) const;
  void apply(size_t i);

  std::vector<Param> params_;
  std::vector<Run> runs_;
  std::vector<std::string> reported_;
  size_t built_params_ = 0, built_motions_ = 0;
  bool built_ = false;
};

}  // namespace nr
