// GeneralController: panels, buttons, the win, the loss, the time-up and the rewards.
//
// Sections: set-up and panels · buttons · win and rewards · time-up and extra time · loss ·
// in-play buttons (vehicle, pick-up, door, skip).
#include "game/core/general_controller.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/prefs/preferences.h"
#include "engine/scene/scene_manager.h"
#include "engine/text/format.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/audio/sound_controller.h"
#include "game/core/controller.h"
#include "game/core/game.h"
#include "game/core/general_model.h"
#include "game/core/level_model.h"
#include "game/core/model.h"
#include "game/core/pref_keys.h"
#include "game/menus/level_selection.h"
#include "game/menus/vehicle_selection.h"
#include "game/missions/level_controller.h"
#include "game/missions/level_view.h"
#include "game/missions/starting_effect.h"
#include "game/missions/timer.h"
#include "game/player/player_change.h"
#include "game/services/ad_breaks.h"
#include "game/services/corvane_monetization.h"

namespace nr::game {

NR_REGISTER_COMPONENT(GeneralController)

namespace {

// A float amount (cash, seconds) rounded down to a whole number the store can hold; NaN counts
// as nothing.
int64_t whole_down(float v) {
  if (!std::isfinite(v)) return 0;
  double d = std::floor(double(v));
  if (d < double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (d > double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return int64_t(d);
}

int32_t clamp_int32(int64_t v) {
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return int32_t(v);
}

// The extra line of the result panels. A level that shows none may leave its widget out; one
// that asks for it needs it.
void show_extra_text(const Ref<Text>& widget, bool shown, const std::string& text) {
  if (!shown) {
    if (Text* t = widget.get()) t->object().set_active(false);
    return;
  }
  widget->set_text(text);
  widget->object().set_active(true);
}

// The links behind "Game1", "Game2" and "Game3" (none yet: the buttons do nothing).
constexpr const char* kGameLinks[3] = {"", "", ""};

}  // namespace

void GeneralController::reflect(TypeBuilder<GeneralController>& t) {
  using G = GeneralController;
  t.op("activatingPanels", &G::activatingPanels);
  t.op("btnEvents", &G::btnEvents);
  t.op("StartTheGame", &G::StartTheGame);
  t.op("LevelComplete", &G::LevelComplete);
  t.op("CompletelyLevelEnd", &G::CompletelyLevelEnd);
  t.op("LikeItDialogue", &G::LikeItDialogue);
  t.op("TimesUp", &G::TimesUp);
  t.op("GiveExtraTime", &G::GiveExtraTime);
  t.op("ShowRewardVideo", &G::ShowRewardVideo);
  t.op("CloseRewardPanelAndShowAd", &G::CloseRewardPanelAndShowAd);
  t.op("CloseThisPanel", &G::CloseThisPanel);
  t.op("GameOver", &G::GameOver);
  t.op("GameOverDelay", &G::GameOverDelay);
  t.op("RecordLossReason", &G::RecordLossReason);
  t.op("ActivateVehicle", &G::ActivateVehicle);
  t.op("PickItem", &G::PickItem);
  t.op("OpenIt", &G::OpenIt);
  t.op("StopEffect", &G::StopEffect);
  t.op("ShowThreat", &G::ShowThreat);
  t.op("SteerControlsSet", &G::SteerControlsSet);
}

GeneralModel& GeneralController::general() const { return *game().model->general; }
LevelModel& GeneralController::level() const { return *game().model->level; }

Preferences& GeneralController::prefs() const {
  return Preferences::of(world());
}

// ---------------------------------------------------------------- set-up and panels

void GeneralController::on_enable() {
  // Before any first frame of the scene: the level map's and the garage's choices.
  GeneralModel& g = general();
  g.selected_level = LevelSelection::levelSelected;
  g.selected_player = VehicleSelection::selectedVehicle;
}

void GeneralController::start() {
  LevelSelection::isTimeUp = true;
  activatingPanels(kObjectivePanel);
  world().set_time_scale(0);
  prefs().set_int(keys::kFirstCycle, 1);
  game().controller->sound->ObjectiveMenu();
  // The in-play cash lines start from what is true: nothing earned yet, and the cash stored.
  GeneralModel& g = general();
  if (Text* earned = g.GamePlayCash.get()) format_int(0, earned->edit_text());
  if (Text* total = g.GamePlayTotalCash.get()) format_int(prefs().get_int(keys::kCash), total->edit_text());
}

void GeneralController::activatingPanels(int val) {
  auto& panels = general().panels;
  for (size_t i = 0; i < panels.size(); ++i) panels[i]->set_active(val >= 0 && size_t(val) == i);
}

void GeneralController::StartTheGame() { activatingPanels(kCutScenePanel); }

// ---------------------------------------------------------------- buttons

void GeneralController::btnEvents(const std::string& name) {
  SoundController& sound = *game().controller->sound;
  if (name == "Pause") {
    world().set_time_scale(0);
    activatingPanels(kPausePanel);
    sound.PauseMenu();
    ShowInterstitial(world());
  } else if (name == "Ok") {
    world().set_time_scale(1);
    StartTheGame();
    level().CurrentLevelInfo->ActivateStartingEffect();
    sound.GamePlay();
  } else if (name == "Resume") {
    world().set_time_scale(1);
    activatingPanels(kControlsPanel);
    sound.GamePlay();
  } else if (name == "Next") {
    // The time scale is left as it is: the won level never changed it.
    LevelSelection::levelSelected += 1;
    world().scenes().load("Loading");
  } else if (name == "Restart") {
    world().set_time_scale(1);
    world().scenes().load("Loading");
  } else if (name == "Home") {
    world().set_time_scale(1);
    ShowInterstitial(world());
    world().scenes().load("MainMenu");
  } else if (name == "RateUs") {
    with_ads(world(), "RateUs", [](CorvaneMonetization& a) { a.RateUs(); });
    prefs().set_int(keys::kRateUs, 1);
  } else if (name == "Game1" || name == "Game2" || name == "Game3") {
    const char* link = kGameLinks[name[4] - '1'];
    if (*link)
      if (auto* platform = world().service<Platform>()) platform->open_link(link);
  } else if (name == "Dismiss") {
    general().RateUsDialogue->set_active(false);
  } else if (name == "LikeIt") {
    prefs().set_int(keys::kRateUs, 1);
    general().RateUsDialogue->set_active(false);
    with_ads(world(), "RateUs", [](CorvaneMonetization& a) { a.RateUs(); });
  }
  // "Tilt", "Steering", "Buttons" and any other name: nothing (steering is chosen in the menu).
}

void GeneralController::CloseThisPanel(GameObject* panel) {
  if (panel) panel->set_active(false);
}

// ---------------------------------------------------------------- win and rewards

void GeneralController::LevelComplete() {
  GeneralModel& g = general();
  // A win is taken once, and never after a loss.
  if (g.isGameOver || g.isLevelComplete) return;
  g.Enemy->set_active(false);
  activatingPanels(kCutScenePanel);

  PlayerChange& change = *game().controller->change;
  at(change.Players, 0)->set_active(false);
  at(change.Players, 1)->set_active(false);
  // The car in use may be another car of the roster than the switcher's first body. A car
  // number the roster lacks is reported, and the win still pays and shows its panel.
  world().guarded(this, "LevelComplete", [&] { change.Vehicle().set_active(false); });
  for (int i = 0; i < 3; ++i) at(change.Enemies, i)->set_active(false);
  change.ThirdPersonCam->set_active(true);

  Timer& timer = *g.timer;
  const int medals = timer.currentMedals;
  const int seconds = clamp_int32(whole_down(timer.TimeConsumeInLevel));
  SetMedals(g.selected_level, medals);
  SetBestTime(g.selected_level, seconds);
  timer.isComplete = false;

  LevelModel& lm = level();
  show_extra_text(lm.levelCompleteText, lm.isLevelCompleteExtraText, lm.CompletedText);

  RewardCalculation(g.EarnedCashComplete, g.TotalCashComplete);
  g.isLevelComplete = true;

  if (lm.isLevelEndTime)
    invoke("CompletelyLevelEnd", lm.EndTime);
  else
    CompletelyLevelEnd();
}

void GeneralController::RewardCalculation(Ref<Text> earned, Ref<Text> total) {
  const float cash = level().CurrentLevelInfo->EarnedCash;
  Preferences& p = prefs();
  const int32_t stored = clamp_int32(int64_t(p.get_int(keys::kCash)) + whole_down(cash));
  p.set_int(keys::kCash, stored);
  earned->set_text(format_g7(cash));
  total->set_text(format_int(stored));
}

void GeneralController::SetMedals(int lvl_no, int current_medal) {
  Preferences& p = prefs();
  const std::string key = keys::Star(lvl_no);
  if (current_medal >= p.get_int(key)) p.set_int(key, current_medal);
}

void GeneralController::SetBestTime(int lvl_no, int currentTime) {
  Preferences& p = prefs();
  const std::string key = keys::Time(lvl_no);
  const int stored = p.get_int(key);
  if (stored == 0 || stored >= currentTime) p.set_int(key, currentTime);
}

void GeneralController::CompletelyLevelEnd() {
  GeneralModel& g = general();
  if (g.forceLevelComplete) return;
  LikeItDialogue();
  int panel = kLastLevelCompletePanel;
  if (g.selected_level != kLastLevel) {
    panel = kLevelCompletePanel;
    // Only winning the highest open level opens the next one.
    Preferences& p = prefs();
    if (p.get_int(keys::kLevel) == g.selected_level) p.set_int(keys::kLevel, g.selected_level + 1);
  }
  activatingPanels(panel);
  game().controller->sound->LevelComplete();
  g.forceLevelComplete = true;
  ShowInterstitial(world());
}

void GeneralController::LikeItDialogue() {
  GeneralModel& g = general();
  if (g.selected_level == 3 || g.selected_level == 7) {
    if (prefs().get_int(keys::kRateUs) != 1) g.RateUsDialogue->set_active(true);
  } else {
    g.RateUsDialogue->set_active(false);
  }
}

// ---------------------------------------------------------------- time-up and extra time

void GeneralController::TimesUp() {
  game().controller->sound->LevelFail(SoundController::kTimeUp);
  activatingPanels(kTimeUpPanel);
  world().set_time_scale(0);
  general().RewardVideoPanel->set_active(true);
  extraTimeOffered_ = true;
}

void GeneralController::ShowRewardVideo() {
  with_ads(world(), "ShowRewardedVideoMediation", [](CorvaneMonetization& a) { a.ShowRewardedVideoMediation(); });
}

void GeneralController::CloseRewardPanelAndShowAd(GameObject* panel) {
  if (panel) panel->set_active(false);
  ShowInterstitial(world());
}

void GeneralController::GiveExtraTime() {
  GeneralModel& g = general();
  // Extra time answers the time-up it was offered for: a reward that arrives later (a second
  // reward event, or after the level was won or lost) must not bring a finished level back.
  if (!extraTimeOffered_ || g.isGameOver || g.isLevelComplete) return;
  extraTimeOffered_ = false;
  world().set_time_scale(1);
  g.timer->TimerAgain();
  activatingPanels(kControlsPanel);
  game().controller->sound->GamePlay();
  g.RewardVideoPanel->set_active(false);
}

// ---------------------------------------------------------------- loss

void GeneralController::GameOver() {
  GeneralModel& g = general();
  // A loss is taken once (a second one would pay the cash again), and never after a win.
  if (g.isLevelComplete || g.isGameOver) return;
  g.isGameOver = true;
  g.Enemy->set_active(false);

  LevelModel& lm = level();
  show_extra_text(lm.levelFailedText, lm.isLevelFailedExtraText, lm.FailedText);
  // What ended the level; a loss nobody gave a reason for shows no line rather than a guess.
  if (g.FailedReasonText.get()) show_extra_text(g.FailedReasonText, !lossReason_.empty(), lossReason_);

  g.timer->isComplete = false;

  if (lm.isGameOverDelay)
    invoke("GameOverDelay", lm.GameOverDelay);
  else
    GameOverDelay();

  // A loss that pays nothing shows no cash lines at all, rather than figures nobody filled in.
  if (GameObject* lines = g.FailedCashLines.get()) lines->set_active(g.isCalculateAwardOnFailed);
  if (g.isCalculateAwardOnFailed) RewardCalculation(g.EarnedCashFailed, g.TotalCashFailed);
  at(g.player, g.selected_player)->set_active(false);
}

void GeneralController::RecordLossReason(const std::string& why) {
  const GeneralModel& g = general();
  if (g.isLevelComplete || g.isGameOver || !lossReason_.empty()) return;
  lossReason_ = why;
}

void GeneralController::GameOverDelay() {
  activatingPanels(kLevelFailedPanel);
  level().FadeInAndOut->object().set_active(false);
  ShowInterstitial(world());
}

// ---------------------------------------------------------------- in-play buttons

void GeneralController::ActivateVehicle() {
  GeneralModel& g = general();
  g.steerSaved = prefs().get_int(keys::kSteer);
  for (size_t i = 0; i < g.player.size(); ++i)
    g.player[i]->set_active(g.selected_player >= 0 && size_t(g.selected_player) == i);
  // The on-screen steering follows the stored scheme (0 wheel, 1 arrows, 2 tilt); an unknown
  // value shows the wheel.
  const size_t scheme = g.steerSaved >= 0 && size_t(g.steerSaved) < g.GamePlaySteers.size() ? size_t(g.steerSaved) : 0;
  for (size_t i = 0; i < g.GamePlaySteers.size(); ++i)
    if (GameObject* set = g.GamePlaySteers[i].get()) set->set_active(i == scheme);
}

void GeneralController::PickItem() {
  GeneralModel& g = general();
  // The button may still be up when the item has left its reach: nothing to pick.
  GameObject* item = g.PickableItem.get();
  if (!item) return;
  item->set_active(false);
  game().controller->level->ActivateNextDestinationPoint();
  g.pickbtn->set_active(false);
}

void GeneralController::OpenIt() {
  GeneralModel& g = general();
  Animator* door = g.DoorAnim.get();
  if (!door) return;
  door->set_bool("OpenDoor", true);
  g.OpenButton->object().set_active(false);

  // The current destination says which door completes it; the first flag set decides.
  LevelView& lv = *level().CurrentLevelInfo;
  const GameObject& d = door->object();
  bool completes = false;
  if (lv.isdoorOpenDestination)
    completes = true;  // the main-door destination: whatever door was opened
  else if (lv.isroom1doorOpenDestination)
    completes = d.compare_tag("roomdoor1");
  else if (lv.isroom2doorOpenDestination)
    completes = d.compare_tag("roomdoor2");
  else if (lv.isroom3doorOpenDestination)
    completes = d.compare_tag("roomdoor3");
  if (completes) game().controller->level->ActivateNextDestinationPoint();
}

void GeneralController::StopEffect() {
  LevelView& lv = *level().CurrentLevelInfo;
  GameObject& sequence = general().isLevelComplete ? *lv.EndingEffects : *lv.StartingEffects;
  auto* effect = sequence.get_component<StartingEffect>();
  if (!effect) throw_scene_error(sequence.path() + " has no StartingEffect to skip");
  effect->StoppingEffect();
}

}  // namespace nr::game
