// A component that records every lifecycle call into a shared log, for order tests. Each test
// program that uses it registers it once (NR_REGISTER_COMPONENT(Recorder) in its own source).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"

namespace nr::test {

inline std::vector<std::string>& calls() {
  static std::vector<std::string> c;
  return c;
}

class Recorder : public Component {
  NR_COMPONENT(Recorder, Component)
 public:
  std::string label = "?";
  Ref<GameObject> other;
  std::vector<Ref<Recorder>> friends;
  int count = 0;
  std::function<void(Recorder&, const std::string&)> hook;  // runs after recording a step

  static void reflect(TypeBuilder<Recorder>& t) {
    t.field("label", &Recorder::label);
    t.field("other", &Recorder::other);
    t.field("friends", &Recorder::friends);
    t.field("count", &Recorder::count);
    t.op("Ping", &Recorder::Ping);
    t.op("Add", &Recorder::Add);
  }
  void Ping() { note("Ping"); }
  void Add(int n) {
    count += n;
    note("Add");
  }

  void awake() override { note("awake"); }
  void on_enable() override { note("enable"); }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void late_update() override { note("late"); }
  void fixed_update() override { note("fixed"); }
  void on_disable() override { note("disable"); }
  void on_destroy() override { note("destroy"); }

  void note(const std::string& step) {
    calls().push_back(label + "." + step);
    if (hook) hook(*this, step);
  }
};

}  // namespace nr::test
