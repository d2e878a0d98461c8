// An enum field read from scene data takes one of its named values, by name or by number; any
// other number is a load error that `--check` names, as the code switches on the value.
#include <gtest/gtest.h>

#include "engine/render/light.h"
#include "engine/render/primitive_mesh.h"
#include "tests/support/checked_text.h"

namespace nr::test {
namespace {

struct EnumCase {
  const char* component;
  const char* fields;
  const char* problem;  // the end of the checker's line; null: the scene is sound
};

TEST(EnumFields, ANumberMustBeOneOfTheNamedValues) {
  const EnumCase cases[] = {
      {"Light", R"({"light_type": 2})", nullptr},
      {"Light", R"({"light_type": "spot"})", nullptr},
      {"Light", R"({"light_type": 7})",
       "L (Light) light_type: unknown value 7 (the values are directional 0, point 1, spot 2)"},
      {"Light", R"({"light_type": -1})",
       "L (Light) light_type: unknown value -1 (the values are directional 0, point 1, spot 2)"},
      {"Light", R"({"light_type": "sun"})", "L (Light) light_type: unknown value \"sun\""},
      {"PrimitiveMesh", R"({"shape": 4})", nullptr},
      {"PrimitiveMesh", R"({"shape": 5})",
       "L (PrimitiveMesh) shape: unknown value 5 (the values are box 0, sphere 1, capsule 2, cylinder 3, plane 4)"},
  };
  for (const EnumCase& c : cases) {
    SCOPED_TRACE(std::string(c.component) + " " + c.fields);
    World world;
    const std::string scene = std::string(R"({"objects": [{"name": "L", "components": [{"type": ")") + c.component +
                              R"(", "fields": )" + c.fields + "}]}]}";
    const auto problems = check_scene_text(world, scene, "enum_field.json");
    if (!c.problem)
      EXPECT_TRUE(problems.empty()) << joined(problems);
    else
      EXPECT_TRUE(has_line_ending(problems, c.problem)) << joined(problems);
  }
}

}  // namespace
}  // namespace nr::test
