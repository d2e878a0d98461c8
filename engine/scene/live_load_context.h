// LiveLoadContext: reads a value into a field of a running world (a session script's `set`, an
// edit in the inspector): references are paths resolved at once among the world's objects, and
// the first problem is kept to be shown.
#pragma once

#include <functional>
#include <string>

#include "engine/reflect/field_codec.h"

namespace nr {

class World;

class LiveLoadContext final : public LoadContext {
 public:
  explicit LiveLoadContext(World& world) : world_(world) {}
  void error(const std::string& what) override;
  void defer_ref(const std::string& path, std::function<std::string(GameObject&)> bind) override;
  // The first problem, or empty.
  const std::string& problem() const { return problem_; }

 private:
  World& world_;
  std::string problem_;
};

}  // namespace nr
