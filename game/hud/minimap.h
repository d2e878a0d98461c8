// Minimap: the small map in the corner of the play screen: the roads (drawn by the scene data
// under it), the player, the current destination and the enemies that roam, north up.
#pragma once

#include <vector>

#include "engine/math/vec3.h"
#include "game/core/game_elements.h"

namespace nr::game {

class DestinationGuide;
class PlayerController;

// In a scene: on the map's widget of the controls panel; its rectangle shows the town's square
// `center` ± `size` / 2 (x east, z north). Every frame it puts `playerDot` where the player's body
// is (turned to its heading: the generated arrow picture points right), `destinationDot` where
// the guide's destination is, and each of `enemyDots` where the enemy of the same index of
// `enemies` is, while that enemy is out. A dot whose spot lies off the map sits on its edge.
// In the task-based levels there is no guide: the player is the roster's current body, and each
// of `goalDots` marks the child of the same index of `goals` (the current task's minimap icons).
class Minimap : public GameElements {
  NR_COMPONENT(Minimap, GameElements)
 public:
  NR_FIELD(Vec3, center, "the town point at the map's centre (y unused)") = Vec3{0, 0, 0};
  NR_FIELD(float, size, "metres the map's side spans") = 640;
  NR_FIELD(Ref<DestinationGuide>, guide, "the guide, whose destination the map marks (the scene-hub levels)");
  NR_FIELD(Ref<PlayerController>, roster, "the body roster whose current body is the player (the task-based levels)");
  NR_REQUIRED(Ref<GameObject>, playerDot, "the player's arrow");
  NR_FIELD(Ref<GameObject>, destinationDot, "the guide's destination's dot");
  NR_FIELD(Ref<GameObject>, goals, "holder of the current goals' icons (the task-based levels' minimapIconsParent)");
  NR_FIELD(std::vector<Ref<GameObject>>, goalDots, "a dot per goal icon, in the holder's order");
  NR_FIELD(std::vector<Ref<GameObject>>, enemies, "the enemies shown while out");
  NR_FIELD(std::vector<Ref<GameObject>>, enemyDots, "a dot per enemy, same order");

  void check_data(std::vector<std::string>& problems) const override;
  void late_update() override;

 private:
  // Puts a dot at a town point; false when the dot has no layout.
  void place(GameObject& dot, Vec3 at, bool shown);
  GameObject* player_body() const;
  void place_goals();
};

}  // namespace nr::game
