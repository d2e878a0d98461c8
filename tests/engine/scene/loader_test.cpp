// Every broken scene file gets a precise error: file, object path, component, field, expected.
#include <gtest/gtest.h>

#include "engine/scene/scene_loader.h"
#include "tests/support/recorder.h"

namespace nr::test {
namespace {

struct BrokenCase {
  const char* json;
  const char* expected;  // a part of the first problem's text
};

class LoaderErrors : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(LoaderErrors, NameWhereAndWhat) {
  World world;
  auto r = SceneLoader(world).load_text(GetParam().json, "level.json");
  ASSERT_FALSE(r.ok());
  EXPECT_TRUE(r.roots.empty()) << "nothing half-built is kept";
  std::string all;
  for (auto& p : r.problems) all += p.to_string() + "\n";
  EXPECT_NE(all.find(GetParam().expected), std::string::npos) << all;
}

INSTANTIATE_TEST_SUITE_P(
    Table, LoaderErrors,
    ::testing::Values(
        BrokenCase{R"({"objects": [)", "level.json: not valid JSON: line 1, column"},
        BrokenCase{R"([])", "expected an object with \"objects\""},
        BrokenCase{R"({"objects": [{"name": "A", "colour": 1}]})", "level.json: A colour: unknown key"},
        BrokenCase{R"({"objects": [{"tag": "x"}]})", "name: expected a non-empty name"},
        BrokenCase{R"({"objects": [{"name": "A", "layer": 40}]})", "A layer: expected a layer number 0..31"},
        BrokenCase{R"({"objects": [{"name": "A", "position": [1, 2]}]})", "A position: expected [x, y, z], got an array of 2"},
        BrokenCase{R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                   "A components[0]: unknown component type \"Nope\""},
        BrokenCase{R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "fields": {"count": "3"}}]}]})",
                   "A (Recorder) count: expected a whole number, got a string"},
        BrokenCase{R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "fields": {"count": 2.5}}]}]})",
                   "A (Recorder) count: expected a whole number"},
        BrokenCase{R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "fields": {"lable": "x"}}]}]})",
                   "A (Recorder) lable: unknown field"},
        BrokenCase{R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Recorder", "fields": {"other": "A/C"}}]}]}]})",
                   "A/B (Recorder) other: the path \"A/C\" points nowhere"},
        BrokenCase{R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "fields": {"friends": ["A", 3]}}]}]})",
                   "A (Recorder) friends[1]: expected a path or null, got a whole number"},
        BrokenCase{R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Recorder", "fields": {"friends": ["A"]}}]}]})",
                   "B (Recorder) friends[0]: \"A\" has no Recorder"},
        BrokenCase{R"({"objects": [{"name": "A", "template": "../../etc/passwd"}]})", "template: expected a template name"}));

TEST(Loader, ReportsEveryProblemOfAFileAtOnce) {
  World world;
  auto r = SceneLoader(world).load_text(
      R"({"objects": [{"name": "A", "layer": -1, "components": [{"type": "Nope"}, {"type": "Recorder", "fields": {"count": true}}]}]})",
      "f.json");
  EXPECT_EQ(r.problems.size(), 3u);
}

}  // namespace
}  // namespace nr::test
