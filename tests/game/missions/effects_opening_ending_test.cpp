// The opening sequence places the car in use, lets the enemies loose and hands over the controls;
// the ending sequence shows the win panel once; the skip button advances both.
#include <gtest/gtest.h>

#include "engine/prefs/preferences.h"
#include "game/core/general_model.h"
#include "game/core/hint_model.h"
#include "game/core/pref_keys.h"
#include "game/missions/starting_effect.h"
#include "kits/fps/ai.h"
#include "tests/game/player/play_fixture.h"

namespace nr::game::play_test {
namespace {

class Opening : public PlayLevel {
 protected:
  // "Ok" on the briefing starts the level's timed start objects, among them the opening.
  void start(int level = 0, int vehicle = 0) {
    load(level, vehicle);
    ASSERT_TRUE(press("Panels/P7/Ok"));
  }
  // Which step of the opening of level 0 is shown: 0..2, -1 none, -2 several.
  int step_shown() const {
    int s = -1;
    for (int i = 0; i < 3; ++i)
      if (shown("Levels/L0/Opening/S" + std::to_string(i))) s = s == -1 ? i : -2;
    return s;
  }
  void skip() { call(gc, [&] { gc->StopEffect(); }); }
  StartingEffect& opening() { return *comp<StartingEffect>("Levels/L0/Opening"); }
};

TEST_F(Opening, StepsInTurnThenTheCarEnemiesAndControlsAreHandedOver) {
  start(0, 1);
  EXPECT_EQ(shown_panel(), GeneralController::kCutScenePanel);
  EXPECT_TRUE(shown("UI/Skip"));
  std::vector<int> steps;
  for (double t : {0.5, 1.0, 1.0, 1.0}) {  // at 0.5, 1.5, 2.5, 3.5 s
    run(t);
    steps.push_back(step_shown());
  }
  EXPECT_EQ(steps, (std::vector<int>{0, 1, 1, 2}));
  EXPECT_TRUE(active("Levels/L0/Opening"));

  run(1.1);  // 4.6 s: the last step (1.5 s from 3.0) is over
  EXPECT_EQ(step_shown(), -1);
  EXPECT_FALSE(active("Levels/L0/Opening"));
  EXPECT_FALSE(shown("UI/Skip"));
  EXPECT_EQ(shown_panel(), GeneralController::kCutScenePanel) << "the controls come a second later";

  // The car bought in the garage is the one placed at the start and driven.
  GameObject& car = *obj("Cars/Car1");
  EXPECT_TRUE(car.active_self());
  EXPECT_FALSE(shown("Cars/Car0"));
  EXPECT_EQ(car.transform().position(), obj("Levels/L0/Start")->transform().position());
  EXPECT_LT(angle_between(car.transform().rotation(), obj("Levels/L0/Start")->transform().rotation()), 0.05f);
  EXPECT_TRUE(shown("ThirdPersonCam"));
  EXPECT_FALSE(shown("Soldier"));
  EXPECT_EQ(change->SelectedPlayer, PlayerChange::kDriving);
  EXPECT_EQ(gm->selected_player, 1);

  // The first destination lets Jason and the clown loose, and they chase the car.
  EXPECT_TRUE(shown("Enemies/Jason"));
  EXPECT_FALSE(shown("Enemies/Dog"));
  EXPECT_TRUE(shown("Enemies/Clown"));
  EXPECT_EQ(comp<AI>("Enemies/Clown")->target.get(), &car);
  EXPECT_TRUE(shown("UI/EnemyCameras"));

  run(1.0);
  EXPECT_EQ(shown_panel(), GeneralController::kControlsPanel);
  EXPECT_EQ(world->error_count(), 0u);
}

TEST_F(Opening, SkipsAdvanceAStepEachAndTheLastOneEndsAtOnce) {
  start();
  run(0.2);
  skip();
  EXPECT_EQ(step_shown(), 1);
  skip();
  EXPECT_EQ(step_shown(), 2);
  run(1.3);  // the skipped steps' waits are gone; the last step has its own 1.5 s
  EXPECT_EQ(step_shown(), 2);
  skip();
  EXPECT_EQ(step_shown(), -1);
  EXPECT_FALSE(shown("UI/Skip"));
  EXPECT_FALSE(active("Levels/L0/Opening"));
  run(0.9);
  EXPECT_EQ(shown_panel(), GeneralController::kCutScenePanel);
  run(0.2);
  EXPECT_EQ(shown_panel(), GeneralController::kControlsPanel);
  EXPECT_EQ(world->error_count(), 0u);
}

TEST_F(Opening, ALateSkipAfterTheEndHasNothingToAdvance) {
  start();
  run(5.0);
  ASSERT_FALSE(active("Levels/L0/Opening"));
  const int at_end = opening().currentEffect;
  obj("Enemies/Jason")->set_active(false);  // caught up in play since
  skip();
  run(2.0);
  EXPECT_EQ(opening().currentEffect, at_end);
  EXPECT_FALSE(shown("Enemies/Jason")) << "the hand-over does not run again";
  EXPECT_EQ(world->error_count(), 0u);
}

TEST_F(Opening, NoStepsEndsAtOnceWithNothingToHide) {
  start(1, 0);
  EXPECT_FALSE(active("Levels/L1/Opening"));
  EXPECT_FALSE(shown("UI/Skip"));
  EXPECT_TRUE(shown("Cars/Car0"));
  EXPECT_TRUE(shown("Enemies/Dog"));
  EXPECT_FALSE(shown("Enemies/Jason"));
  run(1.1);
  EXPECT_EQ(shown_panel(), GeneralController::kControlsPanel);
  EXPECT_EQ(world->error_count(), 0u);
}

TEST_F(Opening, MissingStepTimesAreReportedAndTheControlsStillCome) {
  load();
  StartingEffect& effect = opening();
  effect.timeToActive = {1.0f};
  std::vector<std::string> problems;
  effect.check_data(problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "timeToActive: needs 3 entries (one per step of Effects), has 1");

  log::LogCapture cap;
  ASSERT_TRUE(press("Panels/P7/Ok"));
  run(1.2);
  EXPECT_TRUE(cap.contains("out of range")) << cap.joined();
  EXPECT_EQ(step_shown(), 1);
  // The skip button moves on past the step that cannot be timed.
  skip();
  skip();
  EXPECT_FALSE(active("Levels/L0/Opening"));
  run(1.1);
  EXPECT_EQ(shown_panel(), GeneralController::kControlsPanel);
}

// ---- ending

class Ending : public Opening {
 protected:
  // Plays the level to its win with the end wait `end_wait` seconds, then starts the ending.
  void win(float end_wait) {
    start();
    run(6.0);
    lm->isLevelEndTime = true;
    lm->EndTime = end_wait;
    call(gc, [&] { gc->LevelComplete(); });
    ASSERT_TRUE(gm->isLevelComplete);
    comp<HintModel>("Hub/Model")->HintBox->set_active(true);
    obj("Levels/L0/Ending")->set_active(true);
  }
  int ending_step_shown() const {
    int s = -1;
    for (int i = 0; i < 2; ++i)
      if (shown("Levels/L0/Ending/E" + std::to_string(i))) s = s == -1 ? i : -2;
    return s;
  }
};

TEST_F(Ending, ItsEndShowsTheWinPanelAndKeepsTheLastStep) {
  win(100);
  EXPECT_EQ(ending_step_shown(), 0);
  EXPECT_TRUE(shown("UI/Skip"));
  run(1.05);
  EXPECT_EQ(ending_step_shown(), 1);
  EXPECT_EQ(shown_panel(), GeneralController::kCutScenePanel);
  run(1.05);
  EXPECT_EQ(shown_panel(), GeneralController::kLevelCompletePanel);
  EXPECT_TRUE(gm->forceLevelComplete);
  EXPECT_EQ(ending_step_shown(), 1) << "the last step stays on screen";
  EXPECT_FALSE(active("Levels/L0/Ending"));
  EXPECT_FALSE(shown("UI/Skip"));
  EXPECT_FALSE(shown("UI/HintBox"));
  EXPECT_EQ(world->service<Preferences>()->get_int(keys::kLevel), 1);
  EXPECT_EQ(world->error_count(), 0u);
}

TEST_F(Ending, TheSkipButtonAdvancesTheEndingOnceTheLevelIsWon) {
  win(100);
  skip();
  EXPECT_EQ(ending_step_shown(), 1);
  skip();
  EXPECT_EQ(shown_panel(), GeneralController::kLevelCompletePanel);
  EXPECT_FALSE(active("Levels/L0/Ending"));
}

TEST_F(Ending, AnEndingThatFinishesAfterTheWinPanelDoesNotShowItAgain) {
  win(0.5);
  run(0.6);
  ASSERT_EQ(shown_panel(), GeneralController::kLevelCompletePanel);
  gc->activatingPanels(-1);  // the player has moved on (a dialog over it, say)
  run(2.0);
  EXPECT_FALSE(active("Levels/L0/Ending"));
  EXPECT_EQ(shown_panel(), -1);
  EXPECT_EQ(world->service<Preferences>()->get_int(keys::kLevel), 1) << "the level was opened once";
}

}  // namespace
}  // namespace nr::game::play_test
