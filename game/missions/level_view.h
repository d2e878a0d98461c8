// LevelView: one level object under Levels — its destination chain, starting point, time limit
// and medal times, base reward, door flags, enemy placements and timed start objects.
//
// In a scene (all set by the level designer unless a writer is named):
//   StartingPoint            where the vehicle is put when the opening sequence ends
//   Destinations             parent of the destination objects; its children, in order, are the
//                            chain, each carrying a DestinationInfo, all inactive in scene data
//   currentDestination       index of the current destination: 0 in scene data, raised by the
//                            level controller as destinations are reached
//   totalDestination         written when the level becomes active (number of destinations)
//   TotalTime, OneStarDeductionTime, TwoStarDeductionTime   the countdown and its medal times
//   isStartDelay, StartDelayTime                    the level has timed start objects, shown
//                                                   that long after "Ok"
//   StartingEffectObjects, StartingEffectObjects2   the first group, and the second that
//                                                   replaces it after ChangeBetweenObjectsTime
//                                                   (cut to half of StartDelayTime when not
//                                                   shorter); the opening sequence sits here
//   EarnedCash               the level's base reward; destinations add their cash to it
//   StartingEffects, EndingEffects   the opening and ending sequences
//   isOpenPermission*, is*doorOpenDestination   written by the current destination: which doors
//                            the player may open, and which door completes the destination
//   levelEndTime             wait between the win and its panel
//   isForcePosition*, WaypointPath*, Enemy*Position   per enemy (Jason, clown, dog): hide it
//                            first, its patrol route, its starting placement
//   LevelStartActivation     objects switched on for good when the level becomes active
#pragma once

#include <string>
#include <vector>

#include "game/core/game_elements.h"

namespace nr::game {

class DestinationInfo;

class LevelView : public GameElements {
  NR_COMPONENT(LevelView, GameElements)
 public:
  Ref<GameObject> StartingPoint;
  Ref<GameObject> Destinations;
  int currentDestination = 0;
  int totalDestination = 0;
  float TotalTime = 0;
  float OneStarDeductionTime = 0;
  float TwoStarDeductionTime = 0;
  bool isStartDelay = false;
  float StartDelayTime = 0;
  std::vector<Ref<GameObject>> StartingEffectObjects;
  std::vector<Ref<GameObject>> StartingEffectObjects2;
  float ChangeBetweenObjectsTime = 0;
  float EarnedCash = 0;
  Ref<GameObject> StartingEffects;
  Ref<GameObject> EndingEffects;
  bool isOpenPermissionMainDoor = false;
  bool isOpenPermissionRoom1 = false;
  bool isOpenPermissionRoom2 = false;
  bool isOpenPermissionRoom3 = false;
  bool isdoorOpenDestination = false;
  bool isroom1doorOpenDestination = false;
  bool isroom2doorOpenDestination = false;
  bool isroom3doorOpenDestination = false;
  float levelEndTime = 0;
  bool isForcePosition = false;
  Ref<GameObject> WaypointPath;
  Ref<GameObject> EnemyPosition;
  bool isForcePositionClown = false;
  Ref<GameObject> WaypointPathClown;
  Ref<GameObject> EnemyClownPosition;
  bool isForcePositionDog = false;
  Ref<GameObject> WaypointPathDog;
  Ref<GameObject> EnemyDogPosition;
  std::vector<Ref<GameObject>> LevelStartActivation;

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
