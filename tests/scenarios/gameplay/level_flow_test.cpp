// The level flow on the real gameplay scene, driven by session scripts (data/*.session) in which
// the autoplay pilot plays ("pilot SECONDS [DESTINATIONS]") and the script presses the buttons:
// a win with its rewards, a loss by the fail trigger, losses to each enemy with its death scene
// and failure sound, a time-up turned into a win by extra time, pause and resume, an old level
// replayed, and a car other than 0 from the garage.
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/text/format.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/core/general_controller.h"
#include "game/core/hint_model.h"
#include "game/core/level_model.h"
#include "game/core/pref_keys.h"
#include "game/core/sound_model.h"
#include "game/missions/level_view.h"
#include "game/missions/timer.h"
#include "game/player/player_change.h"
#include "gameplay_fixture.h"
#include "kits/fps/ai.h"
#include "kits/fps/player_weapons.h"
#include "kits/vehicle/vehicle_controller.h"

namespace nr::game::test {
namespace {

class LevelFlow : public GameplayScene {
 protected:
  Timer& timer() { return *general()->timer; }
  SoundModel& sounds() { return *world.find_object_of_type<SoundModel>(); }
  static bool playing(const AudioSource* s, const char* clip) {
    return s && s->is_playing() && s->clip().name() == clip;
  }
  // The clip a source was given last (a short jingle may have ended since).
  static std::string clip_of(const Ref<AudioSource>& s) { return s ? s->clip().name() : ""; }
  int best_time(int level) { return prefs->get_int(keys::Time(level)); }
  LevelView& level_view() { return *world.find_object_of_type<LevelModel>()->CurrentLevelInfo; }
  // The failed panel's reason line as shown ("" when it is hidden).
  std::string failed_reason() {
    Text* t = general()->FailedReasonText.get();
    return t && t->object().active_self() ? t->text() : "";
  }
};

TEST_F(LevelFlow, BriefingOkOpeningPlayAndWinStoreMedalsBestTimeCashAndTheNextLevel) {
  ASSERT_TRUE(run_script("win_level0.session"));
  const int medals = prefs->get_int(keys::Star(0));
  EXPECT_GE(medals, 2);
  EXPECT_EQ(medals, timer().currentMedals);
  EXPECT_EQ(best_time(0), int(std::floor(timer().TimeConsumeInLevel)));
  EXPECT_GT(best_time(0), 0);
  EXPECT_EQ(world.time().time_scale, 1.0f) << "the win leaves game time running";
  EXPECT_EQ(clip_of(sounds().LevelsSource), "jingle_level_complete");
  EXPECT_EQ(general()->EarnedCashComplete->text(), "450");
  EXPECT_EQ(general()->TotalCashComplete->text(), "450");
  EXPECT_EQ(world.error_count(), 0u);
}

TEST_F(LevelFlow, TheSpikeLineLosesTheLevelAndPaysNothing) {
  ASSERT_TRUE(run_script("fail_trigger.session"));
  EXPECT_FALSE(timer().isComplete) << "the countdown stops at the loss";
  // The failed panel says why, and shows no cash figures for a loss that pays none.
  EXPECT_EQ(failed_reason(), "You drove into the spikes.");
  EXPECT_FALSE(general()->FailedCashLines->active_self());
  EXPECT_EQ(world.error_count(), 0u);
}

// The in-play cash lines start from the truth: nothing earned yet, and the cash in the store.
TEST_F(LevelFlow, TheCashLinesInPlayStartFromTheStoredCash) {
  prefs->set_int(keys::kCash, 38900);
  ASSERT_TRUE(world.scenes().load_now("GamePlay"));
  world.run_frames(2);
  EXPECT_EQ(general()->GamePlayTotalCash->text(), "38900");
  EXPECT_EQ(general()->GamePlayCash->text(), format_g7(level_view().EarnedCash)) << "what the level pays so far";
}

// Each enemy catches a player who stands by it: its own death scene, its failure jingle, then
// the failed panel after the loss's wait.
struct Catch {
  const char* enemy;
  const char* script;
  const char* jingle;
  const char* reason;
};

class EnemyCatch : public LevelFlow, public ::testing::WithParamInterface<Catch> {};

TEST_P(EnemyCatch, ItPlaysItsDeathSceneAndItsFailureSoundThenTheFailedPanel) {
  ASSERT_TRUE(run_script(GetParam().script));
  EXPECT_EQ(clip_of(sounds().LevelsSource), GetParam().jingle);
  EXPECT_FALSE(sounds().CameraSource->is_playing());
  world.run_seconds(3.0);
  EXPECT_TRUE(general()->panels[3]->active_self()) << "the level failed panel";
  EXPECT_EQ(failed_reason(), GetParam().reason);
  EXPECT_FALSE(prefs->has_key(keys::kCash));
}

INSTANTIATE_TEST_SUITE_P(Enemies, EnemyCatch,
                         ::testing::Values(Catch{"Dog", "catch_dog.session", "jingle_level_failed_dog",
                                                 "The dog caught you."},
                                           Catch{"Clown", "catch_clown.session", "jingle_level_failed_jason",
                                                 "The clown shot you."},
                                           Catch{"Jason", "catch_jason.session", "jingle_level_failed_jason",
                                                 "Jason shot you."}),
                         [](const auto& info) { return std::string(info.param.enemy); });

// A catch that no shot came before (an enemy's touch) is named by its death scene; the first
// reason of a level stands, and a time-up keeps its own panel and wording.
TEST_F(LevelFlow, EachDeathSceneSaysWhoCaughtThePlayerAndTheFirstReasonStands) {
  struct Case {
    void (PlayerChange::*scene)(GameObject*);
    const char* reason;
  } cases[] = {{&PlayerChange::DeathAnimationJason, "Jason caught you."},
               {&PlayerChange::DeathAnimationDog, "The dog caught you."},
               {&PlayerChange::DeathAnimationClown, "The clown caught you."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    ASSERT_TRUE(world.scenes().load_now("GamePlay"));
    world.run_frames(2);
    world.find_object_of_type<GeneralController>()->btnEvents("Ok");  // game time runs
    world.run_frames(2);
    PlayerChange& change = *world.find_object_of_type<PlayerChange>();
    (change.*c.scene)(nullptr);
    world.run_seconds(3.0);
    EXPECT_TRUE(general()->panels[3]->active_self());
    EXPECT_EQ(failed_reason(), c.reason);
    EXPECT_FALSE(general()->FailedCashLines->active_self());
    // A later reason (a second enemy arriving) changes nothing.
    world.find_object_of_type<GeneralController>()->RecordLossReason("The clown shot you.");
    EXPECT_EQ(world.find_object_of_type<GeneralController>()->lossReason(), c.reason);
  }
}

TEST_F(LevelFlow, APlayerWhoDrivesAwayEscapesTheEnemiesThatChaseHim) {
  LevelSelection::levelSelected = 8;
  ASSERT_TRUE(world.scenes().load_now("GamePlay"));
  Autopilot pilot(world, pilot_out());
  bool chased = false;
  const double end = world.time().unscaled_time + 300;
  while (pilot.result().outcome == AutoplayResult::Outcome::playing && world.time().unscaled_time < end) {
    pilot.think();
    world.step();
    for (AI* ai : world.find_objects_of_type<AI>()) chased = chased || ai->state() != AIState::patrol;
  }
  EXPECT_TRUE(chased) << "an enemy saw the car go by and gave chase";
  EXPECT_TRUE(pilot.result().won()) << outcome_name(pilot.result().outcome) << "\n" << pilot_log.str();
}

TEST_F(LevelFlow, TimeUpThenExtraTimeThenAWinWhoseBestTimeCountsTheExtraTime) {
  ASSERT_TRUE(run_script("time_up.session"));
  EXPECT_GT(timer().TimeConsumeInLevel, 10.0f);
  EXPECT_EQ(best_time(0), int(std::floor(timer().TimeConsumeInLevel)));
  EXPECT_GT(best_time(0), 10) << "the 10 s of the countdown and the extra time used";
}

TEST_F(LevelFlow, PauseSilencesTheDangerWarningAndResumeBringsItBack) {
  ASSERT_TRUE(run_script("pause_resume.session"));
  // The pilot walks to the breaker through the transformers' danger zone.
  Autopilot pilot(world, pilot_out());
  SoundModel& s = sounds();
  const double end = world.time().unscaled_time + 90;
  while (!s.OtherSource2->is_playing() && world.time().unscaled_time < end) {
    pilot.think();
    world.step();
  }
  ASSERT_TRUE(playing(s.OtherSource2.get(), "danger_alarm")) << pilot_log.str();
  pilot.release();
  ASSERT_TRUE(playing(s.CameraSource.get(), "music_gameplay"));

  ASSERT_TRUE(run_script("pause_press.session"));
  EXPECT_EQ(world.time().time_scale, 0.0f);
  EXPECT_TRUE(playing(s.PanelsSource.get(), "music_pause"));
  EXPECT_FALSE(s.CameraSource->is_playing());
  EXPECT_TRUE(s.OtherSource2->is_playing()) << "the warning keeps its place";
  EXPECT_TRUE(s.OtherSource2->mute());
  const float clock = timer().timeStart;

  ASSERT_TRUE(run_script("resume_press.session"));
  EXPECT_NEAR(timer().timeStart, clock - 2.0f / 60, 1e-3) << "the countdown held during the pause";
  EXPECT_EQ(world.time().time_scale, 1.0f);
  EXPECT_TRUE(playing(s.CameraSource.get(), "music_gameplay"));
  EXPECT_FALSE(s.PanelsSource->is_playing());
  EXPECT_TRUE(playing(s.OtherSource2.get(), "danger_alarm"));
  EXPECT_FALSE(s.OtherSource2->mute());
  EXPECT_EQ(pilot.play(240), AutoplayResult::Outcome::won) << pilot_log.str();
}

TEST_F(LevelFlow, PauseLetsGoOfTheCarAndResumeHandsItBack) {
  LevelSelection::levelSelected = 0;
  ASSERT_TRUE(world.scenes().load_now("GamePlay"));
  Autopilot pilot(world, pilot_out());
  ASSERT_EQ(pilot.play_destinations(1, 60), AutoplayResult::Outcome::playing) << pilot_log.str();
  pilot.think();  // the pedal held as the pause comes
  world.step();
  auto* car = general()->player[0]->get_component<VehicleController>();
  ASSERT_NE(car, nullptr);
  EXPECT_GT(car->input.throttle + car->input.brake, 0.0f);
  ASSERT_TRUE(run_script("pause_press.session"));
  EXPECT_EQ(car->input.throttle, 0.0f) << "the driving controls are off screen";
  EXPECT_EQ(car->input.steering, 0.0f);
  ASSERT_TRUE(run_script("resume_press.session"));
  EXPECT_EQ(pilot.play(120), AutoplayResult::Outcome::won) << pilot_log.str();
}

TEST_F(LevelFlow, ReplayingAnOldLevelPaysAndImprovesItsRecordsButUnlocksNothing) {
  ASSERT_TRUE(run_script("replay_old_level.session"));
  EXPECT_GE(prefs->get_int(keys::Star(2)), 2);
  EXPECT_EQ(best_time(2), int(std::floor(timer().TimeConsumeInLevel)));
}

TEST_F(LevelFlow, TheCarFromTheGarageIsPutAtTheStartAndDriven) {
  // Where the opening puts the car, and how far it has driven by the first marker.
  LevelSelection::levelSelected = 0;
  VehicleSelection::selectedVehicle = 3;
  ASSERT_TRUE(run_script("garage_car.session"));
  auto* lv = world.find_object_of_type<LevelModel>()->CurrentLevelInfo.get();
  ASSERT_NE(lv, nullptr);
  GameObject& car3 = *general()->player[3];
  GameObject& car0 = *general()->player[0];
  EXPECT_GT(distance(car3.transform().position(), lv->StartingPoint->transform().position()), 200.0f)
      << "car 3 was driven to the gas station";
  EXPECT_LT(car0.transform().position().z, -250.0f) << "car 0 never left the garage";
}

TEST_F(LevelFlow, TheLastLevelArmsTheSoldierWithSlotThreeAndEndsOnTheLastLevelPanel) {
  LevelSelection::levelSelected = 9;
  prefs->set_int(keys::kLevel, 9);
  ASSERT_TRUE(world.scenes().load_now("GamePlay"));
  Autopilot pilot(world, pilot_out());
  ASSERT_EQ(pilot.play_destinations(1, 120), AutoplayResult::Outcome::playing) << pilot_log.str();
  world.run_seconds(1.0);
  auto* weapons = world.find_object_of_type<PlayerWeapons>();
  ASSERT_NE(weapons, nullptr) << "on foot at the landing";
  EXPECT_EQ(weapons->currentWeapon, 3);
  EXPECT_TRUE(general()->btnFire->active_in_hierarchy());
  ASSERT_EQ(pilot.play(240), AutoplayResult::Outcome::won) << pilot_log.str();
  EXPECT_TRUE(general()->panels[5]->active_self()) << "the last level complete panel";
  EXPECT_FALSE(general()->panels[2]->active_self());
  EXPECT_EQ(prefs->get_int(keys::kLevel), 9);
  EXPECT_EQ(world.error_count(), 0u);
}

TEST_F(LevelFlow, ALockedDoorSaysWhyItStaysShut) {
  // Level 6: on the way to the key of room two the player walks up to room three's door.
  LevelSelection::levelSelected = 6;
  ASSERT_TRUE(world.scenes().load_now("GamePlay"));
  Autopilot pilot(world, pilot_out());
  auto* hints = world.find_object_of_type<HintModel>();
  ASSERT_NE(hints, nullptr);
  bool said = false;
  const double end = world.time().unscaled_time + 120;
  while (pilot.result().destinations < 2 && world.time().unscaled_time < end) {
    pilot.think();
    world.step();
    said =
        said || (hints->HintBox->active_self() && hints->hintText->text() == "Cannot open, find the key and try again");
  }
  EXPECT_TRUE(said);
  EXPECT_EQ(pilot.play(240), AutoplayResult::Outcome::won) << pilot_log.str();
}

// Levels 3 and 7 offer the rating dialog with their win, until the player has agreed to rate.
struct Rating {
  int level;
  bool rated;
  bool shown;
};

class RatingDialog : public LevelFlow, public ::testing::WithParamInterface<Rating> {};

TEST_P(RatingDialog, ComesWithTheWinOfLevelsThreeAndSevenOnly) {
  const Rating r = GetParam();
  if (r.rated) prefs->set_int(keys::kRateUs, 1);
  AutoplayResult res = autoplay_level(world, r.level, 0, pilot_out(), 600);
  ASSERT_TRUE(res.won()) << pilot_log.str();
  EXPECT_EQ(general()->RateUsDialogue->active_self(), r.shown);
}

INSTANTIATE_TEST_SUITE_P(Levels, RatingDialog,
                         ::testing::Values(Rating{3, false, true}, Rating{7, false, true}, Rating{3, true, false},
                                           Rating{0, false, false}),
                         [](const auto& info) {
                           return "Level" + std::to_string(info.param.level) + (info.param.rated ? "RatedAlready" : "");
                         });

// The rating dialog is a dialog of its own over the win panel: until the player answers it, a tap
// on the panel's "Next" reaches nothing; each answer takes the dialog away and leaves the panel
// to tap. Agreeing (either way) is stored; "Later" is not.
struct RatingAnswer {
  const char* button;
  bool stored;
};

class RatingAnswers : public LevelFlow, public ::testing::WithParamInterface<RatingAnswer> {};

TEST_P(RatingAnswers, TheDialogStandsOverTheWinPanelUntilAnswered) {
  const RatingAnswer a = GetParam();
  LevelSelection::levelSelected = 3;
  ASSERT_TRUE(world.scenes().load_now("GamePlay"));
  world.run_frames(2);
  auto& flow = *world.find_object_of_type<GeneralController>();
  flow.btnEvents("Ok");
  world.run_seconds(1);
  flow.LevelComplete();
  world.run_seconds(3);
  ASSERT_TRUE(general()->RateUsDialogue->active_in_hierarchy());
  GameObject* next = world.find_path("Hub/Canvas/Panels/LevelComplete/Window/Next", false);
  ASSERT_TRUE(next) << "the win panel is up";

  UiSystem& ui = UiSystem::of(world);
  auto centre = [&](const GameObject& o) {
    ui.layout();
    const Rect r = ui.screen_rect_of(o);
    return Vec2{(r.x_min + r.x_max) / 2, (r.y_min + r.y_max) / 2};
  };
  const UiSystem::Hit under = ui.hit_test(centre(*next));
  EXPECT_FALSE(under.widget && &under.widget->object() == next) << "\"Next\" is tapped through the dialog";

  GameObject* answer = world.find_path(std::string("Hub/Canvas/RateUs/Window/") + a.button, false);
  ASSERT_TRUE(answer);
  Selectable* took = ui.click(centre(*answer));
  ASSERT_TRUE(took && &took->object() == answer) << (took ? took->object().path() : "nothing");
  world.step();
  EXPECT_FALSE(general()->RateUsDialogue->active_self());
  EXPECT_EQ(prefs->get_int(keys::kRateUs), a.stored ? 1 : 0);
  const UiSystem::Hit free = ui.hit_test(centre(*next));
  EXPECT_TRUE(free.widget && &free.widget->object() == next) << "\"Next\" takes a tap once the dialog is answered";
}

INSTANTIATE_TEST_SUITE_P(Answers, RatingAnswers,
                         ::testing::Values(RatingAnswer{"LikeIt", true}, RatingAnswer{"RateUs", true},
                                           RatingAnswer{"Dismiss", false}),
                         [](const auto& info) { return std::string(info.param.button); });

}  // namespace
}  // namespace nr::game::test
