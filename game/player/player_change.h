// PlayerChange: switches the player between the car in use and the on-foot soldier at the same
// spot, keeps the enemies chasing whichever body is active, runs the small enemy camera views
// and their switch button, and plays the enemy's death scene that loses the level.
#pragma once

#include <vector>

#include "game/core/game_elements.h"

namespace nr::game {

class GeneralModel;

// In a scene: one per gameplay scene, controller.change of the hub.
// The soldier is live for the first 2 s of the scene (so that his kit parts set themselves up)
// and hidden after that until the first switch to foot. For the opening's hand-over to put the
// player in the car, the car is hidden while the opening plays.
class PlayerChange : public GameElements {
  NR_COMPONENT(PlayerChange, GameElements)
 public:
  static constexpr int kDriving = 0;
  static constexpr int kOnFoot = 1;

  NR_FIELD_N(std::vector<Ref<GameObject>>, Players, 2,
           "[0] the vehicle (used when the hub has no car roster; otherwise the car in use, "
           "GeneralModel.player[selected_player], is the vehicle); [1] the soldier, whose descendants hold the "
           "first-person character, the weapon inventory and a rigid body");
  NR_FIELD_N(std::vector<Ref<GameObject>>, Enemies, 3, "[0] Jason, [1] the dog, [2] the clown, each with its AI");
  NR_FIELD_N(std::vector<Ref<GameObject>>, UI, 2, "[0] the driving controls, [1] the on-foot controls");
  NR_FIELD(int, SelectedPlayer, "written by the game: 0 while driving, 1 while on foot") = kDriving;
  NR_REQUIRED(Ref<GameObject>, ThirdPersonCam, "the vehicle's chase camera rig");
  NR_FIELD_N(std::vector<Ref<GameObject>>, EnemyCameras, 3, "the small enemy camera views");
  NR_FIELD_N(std::vector<Ref<GameObject>>, DeathAnimations, 3,
           "the staged death scene of each enemy kind: [0] Jason, [1] dog, [2] clown");
  NR_REQUIRED(Ref<GameObject>, CameraScitchBtn,
              "the button that cycles the enemy camera views; bind it to ChangeCamera");

  // Gets out of the car on foot when the car is shown, back into it otherwise.
  void ChangePlayer();
  // Shows every enemy, in index order.
  void ActivateEnemies();
  // Moves to the next enemy camera view among the enemies shown, then ActivateEnemyCamera.
  void ChangeCamera();
  // Shows the camera view(s) that fit the enemies shown, and the switch button when there is a
  // choice.
  void ActivateEnemyCamera();
  // The catching enemy's death scene at `target`'s position, then the level is lost. Once the
  // level is won or lost they do nothing.
  void DeathAnimationJason(GameObject* target);
  void DeathAnimationDog(GameObject* target);
  void DeathAnimationClown(GameObject* target);

  // The vehicle of the switch: the car in use (GeneralModel.player[selected_player]), or
  // Players[0] in a scene whose hub has no car roster.
  GameObject& Vehicle() const;

  void on_enable() override;
  static void reflect(TypeBuilder<PlayerChange>& t);

 private:
  void SetEnemiesTarget(GameObject& target);
  void GameOver();
  void ChangeRigidbodyState();
  void ChangePlayerAgain();
  void GetOut(GameObject& vehicle);
  void GetIn(GameObject& vehicle);
  void DeathAnimation(int entry, int sound_kind, GameObject* target);
  GeneralModel& general() const;
  GameObject& soldier() const { return *at(Players, kOnFoot); }
};

}  // namespace nr::game
