// Templates (prefabs): object trees in data/templates/NAME.json, loaded once on first use and
// kept off-world, never started. Copies are made with World::instantiate, references inside
// the tree remapped to the copy.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/scene/load_problem.h"

namespace nr {

class World;

class TemplateLibrary {
 public:
  explicit TemplateLibrary(World& world) : world_(world) {}
  // The template's root, or null (the problems are logged once).
  const GameObject* get(std::string_view name);
  // Loads one template and returns its problems (the checker uses this).
  std::vector<LoadProblem> check(std::string_view name);
  std::vector<std::string> names() const;  // every template file under data/templates
  // Adds a template built in code (tests, generated content).
  void add(std::string name, std::unique_ptr<GameObject> root);

 private:
  World& world_;
  std::map<std::string, std::unique_ptr<GameObject>, std::less<>> loaded_;
  std::map<std::string, std::vector<LoadProblem>, std::less<>> failed_;
  std::vector<std::string> loading_;  // guards against a template that contains itself
};

}  // namespace nr
