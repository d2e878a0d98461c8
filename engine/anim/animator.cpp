// Parameters and the motions they drive.
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

namespace nr {

// Moves properties between an off and an on value as named parameters change. build() turns the
// parameter and motion data into params_ and runs_, the latter matched to motions by index, and
// ensure_built() repeats it when either list changes size. Parameter calls go through find() and
// only store a value; update() later moves each motion's progress between 0 and 1 and writes the
// mixed result. Triggers are cleared after the motion loop, not inside it.
NR_REGISTER_COMPONENT(Animator)

namespace {

// One bit per type, so that find() can accept several types in one call.
constexpr unsigned bit(AnimatorParameterType t) { return 1u << unsigned(t); }

const char* type_word(AnimatorParameterType t) {
  for (auto& [n, e] : *EnumNames<AnimatorParameterType>::names())
    if (e == t) return n;
  return "unknown";
}

AnimatorParameterType type_of(MotionKind k) {
  switch (k) {
    case MotionKind::integer:
      return AnimatorParameterType::integer;
    case MotionKind::number:
      return AnimatorParameterType::number;
    case MotionKind::trigger:
      return AnimatorParameterType::trigger;
    default:
      return AnimatorParameterType::boolean;
  }
}

}  // namespace

void Animator::reflect(TypeBuilder<Animator>& t) {
  t.op("set_trigger", &Animator::op_set_trigger);
  t.op("reset_trigger", &Animator::op_reset_trigger);
  t.op("set_bool_on", &Animator::op_set_bool_on);
  t.op("set_bool_off", &Animator::op_set_bool_off);
}

// ---- building from data

bool Animator::first_report(std::string_view name) {
  // Keyed by name alone: after the first message about a name, later problems with it stay silent,
  // even from a different call.
  if (std::find(reported_.begin(), reported_.end(), name) != reported_.end()) return false;
  reported_.emplace_back(name);
  return true;
}

void Animator::build() {
  // Values set so far survive a rebuild (motions added after creation).
  std::vector<Param> old = std::move(params_);
  std::vector<Run> old_runs = std::move(runs_);
  params_.clear();
  runs_.clear();
  // Returns the index of the parameter, adding it if it is new, or -2 when the name is already
  // taken by another type. Motions use it too, so a parameter that only a motion mentions exists
  // with value 0.
  auto declare = [&](const std::string& name, AnimatorParameterType type, float initial) -> int {
    for (size_t i = 0; i < params_.size(); ++i)
      if (params_[i].name == name) return params_[i].type == type ? int(i) : -2;
    Param p{name, type, initial, false};
    // An old value carries over only when both name and type match; it then wins over the initial
    // value in the data.
    for (const Param& o : old)
      if (o.name == name && o.type == type) p.value = o.value;
    params_.push_back(p);
    return int(params_.size() - 1);
  };
  for (const AnimatorParameter& p : parameters) {
    if (p.name.empty() || int(p.type) < 0 || int(p.type) > int(AnimatorParameterType::trigger)) {
      log::warn("{}: Animator parameter without a name or with an unknown type; skipped", object().path());
      continue;
    }
    float v = p.initial.scalar();
    // Values share one float field, so each type is brought to its own form here: booleans and
    // triggers to 0 or 1, and integers cut towards zero, 2.7 to 2.
    if (p.type == AnimatorParameterType::boolean || p.type == AnimatorParameterType::trigger) v = v != 0 ? 1.0f : 0.0f;
    if (p.type == AnimatorParameterType::integer) v = std::trunc(v);
    if (declare(p.name, p.type, v) == -2)
      log::warn("{}: Animator parameter \"{}\" is declared twice with different types", object().path(), p.name);
  }
  runs_.resize(motions.size());
  for (size_t i = 0; i < motions.size(); ++i) {
    const AnimatorMotion& m = motions[i];
    Run& r = runs_[i];
    // Progress is carried over by position, so motions added at the end do not disturb the ones
    // before them.
    if (i < old_runs.size()) {
      r.progress = old_runs[i].progress;
      r.running = old_runs[i].running;
    }
    if (std::string problem = m.check(); !problem.empty()) {
      log::warn("{}: Animator motion {}: {}; skipped", object().path(), i, problem);
      continue;
    }
    if (m.kind != MotionKind::enable) {
      r.param = declare(m.parameter, type_of(m.kind), 0);
      if (r.param < 0) {
        log::warn("{}: Animator motion {} follows \"{}\" as {}, but it is declared with another type; skipped",
                  object().path(), i, m.parameter, type_word(type_of(m.kind)));
        continue;
      }
    }
    // A target that was never set means this object; one that was set but yields null is reported
    // and skipped, not replaced by this object.
    GameObject* target = m.target.was_set() ? m.target.get() : &object();
    std::string problem;
    if (!target) {
      log::warn("{}: Animator motion {}: its target is gone; skipped", object().path(), i);
      continue;
    }
    if (!r.binding.bind(*target, m.property, m.name, &problem)) {
      log::warn("{}: Animator motion {}: {}; skipped", object().path(), i, problem);
      continue;
    }
    r.usable = true;
    // A new motion that follows a level starts at its goal, so a boolean that is initially true
    // shows the on value at once instead of animating towards it.
    if (i >= old_runs.size() &&
        (m.kind == MotionKind::boolean || m.kind == MotionKind::integer || m.kind == MotionKind::number))
      r.progress = level_on(m, r) ? 1.0f : 0.0f;
    apply(i);
  }
  built_params_ = parameters.size();
  built_motions_ = motions.size();
  built_ = true;
}

void Animator::ensure_built() {
  if (!built_ || parameters.size() != built_params_ || motions.size() != built_motions_) build();
}

// ---- parameters

Animator::Param* Animator::find(std::string_view name, unsigned accepted, const char* call) {
  // The pointer returned leads into params_, which a rebuild replaces, so callers use it at once
  // and do not keep it.
  ensure_built();
  for (Param& p : params_)
    if (p.name == name) {
      if (accepted & bit(p.type)) return &p;
      if (first_report(name))
        log::warn("{}: Animator parameter \"{}\" is a {}, not for {}", object().path(), name, type_word(p.type), call);
      return nullptr;
    }
  if (first_report(name)) log::warn("{}: Animator has no parameter \"{}\" ({})", object().path(), name, call);
  return nullptr;
}

void Animator::set_bool(std::string_view name, bool value) {
  // Triggers are accepted as well: setting one to true has the effect of set_trigger(), and false
  // that of reset_trigger().
  if (Param* p = find(name, bit(AnimatorParameterType::boolean) | bit(AnimatorParameterType::trigger), "set_bool"))
    p->value = value ? 1.0f : 0.0f;
}

bool Animator::get_bool(std::string_view name) {
  Param* p = find(name, bit(AnimatorParameterType::boolean) | bit(AnimatorParameterType::trigger), "get_bool");
  return p && p->value != 0;
}

void Animator::set_integer(std::string_view name, int value) {
  // Stored as a float, which is exact for whole numbers up to 16,777,216 in size.
  if (Param* p = find(name, bit(AnimatorParameterType::integer), "set_integer")) p->value = float(value);
}

int Animator::get_integer(std::string_view name) {
  Param* p = find(name, bit(AnimatorParameterType::integer), "get_integer");
  return p ? int(p->value) : 0;
}

void Animator::set_float(std::string_view name, float value) {
  if (!std::isfinite(value)) {
    if (first_report(name))
      log::warn("{}: Animator parameter \"{}\" cannot take a value that is not a finite number", object().path(), name);
    return;
  }
  if (Param* p = find(name, bit(AnimatorParameterType::number), "set_float")) p->value = value;
}

float Animator::get_float(std::string_view name) {
  Param* p = find(name, bit(AnimatorParameterType::number), "get_float");
  return p ? p->value : 0.0f;
}

void Animator::set_trigger(std::string_view name) {
  if (Param* p = find(name, bit(AnimatorParameterType::trigger), "set_trigger")) p->value = 1;
}

void Animator::reset_trigger(std::string_view name) {
  if (Param* p = find(name, bit(AnimatorParameterType::trigger), "reset_trigger")) p->value = 0;
}

bool Animator::has_parameter(std::string_view name) {
  ensure_built();
  return std::any_of(params_.begin(), params_.end(), [&](const Param& p) { return p.name == name; });
}

float Animator::motion_progress(size_t i) {
  ensure_built();
  // -1 lies outside the 0 to 1 range of progress, so it marks an index with no motion.
  return i < runs_.size() ? runs_[i].progress : -1.0f;
}

// ---- motions

bool Animator::level_on(const AnimatorMotion& m, const Run& r) const {
  if (r.param < 0) return false;
  float v = params_[size_t(r.param)].value;
  return m.kind == MotionKind::boolean ? v != 0 : m.is_on(v);
}

void Animator::apply(size_t i) {
  const AnimatorMotion& m = motions[i];
  runs_[i].binding.write(lerp(m.off, m.on, runs_[i].progress));
}

void Animator::awake() { ensure_built(); }

void Animator::on_enable() {
  ensure_built();
  // Enable motions start over from their off value each time the component becomes active.
  for (size_t i = 0; i < motions.size(); ++i)
    if (runs_[i].usable && motions[i].kind == MotionKind::enable) {
      runs_[i].progress = 0;
      runs_[i].running = true;
      apply(i);
    }
}

void Animator::update() {
  ensure_built();
  const Time& t = time();
  // A negative speed counts as 0, so it freezes motions and does not run them backwards.
  const float dt = (unscaled_time ? t.unscaled_delta_time : t.delta_time) * std::max(speed, 0.0f);
  for (size_t i = 0; i < motions.size(); ++i) {
    const AnimatorMotion& m = motions[i];
    Run& r = runs_[i];
    if (!r.usable) continue;
    const float before = r.progress;
    // Progress is a fraction of the duration: 0.1 s of a 0.5 s motion is a step of 0.2. A duration
    // of 0 gives a full step, so the motion completes in one update even when dt is 0.
    const float step = m.duration > 0 ? dt / m.duration : 1.0f;
    if (m.kind == MotionKind::trigger) {
      Param& p = params_[size_t(r.param)];
      if (p.value != 0) {
        // Only marked here, because other motions later in the loop may follow the same trigger
        // and must still see it set.
        p.consumed = true;
        r.progress = 0;
        r.running = true;
        apply(i);  // a restarted motion shows its off value even when frozen
      }
    }
    if (m.kind == MotionKind::trigger || m.kind == MotionKind::enable) {
      if (r.running) {
        r.progress = std::min(r.progress + step, 1.0f);
        if (r.progress >= 1) r.running = false;
      }
    } else {
      const float goal = level_on(m, r) ? 1.0f : 0.0f;
      // Moves towards the goal from wherever progress stands, so a level that flips midway
      // reverses without a jump: a 1 s motion turned off at 0.6 needs 0.6 s to return.
      r.progress = goal > r.progress ? std::min(r.progress + step, goal) : std::max(r.progress - step, goal);
    }
    if (r.progress != before) apply(i);
  }
  // Clears just the triggers that a usable motion took up in this update. One that no usable
  // motion follows stays set until a caller resets it.
  for (Param& p : params_)
    if (p.consumed) {
      p.consumed = false;
      p.value = 0;
    }
}

}  // namespace nr
