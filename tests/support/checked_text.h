// What `--check` says of a scene given as text: the text is written to a file of the test's
// temporary folder and checked there, so a test sees the checker's own lines. The file is named
// after the process too: the same test may run at once in another build.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/scene/scene_checker.h"

namespace nr::test {

inline std::vector<std::string> check_scene_text(World& world, const std::string& text, const std::string& name) {
  const std::string path = ::testing::TempDir() + std::to_string(getpid()) + "_" + name;
  std::ofstream(path) << text;
  std::vector<std::string> problems = SceneChecker(world).check_scene_file(path);
  std::remove(path.c_str());
  return problems;
}

// Whether one of the lines ends in `end`.
inline bool has_line_ending(const std::vector<std::string>& lines, const std::string& end) {
  for (const std::string& l : lines)
    if (l.size() >= end.size() && l.compare(l.size() - end.size(), end.size(), end) == 0) return true;
  return false;
}

inline std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  return all;
}

}  // namespace nr::test
