// DestinationGuide: the guide at the top of the play screen: an arrow that points the way to the
// current destination, with the distance left, so a destination off screen can still be found.
#pragma once

#include <string>
#include <vector>

#include "engine/math/vec3.h"
#include "game/core/game_elements.h"

namespace nr {
class Text;
}

namespace nr::game {

// In a scene: on the guide's object of the controls panel. The arrow leads through the current
// destination's way points (its "PilotRoute" children: the driving line along the roads, laid
// down with the level), so a turn shows before it comes, and then at the destination itself (its
// "Marker"). A way point counts as passed within `reachDriving` (on foot `reachWalking`) metres,
// or within twice that once the player is past it (a corner cut). The distance is along
// the way that is left ("240 m"). The arrow points up when the way lies straight ahead. With no
// destination (between levels) the arrow and text hide.
class DestinationGuide : public GameElements {
  NR_COMPONENT(DestinationGuide, GameElements)
 public:
  NR_REQUIRED(Ref<GameObject>, arrow, "the arrow widget (a right-pointing arrow picture)");
  NR_REQUIRED(Ref<Text>, distanceText, "the distance left to the destination");
  NR_FIELD(float, reachDriving, "metres from a way point at which a car has passed it") = 8;
  NR_FIELD(float, reachWalking, "metres from a way point at which the soldier has passed it") = 2;

  // What the guide shows now (what a player reads off the screen).
  bool has_target() const { return has_target_; }
  float bearing() const { return bearing_; }    // degrees from straight ahead to the way, right positive
  float distance() const { return distance_; }  // metres left along the way
  Vec3 heading_for() const { return toward_; }  // the point the arrow points at
  Vec3 destination() const { return points_.empty() ? Vec3{} : points_.back(); }
  // The player's body now: the car in use, or the soldier on foot; null when neither is out.
  GameObject* player_body() const;

  void late_update() override;

 private:
  bool load_way(GameObject& destination);
  void show(bool on);

  Ref<GameObject> destination_;  // the destination whose way is loaded
  std::vector<Vec3> points_;     // its way points, then the destination
  size_t next_ = 0;
  bool has_target_ = false;
  float bearing_ = 0, distance_ = 0;
  Vec3 toward_{};
  int shown_metres_ = -1;
  std::string text_;  // formatting buffer, reused every frame
};

}  // namespace nr::game
