// SceneLoader: builds objects from scene data (JSON, see docs/scene-data.md), off-world and
// inactive, checking everything: unknown keys, types and fields, wrong value types, paths that
// point nowhere. Every problem of the file is collected; if there is any, nothing is kept, so a
// scene never starts half-built. Object trees are at most kMaxObjectDepth levels deep.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/json/json_value.h"
#include "engine/scene/load_problem.h"

namespace nr {

class World;

class SceneLoader {
 public:
  explicit SceneLoader(World& world) : world_(world) {}

  struct Result {
    std::vector<std::unique_ptr<GameObject>> roots;
    std::vector<LoadProblem> problems;
    bool ok() const { return problems.empty(); }
  };

  Result load_file(const std::string& path) const;
  Result load_text(std::string_view text, const std::string& label) const;
  Result load_doc(const JsonValue& doc, const std::string& label) const;

  // Scene and template names are plain names: letters, digits, '_', '-', ' ' and inner '/'.
  static bool valid_name(std::string_view name);
  // An object's name: not empty, no '/', no control character.
  static bool valid_object_name(std::string_view name);

  // The deepest tree of objects a scene or template may build, template copies included. Files
  // are read under JsonValue's limits (256 levels of nesting, kMaxBytes).
  static constexpr size_t kMaxObjectDepth = 128;

 private:
  World& world_;
};

}  // namespace nr
