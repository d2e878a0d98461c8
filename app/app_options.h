// What the nightrun command line asks for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nr::app {

struct AppOptions {
  bool headless = false;
  bool check = false;
  bool autoplay = false;
  int level = -1;
  std::string operation;  // with autoplay: "1" to "5" or "all" (the soldier's operations)
  std::string pilot = "steady";  // with autoplay: "steady", "bold" (a good player) or "person"
  std::string script;
  std::string record;  // write the run down for a replay, into this file
  std::string replay;  // play this recorded run again and check its state hashes
  std::vector<std::string> params;  // NAME=VALUE, read by the script as ${NAME}
  std::string prefs;        // empty: the user's data folder
  std::string data_dir;     // empty: the build's data folder
  std::string scene;        // empty: build number 0
  std::string log_file;
  std::string config_url;
  std::string screenshot;
  double screenshot_at = 0;
  std::vector<std::string> hold;  // controls held from the start
  double seconds = 0;       // headless run length without a script (0: until quit)
  uint64_t seed = 0;
  bool quiet = false;
  bool window = false;
  bool fps = false;  // the frames-per-second readout from the start (F3 toggles it)
  bool fullscreen = false;
  int max_fps = 60;
};

}  // namespace nr::app
