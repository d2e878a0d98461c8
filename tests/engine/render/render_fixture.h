// Helpers for the render tests: a world on exact 1/16-second frames and scene text loading.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"

namespace nr::test {

constexpr float kFrame = 0.0625f;

inline std::unique_ptr<World> make_world() {
  return std::make_unique<World>(WorldOptions{.clock = std::make_unique<SimulatedClock>(kFrame)});
}

inline void load_scene(World& world, const std::string& json) {
  auto r = SceneLoader(world).load_text(json, "test");
  std::string problems;
  for (auto& p : r.problems) problems += p.to_string() + "\n";
  ASSERT_TRUE(r.ok()) << problems;
  world.adopt(std::move(r.roots));
}

}  // namespace nr::test
