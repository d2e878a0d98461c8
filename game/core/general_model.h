// GeneralModel: the scene's shared state of the level flow — panels, the vehicle roster, the
// countdown, cash texts, the door and pick-up buttons, the enemies — written and read by the
// level flow and the destination chain. Fields keep the order the hub has always had.
//
// Scene fields: panels (the eight panels, by panel index: 0 controls, 1 pause, 2 level complete,
// 3 level failed, 4 time-up, 5 last level complete, 6 cut-scene, 7 objective), player (the
// vehicle roster by vehicle number), timer, the cash texts, buttons and enemies. The state
// fields (camera_no, selected_player, ...) are written by the controllers as the level runs.
#pragma once

#include <string>
#include <vector>

#include "engine/reflect/field_decl.h"
#include "engine/ui/sprite.h"
#include "game/core/game_elements.h"

namespace nr {
class Text;
class Button;
class Animator;
}  // namespace nr

namespace nr::game {

class Timer;

class GeneralModel : public GameElements {
  NR_COMPONENT(GeneralModel, GameElements)
 public:
  static constexpr int kPanelCount = 8;

  NR_FIELD(Ref<Text>, FailedReasonText, "the failed panel's line that says what ended the level");
  NR_FIELD(Ref<GameObject>, FailedCashLines,
           "the failed panel's cash lines: shown only when a loss pays (isCalculateAwardOnFailed)");

  Ref<Text> objText;
  std::vector<Ref<GameObject>> panels;
  Ref<GameObject> RateUsDialogue;
  std::vector<std::string> objectives;
  std::vector<Ref<GameObject>> steeringControls;
  std::vector<Ref<GameObject>> player;
  std::vector<Sprite> pressedSprites;
  Ref<Timer> timer;
  std::vector<Ref<GameObject>> GamePlaySteers;
  int camera_no = 0;
  int selected_player = 0;
  int selected_level = 0;
  int steerSaved = 0;
  bool isGameOver = false;
  bool isLevelComplete = false;
  Ref<Text> TotalCashComplete;
  Ref<Text> EarnedCashComplete;
  Ref<Text> TotalCashFailed;
  Ref<Text> EarnedCashFailed;
  Ref<Text> TotalCashTimeUp;
  Ref<Text> EarnedCashTimeUp;
  bool isCalculateAwardOnFailed = false;
  Ref<Text> GamePlayCash;
  Ref<Text> GamePlayTotalCash;
  Ref<Button> OpenButton;
  Ref<Animator> DoorAnim;
  Ref<GameObject> skipButton;
  Ref<GameObject> MyPlayer;
  Ref<GameObject> pickbtn;
  Ref<GameObject> threat;
  Ref<GameObject> EnemyPosition;  // a placement: the transform of this object
  Ref<GameObject> Enemy;
  Ref<GameObject> EnemyClown;
  Ref<GameObject> EnemyDog;
  bool forceLevelComplete = false;
  Ref<GameObject> RewardVideoPanel;
  Ref<GameObject> mainCameraFlash;
  Ref<Text> ScreenObjText;
  Ref<GameObject> PickableItem;
  Ref<GameObject> EnemyCameraObj;
  int currentCamera = 0;
  Ref<GameObject> MyDirectionalLight;
  Ref<GameObject> btnFire;

  static void reflect(TypeBuilder<GeneralModel>& t);
  void check_data(std::vector<std::string>& problems) const override;
};

}  // namespace nr::game
