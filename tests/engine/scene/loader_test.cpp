// Every broken scene file gets a precise error: file, object path, component, field, expected.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/scene_loader.h"
#include "engine/scene/template_library.h"
#include "tests/support/recorder.h"

namespace nr::test {
namespace {

// Feeds the scene loader broken texts and checks the problems it reports. Most cases are rows of a
// table: each is loaded into a fresh world, must fail without keeping a root, and must give a
// message that holds the expected text. Two small builders make texts too long or too regular to
// write out. The tests after the table cover the bound on object depth, which counts objects from
// templates too, and the reporting of several problems by one load.
struct BrokenCase {
  std::string json;
  const char* expected;  // a part of the first problem's text
};

// The value goes in as raw JSON, not quoted, so a case can pass brackets or an oversized number:
// "count" and "1e400" give "count": 1e400.
std::string component_with(const std::string& field, const std::string& value) {
  return R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "fields": {")" + field + "\": " + value +
         "}}]}]}";
}

// Wraps the object Leaf in depth objects named N, so the tree is depth + 1 objects deep. In the
// text each wrapper opens an object and an array, two JSON levels for one level of the tree.
std::string nested_children(int depth) {
  std::string s = R"({"objects": [)";
  for (int i = 0; i < depth; ++i) s += R"({"name": "N", "children": [)";
  s += R"({"name": "Leaf"})";
  for (int i = 0; i < depth; ++i) s += "]}";
  return s + "]}";
}

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// BrokenCase. The cut to 80 characters matters because some cases are over 100000 characters long.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.json.substr(0, 80); }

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

// The column 334 can be worked out: 83 characters come before the value and six levels are open
// there, so 250 brackets reach level 256 and the 251st, at column 83 + 251, is one too many. Some
// integers sit just past a limit: 9223372036854775808 is one above the largest signed 64-bit
// value, -2147483649 one below the smallest 32-bit value.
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
        BrokenCase{R"({"objects": [{"name": "A", "template": "../../etc/passwd"}]})", "template: expected a template name"},
        // Probes from outside: depth, numbers past their type, names no path can write.
        BrokenCase{component_with("label", std::string(100000, '[') + std::string(100000, ']')),
                   "not valid JSON: line 1, column 334: key \"label\": nested deeper than 256 levels"},
        BrokenCase{nested_children(100000), "nested deeper than 256 levels"},
        BrokenCase{component_with("count", "1e400"), "key \"count\": the number 1e400 is out of range"},
        BrokenCase{component_with("count", "9223372036854775808"),
                   "A (Recorder) count: line 1: 9223372036854775808 is out of range (-2147483648 to 2147483647)"},
        BrokenCase{component_with("count", "9223372036854775807"), "9223372036854775807 is out of range"},
        BrokenCase{component_with("count", "-2147483649"), "-2147483649 is out of range"},
        BrokenCase{R"({"objects": [{"name": "A\u0000B"}]})", "name: expected a non-empty name without '/' or control characters"},
        BrokenCase{R"({"objects": [{"name": "A", "layer": 9223372036854775807}]})", "A layer: expected a layer number 0..31"}));

// Templates placed inside templates could nest without end: the whole tree is bounded.
TEST(Loader, TemplateCopiesCannotNestTheTreePastItsBound) {
  World world;
  auto root = world.make_detached("Deep");
  GameObject* at = root.get();
  for (int i = 0; i < 120; ++i) {
    auto child = world.make_detached("N");
    // Taken before child is moved away below; the object lives on in the tree, so the pointer
    // serves as the next parent.
    GameObject* next = child.get();
    world.adopt_child_detached(*at, std::move(child));
    at = next;
  }
  world.templates().add("Deep", std::move(root));
  // The 16 is the length of the Leaf text being replaced. The template is 121 objects deep, its
  // root and 120 below it, so under 8 wrappers it reaches level 129, one past the bound of 128.
  auto r = SceneLoader(world).load_text(nested_children(8).replace(nested_children(8).find(R"({"name": "Leaf"})"), 16,
                                                                    R"({"template": "Deep"})"),
                                        "deep.json");
  ASSERT_FALSE(r.ok());
  EXPECT_TRUE(r.roots.empty());
  EXPECT_EQ(r.problems[0].to_string(), "deep.json: N: objects nested more than 128 levels deep");
  // Under a single parent the same template reaches 1 + 121 = 122 levels and fits.
  auto fits = SceneLoader(world).load_text(R"({"objects": [{"name": "A", "children": [{"template": "Deep"}]}]})", "ok.json");
  EXPECT_TRUE(fits.ok()) << fits.problems[0].to_string();
}

// 120 wrappers and Leaf make 121 objects, within the bound of 128. The text nests 2 + 240 + 1 =
// 243 levels, within the JSON bound of 256.
TEST(Loader, ADeepButBoundedTreeLoads) {
  World world;
  auto r = SceneLoader(world).load_text(nested_children(120), "deep.json");
  EXPECT_TRUE(r.ok()) << (r.problems.empty() ? "" : r.problems[0].to_string());
}

TEST(Loader, ReportsEveryProblemOfAFileAtOnce) {
  World world;
  auto r = SceneLoader(world).load_text(
      R"({"objects": [{"name": "A", "layer": -1, "components": [{"type": "Nope"}, {"type": "Recorder", "fields": {"count": true}}]}]})",
      "f.json");
  // The three are the layer -1, the unknown type and the boolean count, so loading goes on past a
  // problem to find the next.
  EXPECT_EQ(r.problems.size(), 3u);
}

}  // namespace
}  // namespace nr::test
