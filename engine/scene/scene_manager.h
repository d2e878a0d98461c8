// SceneManager: scenes by name or build number, from data/scenes/NAME.json, with the build list
// in data/scenes/build.json ({"scenes": ["Splash", "MainMenu", ...]}: index = build number).
// A load replaces the running scene at the end of the frame; objects marked to survive keep
// living. An asynchronous load spans several frames and reports progress rising through values
// strictly between 0.5 and 1, then completion. A name or number the build lacks, or a scene file
// with problems, is logged and the running scene stays.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/load_problem.h"
#include "engine/scene/scene_loader.h"

namespace nr {

class World;

// The progress of one asynchronous load.
class AsyncLoad {
 public:
  float progress() const { return progress_; }
  bool is_done() const { return done_; }
  bool failed() const { return failed_; }
  const std::string& scene() const { return scene_; }

 private:
  friend class SceneManager;
  std::string scene_;
  float progress_ = 0.55f;
  bool done_ = false;
  bool failed_ = false;
  int stage_ = 0;
  SceneLoader::Result staged_;
};

class SceneManager {
 public:
  explicit SceneManager(World& world);

  void load(std::string_view name);
  void load(int build_index);
  std::shared_ptr<const AsyncLoad> load_async(std::string_view name);
  std::shared_ptr<const AsyncLoad> load_async(int build_index);
  // Replaces the running scene at once (start-up, tools, tests). False if it could not load.
  bool load_now(std::string_view name);
  // Loads a file outside the build list at once (tests and the level checker).
  bool load_file_now(const std::string& path, std::vector<LoadProblem>* problems = nullptr);

  const std::string& active_name() const { return active_; }
  int active_build_index() const { return build_index_of(active_); }
  int build_index_of(std::string_view name) const;
  std::string name_of(int build_index) const;
  const std::vector<std::string>& build_list() const { return build_; }
  // What was wrong with build.json when it was read (each line names the file); --check shows them.
  const std::vector<std::string>& build_problems() const { return build_problems_; }
  std::string scene_file(std::string_view name) const;
  bool load_pending() const { return !pending_.empty() || async_ != nullptr; }

  void end_of_frame();  // the world calls this in its end-of-frame slot

 private:
  bool known(std::string_view name) const;
  bool switch_to(const std::string& name, SceneLoader::Result r);
  void read_build_list();

  World& world_;
  std::vector<std::string> build_;
  std::vector<std::string> build_problems_;
  std::string active_;
  std::string pending_;
  std::shared_ptr<AsyncLoad> async_;
};

}  // namespace nr
