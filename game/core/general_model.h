// GeneralModel: the scene's shared state of the level flow — panels, the vehicle roster, the
// countdown, cash texts, the door and pick-up buttons, the enemies — written and read by the
// level flow and the destination chain. Fields keep the order the hub has always had.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/sprite.h"
#include "game/core/game_elements.h"

namespace nr {
// Enough for the Ref fields below; a source that calls through such a reference includes the
// class's own header.
class Text;
class Button;
class Animator;
}  // namespace nr

namespace nr::game {

class Timer;

// Data without methods. Code reaches it through the hub, as DestinationGuide does with
// model->general, and a change raises no notice: a reader sees it the next time it looks.
class GeneralModel : public GameElements {
  NR_COMPONENT(GeneralModel, GameElements)
 public:
  // Matches the panel indices in GeneralController, whose highest is kObjectivePanel, 7; a new
  // panel needs both changed.
  static constexpr int kPanelCount = 8;

  NR_FIELD(Ref<Text>, objText, "the objective line on the objective panel");
  // The order is a contract, since GeneralController names the panels by fixed index; reordering
  // the list would show the wrong panel.
  NR_FIELD_N(std::vector<Ref<GameObject>>, panels, kPanelCount,
           "the eight panels: 0 controls, 1 pause, 2 level complete, 3 level failed, 4 time-up, 5 last level complete, "
           "6 cut-scene, 7 objective");
  NR_REQUIRED(Ref<GameObject>, RateUsDialogue, "the rate-us dialog shown on a win");
  // Levels count from 0 to GeneralController::kLastLevel, 9, so a full list has ten lines and
  // entry 3 belongs to level 3.
  NR_FIELD(std::vector<std::string>, objectives, "each level's objective line, by level");
  // Indexed by the same steering choice as GamePlaySteers, so the two lists must keep the same
  // order.
  NR_FIELD(std::vector<Ref<GameObject>>, steeringControls, "the steering control sets, by steering choice");
  // selected_player indexes this list, so moving an entry changes which vehicle a given number
  // means.
  NR_FIELD_N(std::vector<Ref<GameObject>>, player, 1, "the vehicle roster, by vehicle number");
  NR_FIELD(std::vector<Sprite>, pressedSprites, "the pictures of the chosen steering buttons");
  NR_REQUIRED(Ref<Timer>, timer, "the level countdown");
  NR_FIELD(std::vector<Ref<GameObject>>, GamePlaySteers, "the steering sets in play, by steering choice");
  // Separate from currentCamera, which numbers the enemy camera's views.
  NR_FIELD(int, camera_no, "state: the camera view in use") = 0;
  // Check it against the size of player before indexing, as DestinationGuide does; there a number
  // outside the roster simply means no vehicle.
  NR_FIELD(int, selected_player, "state: the vehicle in use, by roster number") = 0;
  // Counted from 0, like the children of the Levels container.
  NR_FIELD(int, selected_level, "state: the level being played (the one place copying the chosen level)") = 0;
  NR_FIELD(int, steerSaved, "state: the steering choice") = 0;
  NR_FIELD(bool, isGameOver, "state: the level is lost") = false;
  NR_FIELD(bool, isLevelComplete, "state: the level is won") = false;
  NR_REQUIRED(Ref<Text>, TotalCashComplete, "the player's cash, on the win panel");
  NR_REQUIRED(Ref<Text>, EarnedCashComplete, "the cash earned, on the win panel");
  // The failure and time-up cash texts are not declared required, unlike those of the win panel,
  // so allow for an empty reference before writing to them.
  NR_FIELD(Ref<Text>, TotalCashFailed, "the player's cash, on the failure panel");
  NR_FIELD(Ref<Text>, EarnedCashFailed, "the cash earned, on the failure panel");
  NR_FIELD(Ref<Text>, TotalCashTimeUp, "the player's cash, on the time-up panel");
  NR_FIELD(Ref<Text>, EarnedCashTimeUp, "the cash earned, on the time-up panel");
  // Goes together with FailedCashLines: while this is false, a loss pays nothing and those lines
  // stay hidden.
  NR_FIELD(bool, isCalculateAwardOnFailed, "a lost level still pays") = false;
  NR_REQUIRED(Ref<Text>, GamePlayCash, "the cash earned, in play");
  NR_REQUIRED(Ref<Text>, GamePlayTotalCash, "the player's cash, in play");
  NR_REQUIRED(Ref<Button>, OpenButton, "the door button");
  // Starts empty and has a value only while a door is in reach, so test it before use.
  NR_FIELD(Ref<Animator>, DoorAnim, "state: the animator of the door in reach");
  NR_FIELD(Ref<GameObject>, skipButton, "the opening sequence's skip button");
  NR_FIELD(Ref<GameObject>, MyPlayer, "the player's object");
  NR_REQUIRED(Ref<GameObject>, pickbtn, "the pick-up button");
  NR_FIELD(Ref<GameObject>, threat, "the threat warning");
  NR_FIELD(Ref<GameObject>, EnemyPosition, "a placement: the transform of this object");
  NR_REQUIRED(Ref<GameObject>, Enemy, "Jason");
  // Unlike Enemy, the clown and the dog are not declared required; a scene may leave them unset.
  NR_FIELD(Ref<GameObject>, EnemyClown, "the clown");
  NR_FIELD(Ref<GameObject>, EnemyDog, "the dog");
  NR_FIELD(bool, forceLevelComplete, "wins the level at once (for testing)") = false;
  NR_REQUIRED(Ref<GameObject>, RewardVideoPanel, "the panel offering extra time for a rewarded video");
  NR_FIELD(Ref<GameObject>, mainCameraFlash, "the main camera's flash light");
  NR_REQUIRED(Ref<Text>, ScreenObjText, "the objective line in play");
  // Empty when there is nothing to pick up, so test it before use.
  NR_FIELD(Ref<GameObject>, PickableItem, "state: the item in reach");
  NR_REQUIRED(Ref<GameObject>, EnemyCameraObj, "the enemy camera view");
  NR_FIELD(int, currentCamera, "state: the enemy camera view shown") = 0;
  NR_FIELD(Ref<GameObject>, MyDirectionalLight, "the scene's directional light");
  NR_REQUIRED(Ref<GameObject>, btnFire, "the fire button");
  NR_FIELD(Ref<Text>, FailedReasonText, "the failed panel's line that says what ended the level");
  NR_FIELD(Ref<GameObject>, FailedCashLines,
           "the failed panel's cash lines: shown only when a loss pays (isCalculateAwardOnFailed)");

};

}  // namespace nr::game
