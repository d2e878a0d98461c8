// A component whose named operations take every argument kind and record each call, so tests
// can see exactly what a button or slider called, with what, in what order.
#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/reflect/type_builder.h"

namespace nr::test {

class UiRecorder : public Component {
  NR_COMPONENT(UiRecorder, Component)
 public:
  std::string label;
  static std::vector<std::string>& calls() {
    static std::vector<std::string> c;
    return c;
  }

  static void reflect(TypeBuilder<UiRecorder>& t) {
    t.field("label", &UiRecorder::label);
    t.op("Ping", &UiRecorder::Ping);
    t.op("Flag", &UiRecorder::Flag);
    t.op("Count", &UiRecorder::Count);
    t.op("Amount", &UiRecorder::Amount);
    t.op("Say", &UiRecorder::Say);
    t.op("Show", &UiRecorder::Show);
    t.op("Fail", &UiRecorder::Fail);
  }

  void Ping() { note("Ping()"); }
  void Flag(bool b) { note(std::string("Flag(") + (b ? "true" : "false") + ")"); }
  void Count(int n) { note("Count(" + std::to_string(n) + ")"); }
  void Amount(float f);
  void Say(const std::string& s) { note("Say(" + s + ")"); }
  void Show(GameObject* o) { note("Show(" + (o ? o->path() : std::string("null")) + ")"); }
  // Raises a scene error, as an operation reaching an empty reference does.
  void Fail();

 private:
  void note(const std::string& what) { calls().push_back(label.empty() ? what : label + "." + what); }
};

}  // namespace nr::test
