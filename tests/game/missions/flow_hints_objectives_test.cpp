// The timed hint box and the briefing texts of the objective panel.
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/text.h"
#include "game/menus/level_selection.h"
#include "game/missions/hint_controller.h"
#include "game/missions/objective_controller.h"
#include "tests/game/core/flow_fixture.h"

namespace nr::game::test {
namespace {

// Adds nothing to FlowLevel; the loaded level, the world and helpers such as text_of come from the
// base, and the name groups the hint test.
class Hints : public FlowLevel {};

TEST_F(Hints, AMessageStaysItsTimeAndOneArrivingMeanwhileIsDropped) {
  load();
  start_playing();
  auto* hints = comp<HintController>("Hub/Controller");
  // The second argument is how long the box stays, in seconds of world time, counted from this
  // call.
  hints->ShowHintBox("Can't open this room, you don't have the key", 4.0f);
  EXPECT_TRUE(active("UI/HintBox"));
  EXPECT_EQ(text_of("UI/HintText"), "Can't open this room, you don't have the key");

  world->run_seconds(2);
  hints->ShowHintBox("Cannot open, find the key and try again", 4.0f);
  EXPECT_EQ(text_of("UI/HintText"), "Can't open this room, you don't have the key") << "dropped, not queued";
  // 2 + 2.1 = 4.1 seconds after the first call, just past its 4. Had the second message restarted
  // the time, the box would stay until 6 and this check would fail.
  world->run_seconds(2.1);
  EXPECT_FALSE(active("UI/HintBox")) << "hidden 4 seconds after the first message";

  // The text dropped above is accepted now that the box is hidden, so it is the shown box that
  // blocks a message, not the wording. Its own duration of 1 second applies.
  hints->ShowHintBox("Cannot open, find the key and try again", 1.0f);
  EXPECT_TRUE(active("UI/HintBox"));
  EXPECT_EQ(text_of("UI/HintText"), "Cannot open, find the key and try again");
  world->run_seconds(1.1);
  EXPECT_FALSE(active("UI/HintBox"));
}

// Two briefings, at index 0 and 1, and seven text fields that point at the child objects by path.
// L2 alone carries a text of its own, so a panel that was not written to can be told from one that
// was.
constexpr const char* kBriefing = R"({"objects": [
  {"name": "Objective", "components": [{"type": "ObjectiveController", "fields": {
    "Objectives": [
      {"missionLine": "Mission 1", "line1": "Drive to the farm", "line2": "Mind the dog", "bullet1": "Farm",
       "bullet2": "Barn", "bullet3": "Well", "Story": "It began at night."},
      {"missionLine": "Mission 2", "line1": "Find the key", "line2": "Open the gate", "bullet1": "Key",
       "bullet2": "Gate", "bullet3": "Car", "Story": "The clown is back."}],
    "StoryText": "Objective/Story", "bullet1Text": "Objective/B1", "bullet2Text": "Objective/B2",
    "bullet3Text": "Objective/B3", "missionLineText": "Objective/Mission", "line1Text": "Objective/L1",
    "line2Text": "Objective/L2"}}],
   "children": [
     {"name": "Story", "components": [{"type": "Text"}]}, {"name": "B1", "components": [{"type": "Text"}]},
     {"name": "B2", "components": [{"type": "Text"}]}, {"name": "B3", "components": [{"type": "Text"}]},
     {"name": "Mission", "components": [{"type": "Text"}]}, {"name": "L1", "components": [{"type": "Text"}]},
     {"name": "L2", "components": [{"type": "Text", "fields": {"text": "as designed"}}]}]}]})";

TEST(Briefing, TheObjectivePanelShowsTheChosenLevelsTextsAndLeavesThemForALevelWithoutAny) {
  struct Case {
    int level;
    const char* story;
    const char* line2;
    bool reported;
  };
  // The list has two entries, so level 2 is one past its end: the texts stay as they were and the
  // log reports it. Levels 1 and 0 pick an entry by a zero-based index.
  const Case cases[] = {{1, "The clown is back.", "Open the gate", false},
                        {0, "It began at night.", "Mind the dog", false},
                        {2, "", "as designed", true}};
  log::set_stderr(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // Set before the world steps, because the controller takes its level from this static while
    // the step runs, which the LevelNumber check below confirms.
    LevelSelection::levelSelected = c.level;
    World world;
    auto r = SceneLoader(world).load_text(kBriefing, "briefing.json");
    ASSERT_TRUE(r.ok()) << r.problems[0].to_string();
    world.adopt(std::move(r.roots));
    // Opened after loading, so the captured lines come from the step alone and not from reading
    // the scene.
    log::LogCapture logs;
    world.step();
    auto text = [&](const char* p) { return world.find(p)->get_component<Text>()->text(); };
    auto* oc = world.find("Objective")->get_component<ObjectiveController>();
    EXPECT_EQ(oc->LevelNumber, c.level);
    EXPECT_EQ(text("Objective/Story"), c.story);
    EXPECT_EQ(text("Objective/L2"), c.line2);
    EXPECT_EQ(logs.contains("out of range"), c.reported) << logs.joined();
    // The remaining fields are compared for one level; "Mission 2" for level 1 also shows that the
    // index is not shifted by one.
    if (c.level == 1) {
      EXPECT_EQ(text("Objective/Mission"), "Mission 2");
      EXPECT_EQ(text("Objective/L1"), "Find the key");
      EXPECT_EQ(text("Objective/B1"), "Key");
      EXPECT_EQ(text("Objective/B2"), "Gate");
      EXPECT_EQ(text("Objective/B3"), "Car");
    }
  }
  // The static outlives this test and would still hold 2, out of range here, for whatever runs
  // next in the same process.
  LevelSelection::levelSelected = 0;
}

}  // namespace
}  // namespace nr::game::test
