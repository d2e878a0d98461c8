// Mid-level camera shots with typed captions, cut-offs, and the caption typewriter.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/text.h"
#include "game/core/hint_model.h"
#include "game/missions/activate_mid_scene.h"
#include "game/missions/starting_effect_small.h"
#include "game/missions/ui_text_type_writer.h"
#include "tests/game/player/play_fixture.h"

namespace nr::game::play_test {
namespace {

// Shot 0 swaps Cam1 for Cam2 at 1.5 s and gives way to shot 1 at about 3 s; shot 1 runs for about
// 2 s more. The waits in the tests are chosen to land on either side of these times.
class MidScene : public PlayLevel {
 protected:
  void SetUp() override {
    PlayLevel::SetUp();
    load();
    world->set_time_scale(1);
  }
  std::string caption() const { return comp<Text>("UI/Caption")->text(); }
  bool caption_shown() const { return shown("UI/Caption"); }
};

TEST_F(MidScene, ShotsPlayInTurnWithCamerasLightAndTypedCaptions) {
  obj("MidScene")->set_active(true);
  EXPECT_TRUE(shown("MidScene/Shot0"));
  EXPECT_FALSE(shown("MidScene/Shot1"));
  EXPECT_FALSE(shown("Sun")) << "the first shot plays with the main light off";
  EXPECT_TRUE(caption_shown());
  EXPECT_TRUE(shown("MidScene/Shot0/Cam1"));
  EXPECT_FALSE(shown("MidScene/Shot0/Cam2"));

  run(0.3);
  const std::string part = caption();
  // At 0.055 s a character 0.3 s gives 5.45, and the first character is there at once, so about 6;
  // the range allows one either way.
  EXPECT_GE(part.size(), 5u);
  EXPECT_LE(part.size(), 7u);
  EXPECT_EQ(std::string("Jason is near").rfind(part, 0), 0u) << part;
  run(0.7);
  EXPECT_EQ(caption(), "Jason is near");

  run(0.6);  // 1.6 s: the second half
  EXPECT_FALSE(shown("MidScene/Shot0/Cam1"));
  EXPECT_TRUE(shown("MidScene/Shot0/Cam2"));
  EXPECT_LT(caption().size(), 3u) << "the second caption types afresh";
  run(1.0);  // slowness 2: 0.11 s a character
  // The caption began at 1.5 s, so at 2.6 s it has had 1.1 s, or about 10 of its 15 characters.
  EXPECT_GT(caption().size(), 6u);
  EXPECT_LT(caption().size(), 15u);
  EXPECT_EQ(std::string("Run to the gate").rfind(caption(), 0), 0u);

  run(0.5);  // 3.1 s: the second shot
  EXPECT_FALSE(shown("MidScene/Shot0"));
  EXPECT_TRUE(shown("MidScene/Shot1"));
  EXPECT_TRUE(shown("Sun"));
  run(0.5);
  EXPECT_EQ(caption(), "Hide");

  comp<HintModel>("Hub/Model")->HintBox->set_active(true);
  run(1.6);  // 5.2 s: the end
  EXPECT_FALSE(shown("MidScene"));
  EXPECT_FALSE(shown("MidScene/Shot1"));
  EXPECT_FALSE(caption_shown());
  EXPECT_FALSE(shown("UI/HintBox"));
  // Set by an ordinary end too, so this flag does not tell a cut scene from one that ran through.
  EXPECT_TRUE(comp<ActivateMidScene>("MidScene")->forceStopped);
  EXPECT_EQ(world->error_count(), 0u);
}

TEST_F(MidScene, ASkipMovesToTheNextShot) {
  obj("MidScene")->set_active(true);
  run(0.2);
  call(comp<ActivateMidScene>("MidScene"), [&] { comp<ActivateMidScene>("MidScene")->StoppingEffect(); });
  EXPECT_FALSE(shown("MidScene/Shot0"));
  EXPECT_TRUE(shown("MidScene/Shot1"));
  // Only 2.4 s in all, less than shot 0 alone takes when left to run: a skip drops its remaining
  // wait and shot 1 then gets its own time.
  run(2.2);
  EXPECT_FALSE(shown("MidScene"));
}

TEST_F(MidScene, ACutShotNeverSwitchesCamerasAgain) {
  obj("MidScene")->set_active(true);
  run(0.5);
  obj("MidScene")->set_active(false);
  auto* shot = comp<StartingEffectSmall>("MidScene/Shot0");
  EXPECT_TRUE(shot->isForceStopped);
  EXPECT_FALSE(caption_shown());
  EXPECT_FALSE(comp<StartingEffectSmall>("MidScene/Shot1")->isForceStopped);

  run(1.5);  // past its camera time
  // Still true under the hidden MidScene, so shown() tells an object's own flag and not whether
  // its parents are active.
  EXPECT_TRUE(shown("MidScene/Shot0/Cam1"));
  EXPECT_FALSE(shown("MidScene/Shot0/Cam2"));

  // Played again from the start: the cut shot stays inert, the next one plays.
  obj("Sun")->set_active(true);
  obj("MidScene")->set_active(true);
  EXPECT_TRUE(shown("MidScene/Shot0"));
  EXPECT_FALSE(caption_shown());
  // The light was put back on above, so finding it on shows that the cut shot no longer turns it
  // off.
  EXPECT_TRUE(shown("Sun"));
  run(2.0);
  EXPECT_FALSE(shown("MidScene/Shot0/Cam2"));
  // This makes 3.2 s after the restart: the inert shot still takes up its full turn before shot 1
  // comes.
  run(1.2);
  EXPECT_TRUE(shown("MidScene/Shot1"));
  EXPECT_TRUE(caption_shown());
  EXPECT_EQ(world->error_count(), 0u);
}

// Hidden before its camera time and shown again, a shot counts its camera time afresh: the switch
// pending from the first showing would cut the second one short.
TEST_F(MidScene, AShotShownAgainSwitchesCamerasOnlyAfterItsOwnCameraTime) {
  obj("MidScene")->set_active(true);
  run(0.5);
  obj("MidScene/Shot0")->set_active(false);
  run(0.5);
  obj("MidScene/Shot0")->set_active(true);
  run(0.8);  // 1.8 s after the first showing, 0.8 s after the second
  EXPECT_TRUE(shown("MidScene/Shot0/Cam1"));
  EXPECT_FALSE(shown("MidScene/Shot0/Cam2"));
  // This ends 2.6 s into the scene, which ran on while the shot was hidden, so shot 0's turn is
  // not yet over.
  run(0.8);  // 1.6 s after the second showing: past its 1.5 s
  EXPECT_FALSE(shown("MidScene/Shot0/Cam1"));
  EXPECT_TRUE(shown("MidScene/Shot0/Cam2"));
  EXPECT_EQ(world->error_count(), 0u);
}

// ---- the typewriter on its own

class TypeWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    log::set_stderr(false);
    auto r = SceneLoader(world).load_text(R"({"objects": [{"name": "Caption", "active": false, "components": [
      {"type": "Text"}, {"type": "UITextTypeWriter", "fields": {"txt": "Caption"}}]}]})",
                                          "typewriter.json");
    ASSERT_TRUE(r.ok()) << r.problems[0].to_string();
    world.adopt(std::move(r.roots));
    caption = world.find_path("Caption", true);
    text = caption->get_component<Text>();
    writer = caption->get_component<UITextTypeWriter>();
  }
  void show(const std::string& s, float slow) {
    // Text and slowness go in before the object is shown, because typing starts on activation and
    // takes whatever the Text holds then.
    text->set_text(s);
    writer->slow = slow;
    caption->set_active(true);
  }
  World world;
  GameObject* caption = nullptr;
  Text* text = nullptr;
  UITextTypeWriter* writer = nullptr;
};

// 20 characters take 20 × slow × 0.055 s.
TEST_F(TypeWriter, TwentyCharactersTakeSlowTimesOnePointOneSeconds) {
  for (float slow : {1.0f, 2.0f}) {
    SCOPED_TRACE(slow);
    // Hidden first so that show() really activates it on the second pass; an object already active
    // would not start typing again.
    caption->set_active(false);
    show("12345678901234567890", slow);
    EXPECT_EQ(text->text(), "1");
    // The first character comes at once and the 20th after 19 waits: 1.045 s at slowness 1, 2.09 s
    // at 2. The checks at 1.0 and 1.1 s, times the slowness, lie on either side.
    world.run_seconds(1.0 * slow);
    EXPECT_LT(text->text().size(), 20u);
    world.run_seconds(0.1 * slow);
    EXPECT_EQ(text->text(), "12345678901234567890");
    world.run_seconds(0.1);
    EXPECT_EQ(writer->running_sequences("PlayText"), 0);
  }
}

TEST_F(TypeWriter, StoppedHalfWayItTypesOnlyWhatWasShown) {
  show("Open the gate", 1.0f);
  world.run_seconds(0.2);
  caption->set_active(false);
  const std::string typed = text->text();
  ASSERT_GT(typed.size(), 1u);
  ASSERT_LT(typed.size(), 13u);
  world.run_seconds(0.5);
  EXPECT_EQ(text->text(), typed) << "what was typed stays";
  caption->set_active(true);
  // Showing it again reads the story from the cut text, so the rest of the sentence is lost unless
  // the text is set anew.
  EXPECT_EQ(writer->story, typed);
  world.run_seconds(1.0);
  EXPECT_EQ(text->text(), typed);
}

TEST_F(TypeWriter, ACharacterIsNeverCutInTwo) {
  const std::string s = "Café ✓ ok";
  show(s, 1.0f);
  std::vector<std::string> seen;
  for (int i = 0; i < 40; ++i) {
    seen.push_back(text->text());
    world.step();
  }
  EXPECT_EQ(text->text(), s);
  for (const std::string& part : seen) {
    EXPECT_EQ(s.rfind(part, 0), 0u);
    // No part ends inside a multi-byte character.
    if (part.size() < s.size()) {
      // Bytes of the form 10xxxxxx continue a character. A part of 4 bytes, ending inside the é,
      // would leave 0xA9 as the next byte, and 0xA9 & 0xC0 is 0x80.
      EXPECT_NE(static_cast<unsigned char>(s[part.size()]) & 0xC0, 0x80) << part;
    }
  }
}

}  // namespace
}  // namespace nr::game::play_test
