// The level play flow on a small level: briefing, start, pause, the win with its rewards, the
// loss, the time-up with extra time, the rating dialog, leaving the level, and the pick-up and
// door buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/anim/animator.h"
#include "game/core/pref_keys.h"
#include "game/missions/starting_effect.h"
#include "game/services/corvane_monetization.h"
#include "game/services/named_call.h"
#include "kits/ads/mobile_ads.h"
#include "kits/ads/placement_ads.h"
#include "tests/game/core/flow_fixture.h"

namespace nr::game::test {
namespace {

using GC = GeneralController;

// Adds nothing to FlowLevel and serves to give these tests their suite name. A test fills
// stored_ints first if it needs saved values, then calls load(level, car), and only after that
// sets flags on lm, gm or the current level. start_playing() takes the level past its briefing,
// and run_seconds, press and reach_all_destinations drive it from there.
class LevelFlow : public FlowLevel {};

TEST_F(LevelFlow, BriefingPausesTimeOnTheObjectivePanelUntilOk) {
  load(2, 1);
  EXPECT_EQ(shown_panel(), GC::kObjectivePanel);
  EXPECT_EQ(world->time().time_scale, 0.0f);
  EXPECT_EQ(gm->selected_level, 2);
  EXPECT_EQ(gm->selected_player, 1);
  EXPECT_TRUE(LevelSelection::isTimeUp);
  EXPECT_EQ(prefs().get_int(keys::kFirstCycle), 1);
  EXPECT_TRUE(plays("Panels", "music_objective"));
  EXPECT_FALSE(src("Camera").is_playing());
  EXPECT_EQ(lm->CurrentLevelInfo.get(), comp<LevelView>("Levels/L2"));

  // The world runs for three seconds here, but with a time scale of 0 and the controls panel not
  // yet shown, so the countdown has two reasons to stand still.
  world->run_seconds(3);
  EXPECT_FALSE(timer->isComplete) << "the countdown waits for the controls panel";
  EXPECT_FALSE(press("Panels/P0/Pause")) << "the controls are hidden during the briefing";

  ASSERT_TRUE(press("Panels/P7/Ok"));
  EXPECT_EQ(world->time().time_scale, 1.0f);
  EXPECT_EQ(shown_panel(), GC::kCutScenePanel);
  EXPECT_TRUE(plays("Camera", "music_gameplay"));
  EXPECT_FALSE(src("Panels").is_playing());

  // The opening sequence's end hands the controls over; the countdown starts on its first frame.
  gc->activatingPanels(GC::kControlsPanel);
  world->step();
  // Read isComplete as "the countdown is running": it is false during the briefing, true from the
  // first frame of the controls panel, and false again after a win, a loss or a time-up.
  EXPECT_TRUE(timer->isComplete);
  // One step is a sixtieth of a second, so the 180 second countdown reads about 179.983 after its
  // first frame.
  EXPECT_NEAR(timer->timeStart, 180.0f - 1.0f / 60, 1e-3);
}

TEST_F(LevelFlow, PauseFreezesPlayAndMutesTheAmbienceInPlaceUntilResume) {
  load();
  start_playing();
  auto* sound = comp<SoundController>("Hub/Controller");
  sound->OtherSource2();  // the player stands in a danger area
  // Lets the warning sound get away from position 0. Without this the comparison of positions at
  // the end would hold even for a sound that had been restarted.
  world->run_seconds(1.3);

  ASSERT_TRUE(press("Panels/P0/Pause"));
  EXPECT_EQ(world->time().time_scale, 0.0f);
  EXPECT_EQ(shown_panel(), GC::kPausePanel);
  EXPECT_TRUE(plays("Panels", "music_pause"));
  EXPECT_FALSE(src("Camera").is_playing());
  // The ambience is muted but still counts as playing, while the camera's music is really stopped.
  // Stopping this source as well would lose the position that resume has to carry on from.
  EXPECT_TRUE(src("Other2").is_playing());
  EXPECT_TRUE(src("Other2").mute());
  const float left = timer->timeStart;
  // The comparison after this is exact on purpose: with a time scale of 0 no fraction of these
  // five seconds may reach the countdown.
  world->run_seconds(5);
  EXPECT_EQ(timer->timeStart, left) << "paused time does not count";

  const double warning_at = src("Other2").time();
  ASSERT_TRUE(press("Panels/P1/Resume"));
  EXPECT_EQ(world->time().time_scale, 1.0f);
  EXPECT_EQ(shown_panel(), GC::kControlsPanel);
  EXPECT_TRUE(plays("Camera", "music_gameplay"));
  EXPECT_FALSE(src("Panels").is_playing());
  EXPECT_FALSE(src("Other2").mute());
  EXPECT_TRUE(src("Other2").is_playing());
  EXPECT_GT(warning_at, 0.0);
  EXPECT_DOUBLE_EQ(src("Other2").time(), warning_at) << "the warning sound goes on where it was";
}

// Wins of one level after a stored record: medals by remaining time, the best time, and the
// next level opened only by winning the highest open level (never past level 9).
TEST_F(LevelFlow, WinStoresMedalsBestTimeAndOpensTheNextLevelOnlyFromTheHighestOpenOne) {
  // The stored values are the record before the win and the ones after medals are the record
  // expected after it. A stored time of 0 stands for no record yet, so any first time replaces it.
  struct Case {
    const char* what;
    int level, storedLevel, storedStar, storedTime;
    double played;
    int medals, star, time, newLevel, panel;
  };
  // Out of 180 seconds, 40.5 used gives 3 medals, 70.5 gives 2 and 150.5 gives 1. Stars keep the
  // higher value and times the lower: in the second row 2 medals in 70 seconds leave the stored 3
  // and 30 alone. The level rises by one when the level played equals the stored one, as 2 becomes
  // 3, except at 9, which stays and has its own panel.
  const Case cases[] = {
      {"first win of the highest open level", 0, 0, 0, 0, 40.5, 3, 3, 40, 1, GC::kLevelCompletePanel},
      {"replaying an old level opens nothing and keeps a better record", 1, 4, 3, 30, 70.5, 2, 3, 30, 4,
       GC::kLevelCompletePanel},
      {"a faster run with one medal after one medal", 2, 2, 1, 200, 150.5, 1, 1, 150, 3, GC::kLevelCompletePanel},
      {"the last level stays the highest", 9, 9, 0, 0, 40.5, 3, 3, 40, 9, GC::kLastLevelCompletePanel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The whole map is replaced in each round, so a record written by the previous win cannot leak
    // into the next case.
    stored_ints = {{keys::kLevel, c.storedLevel}, {keys::Star(c.level), c.storedStar},
                   {keys::Time(c.level), c.storedTime}, {keys::kCash, 1000}};
    // The remainder alternates the car in use, 0 for levels 0 and 2 and 1 for levels 1 and 9, so
    // putting the vehicle away is checked for both cars.
    load(c.level, c.level % 2);
    gc->ActivateVehicle();  // as the scene's start does: only the car in use is shown
    start_playing();
    // The half second in each played time keeps small errors from adding up frames away from a
    // whole second, so 40.5 is stored as 40 without doubt.
    world->run_seconds(c.played);
    reach_all_destinations();

    EXPECT_TRUE(gm->isLevelComplete);
    EXPECT_EQ(timer->currentMedals, c.medals);
    EXPECT_FALSE(timer->isComplete) << "the countdown stops at the win";
    EXPECT_EQ(prefs().get_int(keys::Star(c.level)), c.star);
    EXPECT_EQ(prefs().get_int(keys::Time(c.level)), c.time);
    EXPECT_EQ(prefs().get_int(keys::kLevel), c.newLevel);
    EXPECT_EQ(shown_panel(), c.panel);
    // The level's base reward of 150 and its last destination's 25 are paid.
    EXPECT_EQ(prefs().get_int(keys::kCash), 1175);
    EXPECT_EQ(text_of("UI/EarnedCashComplete"), "175");
    EXPECT_EQ(text_of("UI/TotalCashComplete"), "1175");
    EXPECT_TRUE(plays("Levels", "jingle_level_complete"));
    EXPECT_FALSE(src("Camera").is_playing());
    EXPECT_TRUE(gm->forceLevelComplete);
    // Everything of play is put away; the vehicle's camera shows the end.
    EXPECT_FALSE(active("Enemies/Jason"));
    EXPECT_FALSE(active("Enemies/Dog"));
    EXPECT_FALSE(active("Enemies/Clown"));
    EXPECT_FALSE(active("Cars/Car0"));
    EXPECT_FALSE(active("Cars/Car1")) << "the car in use";
    EXPECT_FALSE(active("Soldier"));
    EXPECT_TRUE(active("ThirdPersonCam"));
  }
}

// A car number the two-car roster lacks (bad data, or a garage with more cars than the level)
// is reported by its field, and the win still pays, stores and shows its panel.
TEST_F(LevelFlow, AWinWithACarNumberTheRosterLacksStillPaysAndShowsItsPanel) {
  stored_ints = {{keys::kCash, 1000}};
  load(0, 5);
  // The capture starts after load, so what it holds comes from playing and winning and not from
  // building the scene.
  log::LogCapture logs;
  start_playing();
  reach_all_destinations();
  EXPECT_TRUE(gm->isLevelComplete);
  EXPECT_EQ(prefs().get_int(keys::kCash), 1175);
  EXPECT_EQ(prefs().get_int(keys::kLevel), 1);
  EXPECT_EQ(shown_panel(), GC::kLevelCompletePanel);
  EXPECT_FALSE(active("Enemies/Jason"));
  EXPECT_TRUE(active("ThirdPersonCam"));
  // The message names the step, the object, the component and the field. The bad index is reported
  // while the rest of the win goes on, which the checks above have shown by the cash, the level
  // and the panel.
  EXPECT_TRUE(logs.contains("during LevelComplete: Hub/Model (GeneralModel) player: index 5 out of range (size 2)"))
      << logs.joined();
}

TEST_F(LevelFlow, EndWaitShowsTheWinPanelOnceAfterEndTimeAndTheExtraText) {
  load(4);
  lm->isLevelEndTime = true;
  lm->isLevelCompleteExtraText = true;
  start_playing();
  // The wait is set to 2 seconds and the run below lasts 2.1, just enough to pass it.
  lm->EndTime = 2;
  reach_all_destinations();
  // Between the win and the end of the wait the win panel is still held back, yet the extra text
  // is already up. The two are therefore driven separately.
  EXPECT_EQ(shown_panel(), GC::kCutScenePanel) << "won, waiting";
  EXPECT_TRUE(active("UI/LevelCompleteText"));
  EXPECT_EQ(text_of("UI/LevelCompleteText"), "Well driven");
  EXPECT_EQ(prefs().get_int(keys::kLevel), 0) << "the next level opens with the panel";
  world->run_seconds(2.1);
  EXPECT_EQ(shown_panel(), GC::kLevelCompletePanel);
  EXPECT_EQ(prefs().get_int(keys::kLevel), 0) << "level 4 is not the highest open one";

  // The ending sequence reaching the end as well changes nothing.
  prefs().set_int(keys::kLevel, 4);
  // The store now names level 4 as the highest open one, so a second pass through the end would
  // raise it to 5. Going back to the cut-scene panel first makes a second showing of the win panel
  // visible too.
  gc->activatingPanels(GC::kCutScenePanel);
  gc->CompletelyLevelEnd();
  EXPECT_EQ(shown_panel(), GC::kCutScenePanel);
  EXPECT_EQ(prefs().get_int(keys::kLevel), 4);
}

TEST_F(LevelFlow, AWinIsTakenOnce) {
  stored_ints = {{keys::kCash, 0}};
  load();
  start_playing();
  reach_all_destinations();
  ASSERT_EQ(prefs().get_int(keys::kCash), 175);
  // The first win has paid 150 for the level and 25 for its last destination. Taking it again
  // would add to the 175, so the unchanged sum shows that the second call ends early.
  gc->LevelComplete();  // a second report of the win, from scene wiring
  EXPECT_EQ(prefs().get_int(keys::kCash), 175) << "the cash is paid once";
  EXPECT_EQ(prefs().get_int(keys::kLevel), 1);
}

TEST_F(LevelFlow, RewardCashIsRoundedDownShownInGeneralNotationAndKeptWithinTheStore) {
  // earned is the level's reward and stored the cash before it. The text shows the reward
  // unrounded, while total is the whole number that goes to the store.
  struct Case {
    float earned;
    int stored;
    const char* earnedText;
    int total;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The sum is rounded down, not the reward toward zero: 10 - 2.5 = 7.5 gives 7, where cutting
  // -2.5 to -2 first would give 8. The 3e9 row passes the 32-bit limit and stops at its maximum,
  // 2147483647. A NaN reward is shown as such but leaves the 40 in the store as it is.
  const Case cases[] = {
      {150.0f, 0, "150", 150},
      {12.5f, 100, "12.5", 112},
      {0.1f, 7, "0.1", 7},
      {-2.5f, 10, "-2.5", 7},
      {3e9f, 2000000000, "3E+09", std::numeric_limits<int32_t>::max()},
      {nan, 40, "NaN", 40},
  };
  load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.earnedText);
    prefs().set_int(keys::kCash, c.stored);
    current_level().EarnedCash = c.earned;
    // RewardCalculation is handed the texts it must fill, so it can be called with those of the
    // failed panel without losing the level. One load therefore serves all rows, with the cash and
    // the reward set afresh in each.
    gc->RewardCalculation(gm->EarnedCashFailed, gm->TotalCashFailed);
    EXPECT_EQ(prefs().get_int(keys::kCash), c.total);
    EXPECT_EQ(text_of("UI/EarnedCashFailed"), c.earnedText);
    EXPECT_EQ(text_of("UI/TotalCashFailed"), std::to_string(c.total));
  }
}

TEST_F(LevelFlow, LossShowsTheFailedPanelAtOnceOrAfterItsDelayAndPaysOnlyWhenTheLevelSaysSo) {
  struct Case {
    bool delay, award, extraText;
  };
  // All four pairs of delay and award are tried, and the extra text is on in two of them, so each
  // flag is seen both set and clear.
  const Case cases[] = {{false, false, false}, {false, true, true}, {true, false, true}, {true, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "delay " << c.delay << " award " << c.award << " text " << c.extraText);
    stored_ints = {{keys::kCash, 500}};
    load(0, 1);
    // These flags belong to the loaded scene, so they are set after load and before GameOver reads
    // them.
    lm->isGameOverDelay = c.delay;
    lm->GameOverDelay = 1.5f;
    gm->isCalculateAwardOnFailed = c.award;
    lm->isLevelFailedExtraText = c.extraText;
    start_playing();
    gc->GameOver();

    EXPECT_TRUE(gm->isGameOver);
    EXPECT_FALSE(timer->isComplete);
    EXPECT_FALSE(active("Enemies/Jason"));
    EXPECT_FALSE(active("Cars/Car1")) << "the car in use is put away";
    EXPECT_EQ(active("UI/LevelFailedText"), c.extraText);
    if (c.extraText) {
      EXPECT_EQ(text_of("UI/LevelFailedText"), "Caught!");
    }
    // A paid loss gives the base reward of 150 and no more, since no destination was reached: 500
    // becomes 650. This is checked before the delay has run, so the cash does not wait for the
    // panel.
    EXPECT_EQ(prefs().get_int(keys::kCash), c.award ? 650 : 500);
    if (c.delay) {
      // During the delay the controls panel is still the one shown, with the fade over it. The
      // fade has to be gone once the failed panel is up.
      EXPECT_EQ(shown_panel(), GC::kControlsPanel) << "lost, waiting";
      EXPECT_TRUE(active("UI/Fade"));
      world->run_seconds(1.6);
    }
    EXPECT_EQ(shown_panel(), GC::kLevelFailedPanel);
    EXPECT_FALSE(active("UI/Fade"));
  }
}

TEST_F(LevelFlow, LossAndWinExcludeEachOtherAndALossIsTakenOnce) {
  stored_ints = {{keys::kCash, 0}};
  load();
  gm->isCalculateAwardOnFailed = true;
  start_playing();
  gc->GameOver();
  gc->GameOver();  // a second enemy reaching the hidden player
  EXPECT_EQ(prefs().get_int(keys::kCash), 150) << "the cash of a loss is paid once";
  // Both ways into a win are tried after the loss, reaching the destinations and calling
  // LevelComplete directly. Neither may set the win flag, store a star or change the panel.
  reach_all_destinations();
  gc->LevelComplete();
  EXPECT_FALSE(gm->isLevelComplete);
  EXPECT_EQ(prefs().get_int(keys::Star(0)), 0);
  EXPECT_EQ(shown_panel(), GC::kLevelFailedPanel);

  // The second half turns the order round on a fresh level: won first, then touched by an enemy.
  // The stored values are cleared so that nothing of the first half counts.
  stored_ints = {};
  load();
  start_playing();
  reach_all_destinations();
  gc->GameOver();  // an enemy touching the player during the end
  EXPECT_FALSE(gm->isGameOver);
  EXPECT_EQ(shown_panel(), GC::kLevelCompletePanel);
  EXPECT_FALSE(active("UI/LevelFailedText"));
}

// Time runs out: game time stops on the time-up panel with the offer; a finished rewarded video
// (reaching the level through the ad hub's call by name) gives 40 seconds, and the best time of
// the win counts the time before the time-up and the extra time used.
TEST_F(LevelFlow, TimeUpOffersExtraTimeAndTheWinCountsAllTheTimeUsed) {
  load();
  start_playing();
  // One second more than the countdown's 180, so the time-up is reached with some margin. Game
  // time stops there, which is why the consumed time is near 180 and not 181.
  world->run_seconds(181);
  EXPECT_EQ(shown_panel(), GC::kTimeUpPanel);
  EXPECT_EQ(world->time().time_scale, 0.0f);
  EXPECT_TRUE(active("UI/RewardVideo"));
  EXPECT_FALSE(timer->isComplete);
  EXPECT_TRUE(plays("Levels", "jingle_level_failed"));
  EXPECT_EQ(text_of("Panels/P0/TimerText"), "00:00");
  const float before = timer->TimeConsumeInLevel;
  EXPECT_NEAR(before, 180.0f, 0.05f);
  EXPECT_FALSE(gm->isGameOver) << "a time-up is neither a loss nor a win";

  ASSERT_TRUE(press("Panels/P4/WatchVideo"));  // no ad hub in this run: nothing to show
  // The reward comes in by component and method name, as the ad hub would send it, so renaming
  // GiveExtraTime or GeneralController breaks this path without any compile error.
  ASSERT_TRUE(call_named_op(*world, "GeneralController", "GiveExtraTime"));
  EXPECT_EQ(world->time().time_scale, 1.0f);
  EXPECT_EQ(shown_panel(), GC::kControlsPanel);
  EXPECT_FALSE(active("UI/RewardVideo"));
  EXPECT_TRUE(timer->isComplete);
  // Exactly 40, because no frame has run since the reward. The time left is replaced, not added
  // to.
  EXPECT_EQ(timer->timeStart, 40.0f);
  EXPECT_TRUE(plays("Camera", "music_gameplay"));

  world->run_seconds(10.5);
  ASSERT_TRUE(call_named_op(*world, "GeneralController", "GiveExtraTime"));  // a late second reward
  // 40 less the 10.5 seconds played is 29.5. Had the second reward been taken, the countdown would
  // be back at 40.
  EXPECT_NEAR(timer->timeStart, 29.5f, 0.05f) << "one reward, one extra time";
  // This text is the full 180 seconds less the time left: 180 - 29.5 = 150.5, shown as 02:30. It
  // differs from the time stored at the win, which is built from the consumed time.
  EXPECT_EQ(text_of("Panels/P0/UsedText"), "02:30") << "the used time counts on from TotalTime - 40";

  reach_all_destinations();
  EXPECT_EQ(timer->currentMedals, 1);
  // About 180 seconds before the time-up and 10.5 after it make 190.5, stored as 190. Counting the
  // extra time alone would record 10, a better time than any real run.
  EXPECT_EQ(prefs().get_int(keys::Time(0)), int(std::floor(before + 10.5f)));
  EXPECT_EQ(prefs().get_int(keys::Star(0)), 1);
}

TEST_F(LevelFlow, ClosingTheOfferLeavesTheTimeUpPanelAndNoRewardRevivesALostLevel) {
  load();
  start_playing();
  world->run_seconds(181);
  ASSERT_TRUE(press("Panels/P4/CloseOffer"));
  EXPECT_FALSE(active("UI/RewardVideo"));
  EXPECT_EQ(shown_panel(), GC::kTimeUpPanel);
  EXPECT_EQ(world->time().time_scale, 0.0f);

  // The level is lost while the time-up panel is still up. The reward that follows must neither
  // restart the countdown nor take the failed panel away.
  gc->GameOver();
  gc->GiveExtraTime();  // a reward event that arrives after the loss
  EXPECT_FALSE(timer->isComplete);
  EXPECT_EQ(shown_panel(), GC::kLevelFailedPanel);

  load();
  start_playing();
  // On a fresh level with no time-up, an accepted reward would set the countdown to 40, so a value
  // still near 180 shows that it was refused.
  gc->GiveExtraTime();  // no time-up was offered
  EXPECT_NEAR(timer->timeStart, 180.0f, 0.1f);
}

TEST_F(LevelFlow, RatingDialogAtLevelsThreeAndSevenUntilThePlayerAgrees) {
  struct Case {
    int level;
    int rated;
    bool shownBefore, shownAfter;
  };
  // On levels 3 and 7 a win opens the dialog while the stored rating is 0. If it is already 1 the
  // dialog is left as it was, which is why the row {3, 1} starts and ends shown. On levels 5 and 0
  // a dialog that was up is put away.
  const Case cases[] = {
      {3, 0, false, true}, {7, 0, false, true}, {7, 1, false, false}, {3, 1, true, true}, {5, 0, true, false}, {0, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "level " << c.level << " rated " << c.rated << " shown " << c.shownBefore);
    stored_ints = {{keys::kRateUs, c.rated}};
    load(c.level);
    obj("UI/RateUs")->set_active(c.shownBefore);
    start_playing();
    reach_all_destinations();
    EXPECT_EQ(active("UI/RateUs"), c.shownAfter);
  }

  stored_ints = {};
  load(3);
  gc->LikeItDialogue();
  ASSERT_TRUE(active("UI/RateUs"));
  // Dismiss hides the dialog and leaves the stored value at 0, so it can be offered again. LikeIt
  // hides it and stores 1, and from then on LikeItDialogue leaves it hidden.
  gc->btnEvents("Dismiss");
  EXPECT_FALSE(active("UI/RateUs"));
  EXPECT_EQ(prefs().get_int(keys::kRateUs), 0) << "dismissed for now only";
  gc->LikeItDialogue();
  gc->btnEvents("LikeIt");
  EXPECT_FALSE(active("UI/RateUs"));
  EXPECT_EQ(prefs().get_int(keys::kRateUs), 1);
  gc->LikeItDialogue();
  EXPECT_FALSE(active("UI/RateUs")) << "never offered again";
}

TEST_F(LevelFlow, LeavingTheLevelLoadsItsSceneWithTheRightTimeScale) {
  struct Case {
    const char* button;
    bool won;
    const char* scene;
    int nextLevel;
  };
  // Next moves the selection on from level 4 to 5, while the restart and home buttons leave it at
  // 4. Each button lives on a panel that must first be reached: P2 by winning, P1 by pausing and
  // P4 by running out of time.
  const Case cases[] = {
      {"Panels/P2/Next", true, "Loading", 5},
      {"Panels/P1/Restart", false, "Loading", 4},
      {"Panels/P1/Home", false, "MainMenu", 4},
      {"Panels/P4/Restart", false, "Loading", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    load(4);
    start_playing();
    if (c.won) {
      reach_all_destinations();
    } else if (std::string(c.button).find("P4") != std::string::npos) {
      world->run_seconds(181);
    } else {
      ASSERT_TRUE(press("Panels/P0/Pause"));
    }
    ASSERT_TRUE(press(c.button));
    // Pause and time-up leave the time scale at 0. It has to be back at 1 as soon as the button is
    // pressed, or the next scene would start frozen.
    EXPECT_EQ(world->time().time_scale, 1.0f);
    // The press only asks for the scene; the change is carried out in the next step, so the active
    // name is read after it.
    world->step();
    EXPECT_EQ(world->scenes().active_name(), c.scene);
    EXPECT_EQ(LevelSelection::levelSelected, c.nextLevel);
    EXPECT_FALSE(obj("Hub")) << "the level scene is gone";
  }
}

TEST_F(LevelFlow, AdBreaksAtPauseHomeWinLossAndClosingTheOffer) {
  load();
  auto& ads = world->create_object("Ads").add_component<CorvaneMonetization>();
  ads.is_ads = true;
  // The new hub gets a frame before the first count, so calls it makes while starting up are not
  // taken for ads of the level.
  world->step();
  // Adds up the recorded calls of both ad kits, so it does not matter which one serves a break.
  // The services are looked up at each call, and the same lambda therefore still works after the
  // second load.
  auto calls = [&] { return MobileAds::in(*world).calls().size() + PlacementAds::in(*world).calls().size(); };

  size_t n = calls();
  start_playing();
  EXPECT_EQ(calls(), n) << "no ad at the start";
  ASSERT_TRUE(press("Panels/P0/Pause"));
  EXPECT_GT(calls(), n) << "pause";
  // The count is taken anew before the next action, so each check measures that action and not
  // what came before it.
  n = calls();
  ASSERT_TRUE(press("Panels/P1/Resume"));
  EXPECT_EQ(calls(), n) << "resume";
  reach_all_destinations();
  EXPECT_GT(calls(), n) << "win";

  load();
  auto& ads2 = world->create_object("Ads").add_component<CorvaneMonetization>();
  ads2.is_ads = true;
  world->step();
  start_playing();
  n = calls();
  world->run_seconds(181);
  EXPECT_EQ(calls(), n) << "the time-up itself";
  ASSERT_TRUE(press("Panels/P4/CloseOffer"));
  EXPECT_GT(calls(), n) << "closing the offer";
  n = calls();
  gc->GameOver();
  EXPECT_GT(calls(), n) << "loss";
}

TEST_F(LevelFlow, RateUsOpensTheStorePageThroughTheAdHubAndIsRemembered) {
  load();
  world->create_object("Ads").add_component<CorvaneMonetization>();
  gc->btnEvents("RateUs");
  EXPECT_EQ(prefs().get_int(keys::kRateUs), 1);
  // Held by reference, so the size check after the quiet names sees a link opened by one of them.
  const auto& links = world->service<Platform>()->opened_links();
  ASSERT_EQ(links.size(), 1u);
  EXPECT_NE(links[0].find("com.nightrun.game"), std::string::npos) << links[0];

  // The level is still at its briefing, with time stopped. A name that acted like the Ok button
  // would change the panel and the time scale, so both are checked after the loop.
  for (const char* quiet : {"Game1", "Game2", "Game3", "Tilt", "Steering", "Buttons", "ok", "Unknown"}) gc->btnEvents(quiet);
  EXPECT_EQ(links.size(), 1u);
  EXPECT_EQ(shown_panel(), GC::kObjectivePanel);
  EXPECT_EQ(world->time().time_scale, 0.0f) << "names are compared exactly";
}

TEST_F(LevelFlow, OpeningADoorCompletesTheDestinationOnlyWhenItsFlagAsksForThatDoor) {
  struct Case {
    const char* flag;  // the current destination's door flag
    const char* door;
    bool completes;
  };
  // The main flag is met by the main door and by room 2's door as well, so it does not ask which
  // door it was. The room flags are met by their own door and refuse another, and with no flag set
  // opening a door completes nothing.
  const Case cases[] = {
      {"main", "Doors/MainDoor", true},   {"main", "Doors/Room2", true},    {"room1", "Doors/Room1", true},
      {"room1", "Doors/Room2", false},    {"room2", "Doors/Room2", true},   {"room3", "Doors/Room2", false},
      {"none", "Doors/MainDoor", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.flag << " at " << c.door);
    load();
    start_playing();
    LevelView& lv = current_level();
    const std::string f = c.flag;
    lv.isdoorOpenDestination = f == "main";
    lv.isroom1doorOpenDestination = f == "room1";
    lv.isroom2doorOpenDestination = f == "room2";
    lv.isroom3doorOpenDestination = f == "room3";
    // DoorAnim is the door at hand that the open button acts on. It is set here directly, in place
    // of the player walking up to a door.
    gm->DoorAnim = comp<Animator>(c.door);
    obj("UI/OpenButton")->set_active(true);
    ASSERT_TRUE(press("UI/OpenButton"));
    // The door opens and the button goes away in every row, also where the destination is not
    // completed.
    EXPECT_TRUE(comp<Animator>(c.door)->get_bool("OpenDoor"));
    EXPECT_FALSE(active("UI/OpenButton"));
    EXPECT_EQ(lv.currentDestination, c.completes ? 1 : 0);
  }

  load();
  gc->OpenIt();  // no door at hand
  EXPECT_EQ(current_level().currentDestination, 0);
}

TEST_F(LevelFlow, PickingUpPutsTheItemAwayAndCompletesTheDestination) {
  load();
  start_playing();
  ASSERT_TRUE(press("Panels/P0/Pick"));
  EXPECT_FALSE(active("Pickup"));
  EXPECT_FALSE(active("Panels/P0/Pick"));
  // Completing a destination moves currentDestination on by one and switches on the next
  // destination's object, here D1.
  EXPECT_EQ(current_level().currentDestination, 1);
  EXPECT_TRUE(active("Levels/L0/Destinations/D1"));
}

// The item has left the reach (its trigger cleared it) while the button is still up.
TEST_F(LevelFlow, PickingUpWithNothingInReachDoesNothing) {
  load();
  start_playing();
  // Clears the reference while the item's object stays in the scene, so the button finds nothing
  // to put away and must not count as a pick-up.
  gm->PickableItem.reset();
  ASSERT_TRUE(press("Panels/P0/Pick"));
  EXPECT_TRUE(active("Pickup"));
  EXPECT_EQ(current_level().currentDestination, 0) << "the destination is not completed";
  EXPECT_EQ(world->error_count(), 0u);
}

TEST_F(LevelFlow, ActivateVehicleShowsOnlyTheCarInUseAndCopiesTheSteering) {
  stored_ints = {{keys::kSteer, 2}};
  load(0, 1);
  // Shows the wrong car first, so the call has something to hide and the result cannot come from
  // the scene's own state.
  obj("Cars/Car0")->set_active(true);
  gc->ActivateVehicle();
  EXPECT_FALSE(active("Cars/Car0"));
  EXPECT_TRUE(active("Cars/Car1"));
  EXPECT_EQ(gm->steerSaved, 2);
}

TEST_F(LevelFlow, PanelsShowExactlyTheOneAskedForAndNoneOutsideTheRange) {
  load();
  // Values from 0 to 7 are panels; the order jumps about so that each call has to hide a panel
  // other than its neighbour.
  for (int i : {0, 3, 7, 6}) {
    gc->activatingPanels(i);
    EXPECT_EQ(shown_panel(), i);
  }
  // 8 is the first number past the last panel and -1 the first below. Both hide the panel that was
  // up and show none, which shown_panel gives as -1.
  for (int outside : {8, -1, 1000}) {
    gc->activatingPanels(outside);
    EXPECT_EQ(shown_panel(), -1) << outside;
  }
}

// The skip button advances the opening while the level runs and the ending once it is won.
TEST_F(LevelFlow, SkipAdvancesTheStagedSequenceInPlay) {
  load();
  // Builds a sequence of two hidden steps under the given object and returns its effect, which the
  // scene owns. Each step lasts 30 seconds, far longer than the test plays, so an advance can come
  // only from the skip. The object is switched on last, when both lists are filled.
  auto stage = [&](const char* path) {
    GameObject& seq = *obj(path);
    auto& effect = seq.add_component<StartingEffect>();
    for (int i = 0; i < 2; ++i) {
      GameObject& step = world->create_object("Step" + std::to_string(i), &seq);
      step.set_active(false);
      effect.Effects.push_back(Ref<GameObject>(step));
      effect.timeToActive.push_back(30);
    }
    effect.isStartingEffect = std::string(path).find("Opening") != std::string::npos;
    seq.set_active(true);
    return &effect;
  };
  StartingEffect* opening = stage("Levels/L0/Opening");
  ASSERT_TRUE(press("Panels/P7/Ok"));
  world->step();
  gc->StopEffect();
  EXPECT_EQ(opening->currentEffect, 1);
  EXPECT_TRUE(active("Levels/L0/Opening/Step1"));
  EXPECT_FALSE(active("Levels/L0/Opening/Step0"));

  gc->activatingPanels(GC::kControlsPanel);
  lm->isLevelEndTime = true;
  // A wait of 60 seconds keeps the win panel away, so the level stays between its win and its end,
  // where the ending is the sequence to skip.
  lm->EndTime = 60;
  reach_all_destinations();
  StartingEffect* ending = stage("Levels/L0/Ending");
  world->step();
  gc->StopEffect();
  EXPECT_EQ(ending->currentEffect, 1) << "after the win the ending takes the skip";
  // The opening is still in the scene at step 1. That it has not moved shows that one skip
  // advances one sequence.
  EXPECT_EQ(opening->currentEffect, 1);
}

TEST_F(LevelFlow, SkipWithoutAStagedSequenceIsReportedAndPlayGoesOn) {
  load();
  log::LogCapture logs;
  // StopEffect throws when it finds no sequence. guarded catches this, logs it and returns false,
  // so the error does not leave the call.
  EXPECT_FALSE(world->guarded(gc, "skip", [&] { gc->StopEffect(); }));
  EXPECT_TRUE(logs.contains("has no StartingEffect to skip")) << logs.joined();
}

}  // namespace
}  // namespace nr::game::test
