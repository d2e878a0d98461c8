// A path names the same object whichever way it is looked up: from the world, from an object
// below it, or as a reference in scene data.
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/scene/scene_loader.h"
#include "tests/support/recorder.h"

namespace nr::test {
namespace {

// Two Doors and one named "Door[x]", each with a Hinge labelled by its recorder: at the top of
// the scene, and again under Yard.
constexpr const char* kDoors = R"(
  {"name": "Door", "children": [{"name": "Hinge", "components": [{"type": "Recorder", "fields": {"label": "first"}}]}]},
  {"name": "Door", "children": [{"name": "Hinge", "components": [{"type": "Recorder", "fields": {"label": "second"}}]}]},
  {"name": "Door[x]", "children": [{"name": "Hinge", "components": [{"type": "Recorder", "fields": {"label": "named x"}}]}]})";

std::string scene_with(const std::string& more) {
  return std::string(R"({"objects": [)") + kDoors + R"(, {"name": "Yard", "children": [)" + kDoors + "]}" + more + "]}";
}

std::string label_of(const GameObject* o) {
  if (!o) return "none";
  if (o->child_count() > 0) o = o->child(0);
  const Recorder* r = o->get_component<Recorder>();
  return r ? r->label : "?";
}

TEST(ObjectPaths, OneReadingForTheWorldTheObjectAndSceneReferences) {
  struct Case {
    const char* path;
    const char* found;
  };
  const Case cases[] = {
      {"Door/Hinge", "first"},        {"Door[0]/Hinge", "first"},   {"Door[1]/Hinge", "second"},
      {"Door[1]", "second"},          {"Door[x]", "named x"},       {"Door[x]/Hinge", "named x"},
      {"Door[2]/Hinge", "none"},      {"Door[]/Hinge", "none"},     {"Door[-1]/Hinge", "none"},
      {"Door[99999999]", "none"},
  };
  log::set_stderr(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string path = c.path;
    World world;
    auto r = SceneLoader(world).load_text(scene_with(""), "paths.json");
    ASSERT_TRUE(r.ok()) << r.problems[0].to_string();
    world.adopt(std::move(r.roots));
    EXPECT_EQ(label_of(world.find_path(path, true)), c.found) << "from the world";
    EXPECT_EQ(label_of(world.find_path("Yard", true)->find_child(path)), c.found) << "from an object";

    const std::string probes = R"(, {"name": "Probe", "components": [{"type": "Recorder", "fields": {"other": ")" + path +
                               R"("}}, {"type": "Recorder", "fields": {"other": "Yard/)" + path + R"("}}]})";
    auto p = SceneLoader(world).load_text(scene_with(probes), "probes.json");
    const bool resolves = std::string(c.found) != "none";
    ASSERT_EQ(p.ok(), resolves) << (p.problems.empty() ? "" : p.problems[0].to_string());
    if (!resolves) continue;
    const std::vector<Recorder*> refs = p.roots.back()->get_components<Recorder>();
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(label_of(refs[0]->other.get()), c.found) << "as a reference from the top";
    EXPECT_EQ(label_of(refs[1]->other.get()), c.found) << "as a reference below Yard";
  }
}

}  // namespace
}  // namespace nr::test
