// The level countdown and its medals, and the plain seconds counter.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "game/missions/timer_to_stay.h"
#include "tests/game/core/flow_fixture.h"
#include "tests/support/checked_text.h"

namespace nr::game::test {
namespace {

// Drives the countdown through whole levels and reads it back from its public fields, the texts
// and two rows of three medal widgets: M is the row in play, DM the one on the dialog. Some tests
// let the world run, others set the fields and call a single method.
class Countdown : public FlowLevel {
 protected:
  // Shown state of the three medal widgets of a group ("Panels/P0/M" or "Panels/P0/DM").
  std::string medals(const char* group) const {
    // One digit per widget in index order, so "110" means the third is off. It reads the widget's
    // own flag, so a hidden panel above it does not turn the digits to 0.
    std::string s;
    for (int i = 0; i < 3; ++i) s += obj(std::string(group) + std::to_string(i))->active_self() ? '1' : '0';
    return s;
  }
  void all_medals_on() {
    for (const char* g : {"Panels/P0/M", "Panels/P0/DM"})
      for (int i = 0; i < 3; ++i) obj(g + std::to_string(i))->set_active(true);
  }
};

TEST_F(Countdown, TakesTheLevelsTimesOnItsFirstFrame) {
  load(3);
  // Changed between load and start_playing, because the timer copies the level's values on its
  // first frame and a later change would not reach it.
  current_level().TotalTime = 90;
  current_level().OneStarDeductionTime = 50;
  current_level().TwoStarDeductionTime = 20;
  start_playing();
  EXPECT_EQ(timer->TotalTime, 90.0f);
  EXPECT_EQ(timer->Time1, 50.0f);
  EXPECT_EQ(timer->Time2, 20.0f);
  // Read this flag as "still counting": it is true while the countdown runs and turns false when
  // the time is up.
  EXPECT_TRUE(timer->isComplete);
  // The first frame already counts down after taking the times: 90 - 1/60 is about 89.98.
  EXPECT_NEAR(timer->timeStart, 90.0f - 1.0f / 60, 1e-4);
}

// One rating step at a remaining time r, with Time1 120 and Time2 60; the widgets start all
// shown and the count at 2, so that an untouched widget or count shows.
TEST_F(Countdown, MedalsByRemainingTimeWithStrictBoundsAndTheTimeUpBelowOne) {
  struct Case {
    float r;
    int count;
    const char* inPlay;
    const char* onDialog;
    bool timeUp;
  };
  // Exactly 120 rates three, and so does exactly 60, since neither lower rating includes its
  // bounds. One medal switches off just the middle widget, leaving "101", because in a running
  // game the two-medal rating has already hidden the third. The time-up hides the first in-play
  // widget and leaves the count and the dialog row alone.
  const Case cases[] = {
      {150, 3, "111", "111", false}, {120, 3, "111", "111", false},  {119.9f, 2, "110", "110", false},
      {60, 3, "111", "111", false},  {59.9f, 1, "101", "101", false}, {0.5f, 1, "101", "101", false},
      {0, 2, "011", "111", true},    {-0.4f, 2, "011", "111", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.r);
    load();
    start_playing();
    all_medals_on();
    // Written after start_playing, whose first frame would otherwise overwrite both bounds with
    // the level's own.
    timer->Time1 = 120;
    timer->Time2 = 60;
    timer->timeStart = c.r;
    timer->currentMedals = 2;
    // Called directly, so no frame passes and the remaining time is rated exactly as set; a world
    // step would first take 1/60 off and miss the bounds.
    timer->updateMedals();
    EXPECT_EQ(timer->currentMedals, c.count);
    EXPECT_EQ(medals("Panels/P0/M"), c.inPlay);
    EXPECT_EQ(medals("Panels/P0/DM"), c.onDialog);
    EXPECT_EQ(timer->isComplete, !c.timeUp);
    EXPECT_EQ(shown_panel(), c.timeUp ? GeneralController::kTimeUpPanel : GeneralController::kControlsPanel);
  }
}

TEST_F(Countdown, CountsDownInGameTimeShowsBothTimesAndReportsTheTimeUpOnce) {
  load();
  start_playing();
  // start_playing has already run one frame, so that frame is taken off to make 54.3 seconds in
  // total. Of 180 seconds 125.7 are left, shown as 02:05, and 54.3 used, shown as 00:54: both
  // texts drop the fraction.
  world->run_seconds(54.3 - 1.0 / 60);
  EXPECT_EQ(text_of("Panels/P0/TimerText"), "02:05");
  EXPECT_EQ(text_of("Panels/P0/UsedText"), "00:54");
  EXPECT_EQ(timer->currentMedals, 3);
  EXPECT_NEAR(timer->TimeConsumeInLevel, 54.3f, 0.02f);

  world->run_seconds(90 - 54.3);  // 90 s left
  EXPECT_EQ(timer->currentMedals, 2);
  EXPECT_EQ(medals("Panels/P0/M"), "110");
  world->run_seconds(60);  // 30 s left
  EXPECT_EQ(timer->currentMedals, 1);
  // The widgets go off one at a time as the rating falls: "110" at two medals, "100" at one, "000"
  // at the time-up.
  EXPECT_EQ(medals("Panels/P0/M"), "100");

  // Paused, nothing moves.
  ASSERT_TRUE(press("Panels/P0/Pause"));
  const std::string shown = text_of("Panels/P0/TimerText");
  world->run_seconds(5);
  EXPECT_EQ(text_of("Panels/P0/TimerText"), shown);
  EXPECT_EQ(timer->currentMedals, 1);
  ASSERT_TRUE(press("Panels/P1/Resume"));

  // 30 seconds were left when the game was paused, so 31 more carry the countdown past zero.
  world->run_seconds(31);
  EXPECT_FALSE(timer->isComplete);
  EXPECT_EQ(shown_panel(), GeneralController::kTimeUpPanel);
  EXPECT_EQ(medals("Panels/P0/M"), "000");
  const float left = timer->timeStart;
  EXPECT_LE(left, 0.0f);
  // A frame takes about 0.0167 seconds, so the first value at or below zero cannot be as low as
  // -0.02. A lower one would mean that the count went on after the time-up.
  EXPECT_GT(left, -0.02f) << "the first frame at or below zero";
  // Game time has to run for the next check to mean anything; at a time scale of 0 the countdown
  // would stand still in any case.
  world->set_time_scale(1);
  world->run_seconds(2);
  EXPECT_EQ(timer->timeStart, left) << "a stopped countdown stays stopped";
}

TEST_F(Countdown, ExtraTimeRestartsAtFortySecondsAndRatesAgain) {
  load();
  start_playing();
  // One second more than the level's 180, so the time-up has happened before the extra time is
  // asked for.
  world->run_seconds(181);
  ASSERT_FALSE(timer->isComplete);
  // With a short level's medal times, 40 seconds are worth three medals again.
  timer->Time1 = 30;
  timer->Time2 = 10;
  timer->TimerAgain();
  EXPECT_TRUE(timer->isComplete);
  EXPECT_EQ(timer->timeStart, 40.0f);
  // TimerAgain sets the time and the flag; running game time and a shown controls panel are
  // supplied here by the test, so that the step below reaches the timer.
  world->set_time_scale(1);
  gc->activatingPanels(GeneralController::kControlsPanel);  // the countdown sits on the controls
  world->step();
  // After one step about 39.98 seconds are left, above the new upper bound of 30, hence three
  // medals.
  EXPECT_EQ(timer->currentMedals, 3);
  EXPECT_EQ(medals("Panels/P0/M"), "000") << "the widgets are left as the time-up left them";
}

TEST(CountdownData, TheCheckerAsksForThreeMedalWidgetsInEachGroup) {
  World world;
  // Medals is too short, while DialogueMedals has its three entries but a null at index 1, so the
  // length and the empty slot are each reported on their own. The same object may fill several
  // slots without a complaint being expected here.
  const auto problems = nr::test::check_scene_text(world, R"({"objects": [
    {"name": "M"},
    {"name": "T", "components": [{"type": "Timer", "fields": {
      "Medals": ["M", "M"], "DialogueMedals": ["M", null, "M"]}}]}]})",
                                                   "countdown.json");
  EXPECT_TRUE(nr::test::has_line_ending(problems, "T (Timer) Medals: needs at least 3 entries, has 2"))
      << nr::test::joined(problems);
  EXPECT_TRUE(nr::test::has_line_ending(problems, "T (Timer) DialogueMedals[1]: not set")) << nr::test::joined(problems);
}

TEST(SecondsCounter, CountsWholeSecondsOfGameTimeAlsoWhileItsObjectIsHidden) {
  World world;
  GameObject& o = world.create_object("Clock");
  auto& c = o.add_component<TimerToStay>();
  // A value the counter could not reach in one step, so that the reset on the first frame shows.
  c.time = 99;
  world.step();
  EXPECT_EQ(c.time, 0.0f) << "starts from zero on its first frame";
  world.run_seconds(3.5);
  // Three and a half seconds give 3: the field holds whole seconds, cut off and not rounded.
  EXPECT_EQ(c.time, 3.0f);
  world.set_time_scale(0);
  world.run_seconds(4);
  EXPECT_EQ(c.time, 3.0f) << "paused";
  world.set_time_scale(1);
  // Hiding the object must not stop the count: 3.5 seconds before the pause, none during it and 2
  // now make about 5.5, so the field reads 5.
  o.set_active(false);
  world.run_seconds(2);
  EXPECT_EQ(c.time, 5.0f);
}

}  // namespace
}  // namespace nr::game::test
