// The live inspector, headless: the tree opens where asked, the chosen object's fields read
// live and plain ones take edits and steps (bad ones are refused with the reason); the panel
// fills its rows, pauses and steps one frame, and costs nothing while closed.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/inspect/inspector_model.h"
#include "engine/inspect/inspector_panel.h"
#include "engine/log/log.h"
#include "engine/render/primitive_mesh.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace nr::test {
namespace {

// One field of each kind the inspector treats differently. The tests address fields by row: row 0
// is the component's heading and the fields follow in declared order, so lit is 1, count 2, level
// 3, label 4 and marks 5. Reordering or inserting fields breaks those numbers.
class Gauge : public Component {
  NR_COMPONENT(Gauge, Component)
 public:
  NR_FIELD(bool, lit, "shows a light") = false;
  NR_FIELD(int, count, "a whole number") = 3;
  NR_FIELD(float, level, "a number") = 0.5f;
  NR_FIELD(std::string, label, "a text") = "fuel";
  NR_FIELD(std::vector<float>, marks, "a list") = {1, 2};
  static void reflect(TypeBuilder<Gauge>&) {}
};
// The scene text in SetUp names this component by its type, so it has to be registered before the
// scene loads.
NR_REGISTER_COMPONENT(Gauge)

class Inspect : public ::testing::Test {
 protected:
  // Builds a small scene for each test: Car with a Gauge and two children, one of them inactive,
  // plus Sky and Gate. The loaded roots are not part of the world until adopt() takes them over.
  // If loading fails, the ASSERT keeps the test body from running on an empty world.
  void SetUp() override {
    log::set_stderr(false);
    UiSystem::of(world).set_screen_size({1280, 720});
    auto r = SceneLoader(world).load_text(R"({"objects": [
      {"name": "Car", "components": [{"type": "Gauge"}], "children": [
        {"name": "Wheel"}, {"name": "Light", "active": false}]},
      {"name": "Sky"},
      {"name": "Gate", "components": [{"type": "BoxCollider", "fields": {"size": [2, 3, 4], "center": [0, 1, 0], "is_trigger": true}}]}]})", "inspect-test");
    ASSERT_TRUE(r.ok());
    world.adopt(std::move(r.roots));
  }
  // The log setting is shared by the whole process, so it is put back for the tests that run after
  // this one.
  void TearDown() override { log::set_stderr(true); }
  // Looks the component up at each call and relies on the scene above holding it; neither pointer
  // is checked.
  Gauge& gauge() { return *world.find_path("Car", false)->get_component<Gauge>(); }

  World world;
};

// Flattens rows to text so a whole tree compares in one go: a dot for each level of depth and "
// off" for an inactive object, as in ".Light off".
std::vector<std::string> names(const std::vector<InspectorModel::TreeRow>& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(std::string(size_t(r.depth), '.') + r.name + (r.active ? "" : " off"));
  return out;
}

TEST_F(Inspect, TheTreeShowsRootsAndTheChildrenOfOpenedObjects) {
  InspectorModel m(world);
  EXPECT_EQ(names(m.tree()), (std::vector<std::string>{"Car", "Sky", "Gate"}));
  m.toggle("Car");
  EXPECT_EQ(names(m.tree()), (std::vector<std::string>{"Car", ".Wheel", ".Light off", "Sky", "Gate"}));
  m.toggle("Car");
  EXPECT_EQ(m.tree().size(), 3u);
}

TEST_F(Inspect, FieldsReadLiveAndPlainOnesTakeEditsAndSteps) {
  InspectorModel m(world);
  m.select("Car");
  auto rows = m.fields();
  // The heading of the Gauge plus its five fields.
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0].kind, InspectorModel::Kind::heading);
  EXPECT_EQ(rows[0].value, "on");
  gauge().count = 7;
  EXPECT_EQ(m.fields()[2].value, "7") << "values are read afresh";

  struct Case {
    const char* what;
    size_t row;
    std::function<std::string(InspectorModel&)> act;
    // An empty string means the edit must succeed, and null means that any message will do, for a
    // case where the wording is not fixed.
    const char* problem;
    std::function<bool(Gauge&)> holds;
  };
  // The rows run in order on one gauge and build on each other, so they cannot be shuffled. Count
  // was set to 7 above, steps to 6 and must still be 6 after the refused string; level goes 0.5,
  // 0.6, 2.5 and must stay 2.5 after "fast".
  const Case cases[] = {
      {"a flag flips", 1, [](InspectorModel& x) { return x.nudge(1, +1); }, "", [](Gauge& g) { return g.lit; }},
      {"a whole number steps by one", 2, [](InspectorModel& x) { return x.nudge(2, -1); }, "", [](Gauge& g) { return g.count == 6; }},
      {"a number steps by a tenth, at least 0.1", 3, [](InspectorModel& x) { return x.nudge(3, +1); }, "", [](Gauge& g) { return std::fabs(g.level - 0.6f) < 1e-6f; }},
      {"a number takes a typed value", 3, [](InspectorModel& x) { return x.edit(3, "2.5"); }, "", [](Gauge& g) { return g.level == 2.5f; }},
      {"a text takes a typed value", 4, [](InspectorModel& x) { return x.edit(4, "\"oil\""); }, "", [](Gauge& g) { return g.label == "oil"; }},
      {"a text has no step", 4, [](InspectorModel& x) { return x.nudge(4, +1); }, "label has no step: type its value", [](Gauge& g) { return g.label == "oil"; }},
      {"a list is left to scene data", 5, [](InspectorModel& x) { return x.edit(5, "[3]"); }, "marks is not a plain field: edit it in the scene data", [](Gauge& g) { return g.marks.size() == 2; }},
      {"a value of the wrong kind", 2, [](InspectorModel& x) { return x.edit(2, "\"many\""); }, "expected a whole number, got a string", [](Gauge& g) { return g.count == 6; }},
      {"what is not a value", 3, [](InspectorModel& x) { return x.edit(3, "fast"); }, nullptr, [](Gauge& g) { return g.level == 2.5f; }},
      {"the component switched off", 0, [](InspectorModel& x) { return x.nudge(0, +1); }, "", [](Gauge& g) { return !g.enabled(); }},
      {"a row past the end", 0, [](InspectorModel& x) { return x.edit(99, "1"); }, "no such field", [](Gauge&) { return true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string problem = c.act(m);
    if (c.problem) EXPECT_EQ(problem, c.problem);
    else EXPECT_NE(problem, "");
    EXPECT_TRUE(c.holds(gauge()));
  }
  m.select("Car/Gone");
  EXPECT_TRUE(m.fields().empty());
}

TEST_F(Inspect, ThePanelFillsItsRowsPausesStepsAndCostsNothingClosed) {
  // The counter is static and not tied to one panel, so the test compares it with an earlier
  // reading instead of with zero.
  const uint64_t before = InspectorPanel::refreshes();
  world.run_frames(10);
  EXPECT_EQ(InspectorPanel::refreshes(), before) << "closed, nothing of it runs";

  ASSERT_TRUE(InspectorPanel::toggle(world));
  // This reference is good only until the toggle near the end closes the panel; after that find()
  // returns null.
  InspectorPanel& panel = *InspectorPanel::find(world);
  world.run_frames(2);
  EXPECT_GT(InspectorPanel::refreshes(), before);
  auto text = [&](const std::string& path) { return world.find_path("Inspector/" + path, true)->get_component<Text>()->text(); };
  EXPECT_EQ(text("Tree0/Label"), "+ Car");

  // A tap on the first row chooses the car and opens it.
  ASSERT_TRUE(UiSystem::of(world).tap(*world.find_path("Inspector/Tree0", true)->get_component<Button>()));
  // The tap changes the choice, but labels are only read after another frame has refreshed them.
  world.run_frames(1);
  EXPECT_EQ(text("Tree0/Label"), "- Car  <");
  EXPECT_EQ(text("Tree1/Label"), "     Wheel");
  EXPECT_EQ(text("Field0"), "Gauge (on)");
  EXPECT_EQ(text("Field3"), "   level = 0.5");
  // The number is the field's row, as in the model, so this steps level by a tenth from 0.5 to
  // 0.6.
  panel.More(3);
  world.run_frames(1);
  EXPECT_EQ(text("Field3"), "   level = 0.6");

  panel.Pause();
  const double t = world.time().time;
  world.run_frames(5);
  EXPECT_EQ(world.time().time, t) << "paused";
  panel.Step();
  // Five frames run but game time moves by just one frame of 1/60 s, so the step has to pause
  // again by itself.
  world.run_frames(5);
  EXPECT_NEAR(world.time().time - t, 1.0 / 60, 1e-6) << "one frame, then paused again";
  EXPECT_EQ(text("Scale"), "time x1 (paused)");

  // Shapes: the trigger drawn where it is, see-through amber, following the object.
  world.find_path("Gate", false)->transform().set_position({10, 0, 0});
  panel.Shapes();
  world.run_frames(1);
  // The drawn shape is found under the shapes object by the name of the object it belongs to.
  GameObject* drawn = world.find_path(std::string(InspectorPanel::kShapesName) + "/Gate", false);
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(drawn->get_component<PrimitiveMesh>()->size, (Vec3{2, 3, 4}));
  EXPECT_LT(drawn->get_component<PrimitiveMesh>()->color.a, 1.0f);
  world.find_path("Gate", false)->transform().set_position({20, 0, 0});
  world.run_frames(1);
  // The object's position plus the collider's center: (20, 0, 0) + (0, 1, 0) = (20, 1, 0). The
  // pointer was fetched before the move, so the shape must be moved along, not built anew each
  // frame.
  EXPECT_EQ(drawn->transform().position(), (Vec3{20, 1, 0}));
  panel.Fold();
  // Folding deactivates the row without removing it, so the lookup must still find it while it is
  // inactive.
  EXPECT_FALSE(world.find_path("Inspector/Tree0", true)->active_self()) << "folded to its bar";
  EXPECT_TRUE(world.find_path("Inspector/Shapes", true)->active_self());
  panel.Fold();
  EXPECT_TRUE(world.find_path("Inspector/Tree0", true)->active_self());

  // The panel is closed while play is paused and shapes are shown, so closing has to undo both.
  // The toggle returns whether the panel is now open.
  EXPECT_FALSE(InspectorPanel::toggle(world));
  world.run_frames(1);
  EXPECT_EQ(world.find_path(InspectorPanel::kShapesName, false), nullptr) << "closing takes the shapes away";
  EXPECT_EQ(InspectorPanel::find(world), nullptr);
  EXPECT_EQ(world.time().time_scale, 1.0f) << "closing lets play go on";
  // Read after the closing frame, so that a last refresh during closing would not count against
  // the ten frames that follow.
  const uint64_t closed = InspectorPanel::refreshes();
  world.run_frames(10);
  EXPECT_EQ(InspectorPanel::refreshes(), closed);
}

}  // namespace
}  // namespace nr::test
