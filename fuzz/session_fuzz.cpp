// Fuzz target: session scripts. The parser takes any bytes; the steps that only read or set
// values (expectations, preferences, process-wide values, fields, time scale) then run against a
// world with the game's components. Steps that advance time, load scenes or write files are
// left out: they are bounded by their own limits, not by the input's shape.
#include <cstdint>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/prefs/preferences.h"
#include "engine/scene/scene_manager.h"
#include "engine/session/session_runner.h"
#include "fuzz/fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static nr::World* world = [] {
    nr::World* w = nr::fuzz::new_world();
    w->add_service(nr::Preferences::open(":memory:"));
    w->scenes().load_file_now(w->data_dir() + "/scenes/Demo.json");
    return w;
  }();
  static const std::set<std::string, std::less<>> kRun = {"expect", "pref", "pref-delete", "global", "print", "seed",
                                                          "timescale", "set", "move", "activate", "deactivate"};
  std::ostringstream out;
  nr::SessionRunner runner(*world, out);
  std::vector<std::string> errors;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto steps = runner.parse(text, errors);
  if (steps) {
    std::vector<nr::SessionStep> run;
    for (auto& s : *steps)
      if (kRun.count(s.command)) run.push_back(s);
    runner.run(run);
  }
  world->set_time_scale(1);
  // Keys set by a script would pile up over millions of runs.
  world->service<nr::Preferences>()->delete_all();
  nr::log::clear_recent();
  return 0;
}
