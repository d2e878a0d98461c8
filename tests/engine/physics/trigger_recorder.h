// A component that writes down the trigger reports its object receives.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/reflect/type_builder.h"

namespace nr::test {

// One log is shared by every recorder in the process, so its order shows the order of reports
// across objects. It outlives a test, so a fixture has to clear it first.
inline std::vector<std::string>& trigger_log() {
  static std::vector<std::string> log;
  return log;
}

class TriggerRecorder : public Component {
  NR_COMPONENT(TriggerRecorder, Component)
 public:
  std::function<void(TriggerRecorder&, Collider&, bool enter)> hook;
  int enters = 0, exits = 0;

  static void reflect(TypeBuilder<TriggerRecorder>&) {}
  void on_trigger_enter(Collider& other) override { note(other, true); }
  void on_trigger_exit(Collider& other) override { note(other, false); }

 private:
  void note(Collider& other, bool enter) {
    (enter ? enters : exits)++;
    trigger_log().push_back(object().name() + (enter ? " enter " : " exit ") + other.object().name());
    // Runs last, so a hook that throws or turns the object off still leaves its count and log
    // line.
    if (hook) hook(*this, other, enter);
  }
};

}  // namespace nr::test
