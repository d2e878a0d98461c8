// SceneChecker: loads every scene and template under a data folder without starting them and
// reports every problem at once: load errors, required references left null, and the array
// sizes and invariants components demand of scene data (Component::check_data).
#pragma once

#include <string>
#include <vector>

namespace nr {

class World;

class SceneChecker {
 public:
  explicit SceneChecker(World& world) : world_(world) {}
  // Each problem is one line naming file, object path, component and field.
  std::vector<std::string> check_all();
  std::vector<std::string> check_scene_file(const std::string& path);

 private:
  World& world_;
};

}  // namespace nr
