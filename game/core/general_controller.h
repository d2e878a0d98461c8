// GeneralController: the life of one scene-hub level — the briefing with time paused, start,
// pause and resume, the win with its rewards (cash, medals, best time, next level), the loss, the
// time-up with its offer of extra time, the rating dialog, and the pick-up and door buttons. It
// owns the panel machine: exactly one of GeneralModel.panels is shown at a time.
#pragma once

#include <string>

#include "game/core/game_elements.h"

namespace nr {
class Text;
class Preferences;
}  // namespace nr

namespace nr::game {

class GeneralModel;
class LevelModel;

// In a scene: one per level, controller.general of the hub. It has no fields: its state is in
// GeneralModel and LevelModel. Bind the panels' buttons to btnEvents with the button's name
// ("Pause", "Ok", "Resume", "Next", "Restart", "Home", "RateUs", "Dismiss", "LikeIt", ...), the
// time-up offer to ShowRewardVideo / CloseRewardPanelAndShowAd, small panels' close buttons to
// CloseThisPanel, the pick-up button to PickItem, the door button to OpenIt, the skip button to
// StopEffect. Something in the scene must call ActivateVehicle at the level's start (the "Ok"
// button or the opening sequence), so that the chosen car is the only one shown. The extra
// result lines (LevelModel.levelCompleteText, levelFailedText) may be left out by a level that
// never shows them.
class GeneralController : public GameElements {
  NR_COMPONENT(GeneralController, GameElements)
 public:
  // Panel indices of GeneralModel.panels.
  static constexpr int kControlsPanel = 0;
  static constexpr int kPausePanel = 1;
  static constexpr int kLevelCompletePanel = 2;
  static constexpr int kLevelFailedPanel = 3;
  static constexpr int kTimeUpPanel = 4;
  static constexpr int kLastLevelCompletePanel = 5;
  static constexpr int kCutScenePanel = 6;
  static constexpr int kObjectivePanel = 7;
  // The last level: no next level to unlock or offer.
  static constexpr int kLastLevel = 9;

  static void reflect(TypeBuilder<GeneralController>& t);
  void on_enable() override;
  void start() override;

  void activatingPanels(int val);
  void btnEvents(const std::string& name);
  void StartTheGame();
  void LevelComplete();
  void CompletelyLevelEnd();
  void RewardCalculation(Ref<Text> earned, Ref<Text> total);
  void LikeItDialogue();
  void TimesUp();
  void GiveExtraTime();
  void ShowRewardVideo();
  void CloseRewardPanelAndShowAd(GameObject* panel);
  void CloseThisPanel(GameObject* panel);
  void GameOver();
  void GameOverDelay();
  // What ended the level, in the player's words ("The dog caught you."), recorded by whatever
  // loses it just before it calls GameOver; the failed panel shows it. The first reason of a
  // level stands (a shot that ends in the enemy's death scene stays a shot); none is taken once
  // the level is won or lost.
  void RecordLossReason(const std::string& why);
  const std::string& lossReason() const { return lossReason_; }
  void ActivateVehicle();
  void PickItem();
  void OpenIt();
  void StopEffect();
  // Kept for scene wiring; they do nothing.
  void ShowThreat() {}
  void SteerControlsSet(int val) { (void)val; }

 private:
  void SetMedals(int lvl_no, int current_medal);
  void SetBestTime(int lvl_no, int currentTime);
  void ActivateGamePlayPanel() {}

  GeneralModel& general() const;
  LevelModel& level() const;
  Preferences& prefs() const;

  // A time-up is waiting for the rewarded video's extra time: set by TimesUp, used up by
  // GiveExtraTime, so a reward reaches only the time-up it was offered for.
  bool extraTimeOffered_ = false;
  std::string lossReason_;
};

}  // namespace nr::game
