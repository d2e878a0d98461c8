// LevelView: one level object under Levels — its destination chain, starting point, time limit
// and medal times, base reward, door flags, enemy placements and timed start objects.
//
// In a scene (all set by the level designer unless a writer is named):
//   isOpenPermission*, is*doorOpenDestination   written by the current destination: which doors
//                            the player may open, and which door completes the destination
//   isForcePosition*, WaypointPath*, Enemy*Position   per enemy (Jason, clown, dog): hide it
//                            first, its patrol route, its starting placement
#pragma once

#include <string>
#include <vector>

#include "game/core/game_elements.h"

namespace nr::game {

class DestinationInfo;

class LevelView : public GameElements {
  NR_COMPONENT(LevelView, GameElements)
 public:
  NR_REQUIRED(Ref<GameObject>, StartingPoint, "where the vehicle is put when the opening sequence ends");
  NR_REQUIRED(Ref<GameObject>, Destinations,
              "parent of the destination objects; its children, in order, are the chain, each carrying a "
              "DestinationInfo, all inactive in scene data");
  NR_FIELD(
      int, currentDestination,
      "index of the current destination: 0 in scene data, raised by the level controller as destinations are reached") =
      0;
  NR_FIELD(int, totalDestination, "written when the level becomes active (number of destinations)") = 0;
  NR_FIELD(float, TotalTime, "seconds on the countdown") = 0;
  NR_FIELD(float, OneStarDeductionTime, "remaining seconds below which the third medal is lost") = 0;
  NR_FIELD(float, TwoStarDeductionTime, "remaining seconds below which the second medal is lost") = 0;
  NR_FIELD(bool, isStartDelay, "the level has timed start objects") = false;
  NR_FIELD(float, StartDelayTime, "seconds the start objects are shown after \"Ok\"") = 0;
  NR_FIELD(std::vector<Ref<GameObject>>, StartingEffectObjects,
           "the first group of start objects (the opening sequence sits here)");
  NR_FIELD(std::vector<Ref<GameObject>>, StartingEffectObjects2,
           "the second group, replacing the first after ChangeBetweenObjectsTime");
  NR_FIELD(float, ChangeBetweenObjectsTime,
           "seconds until the second group (cut to half of StartDelayTime when not shorter)") = 0;
  NR_FIELD(float, EarnedCash, "the level's base reward; destinations add theirs") = 0;
  NR_REQUIRED(Ref<GameObject>, StartingEffects, "the opening sequence");
  NR_REQUIRED(Ref<GameObject>, EndingEffects, "the ending sequence");
  NR_FIELD(bool, isOpenPermissionMainDoor, "state: the player may open the main door") = false;
  NR_FIELD(bool, isOpenPermissionRoom1, "state: the player may open room door 1") = false;
  NR_FIELD(bool, isOpenPermissionRoom2, "state: the player may open room door 2") = false;
  NR_FIELD(bool, isOpenPermissionRoom3, "state: the player may open room door 3") = false;
  NR_FIELD(bool, isdoorOpenDestination, "state: opening the main door completes the destination") = false;
  NR_FIELD(bool, isroom1doorOpenDestination, "state: opening room door 1 completes the destination") = false;
  NR_FIELD(bool, isroom2doorOpenDestination, "state: opening room door 2 completes the destination") = false;
  NR_FIELD(bool, isroom3doorOpenDestination, "state: opening room door 3 completes the destination") = false;
  NR_FIELD(float, levelEndTime, "seconds between the win and its panel") = 0;
  NR_FIELD(bool, isForcePosition, "hide Jason first") = false;
  NR_FIELD(Ref<GameObject>, WaypointPath, "Jason's patrol route");
  NR_FIELD(Ref<GameObject>, EnemyPosition, "Jason's starting placement");
  NR_FIELD(bool, isForcePositionClown, "hide the clown first") = false;
  NR_FIELD(Ref<GameObject>, WaypointPathClown, "the clown's patrol route");
  NR_FIELD(Ref<GameObject>, EnemyClownPosition, "the clown's starting placement");
  NR_FIELD(bool, isForcePositionDog, "hide the dog first") = false;
  NR_FIELD(Ref<GameObject>, WaypointPathDog, "the dog's patrol route");
  NR_FIELD(Ref<GameObject>, EnemyDogPosition, "the dog's starting placement");
  NR_FIELD(std::vector<Ref<GameObject>>, LevelStartActivation,
           "objects switched on for good when the level becomes active");

  // Starts the timed start objects ("Ok" on the briefing).
  void ActivateStartingEffect();
  // The DestinationInfo of the current destination; a scene error says why when there is none.
  DestinationInfo& current_destination_info() const;

  void on_enable() override;
  void check_data(std::vector<std::string>& problems) const override;
  static void reflect(TypeBuilder<LevelView>& t);

 private:
  void ActivateFirstGameObjects();
  void ActivateSecondGameObjects();
  void DeActivateFirstGameObjects();
  void DeActivateSecondGameObjects();
  // Hides the enemy first when `force` is set, hands it its patrol route, moves it to its start.
  void PrepareEnemy(const char* step, GameObject* enemy, bool force, GameObject* route, GameObject* placement);
};

}  // namespace nr::game
