/*
 * Points an on-screen arrow along the way to the current destination and shows the metres left.
 * Each frame late_update finds the level's destination and the body the player moves, loads the
 * way when the destination changes, steps past the way points already reached, then works out
 * bearing and distance. The way is a list of points ending at the marker, with next_ as the
 * position in it. When there is no destination, way or body, arrow and text are hidden.
 */
#include "game/hud/destination_guide.h"

#include <cmath>
#include <cstdio>

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/controller.h"
#include "game/core/game.h"
#include "game/core/general_model.h"
#include "game/core/level_model.h"
#include "game/core/model.h"
#include "game/missions/level_view.h"
#include "game/player/player_change.h"
#include "kits/fps/first_person_body.h"

namespace nr::game {

NR_REGISTER_COMPONENT(DestinationGuide)

namespace {
constexpr float kRadToDeg = 57.2957795f;
// Height is ignored, so a slope or a marker set above the ground does not change when a point
// counts as reached.
float flat_distance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Within reach of the way point, or near it and already past it (beyond the line across the way
// at the point), as a car cutting a corner is.
bool passed(Vec3 p, Vec3 point, Vec3 after, float reach) {
  const float d = flat_distance(p, point);
  if (d < reach) return true;
  // Dot product with the direction to the following point; positive means beyond the line. With
  // reach 5, point (0, 0) and after (0, 10) in x and z, a car at (6, 3) is about 6.7 away: outside
  // reach but within 10, and along is 30, so the point is passed.
  const float along = (p.x - point.x) * (after.x - point.x) + (p.z - point.z) * (after.z - point.z);
  return d < 2 * reach && along > 0;
}
}  // namespace

// Returns the object whose position and heading guide the arrow: the walker's body on foot,
// otherwise the selected vehicle. Null when the hub is incomplete, the number is outside the
// roster or the vehicle is inactive.
GameObject* DestinationGuide::player_body() const {
  Game* hub = find_game();
  if (!hub || !hub->model || !hub->controller) return nullptr;
  const GeneralModel* g = hub->model->general.get();
  const PlayerChange* change = hub->controller->change.get();
  if (!g || !change) return nullptr;
  if (change->SelectedPlayer == PlayerChange::kOnFoot) {
    GameObject* soldier = change->Players.size() > 1 ? change->Players[1].get() : nullptr;
    auto* walker = soldier ? soldier->get_component_in_children<FirstPersonBody>(false) : nullptr;
    return walker ? &walker->object() : nullptr;
  }
  if (g->selected_player < 0 || size_t(g->selected_player) >= g->player.size()) return nullptr;
  GameObject* car = g->player[size_t(g->selected_player)].get();
  return car && car->active_in_hierarchy() ? car : nullptr;
}

// Collects the children of PilotRoute in order, then the marker as the last point. The route is
// optional, the marker is not: without it the list is emptied again and the result is false.
bool DestinationGuide::load_way(GameObject& d) {
  points_.clear();
  next_ = 0;
  if (GameObject* route = d.find_child("PilotRoute"))
    for (size_t i = 0; i < route->child_count(); ++i) points_.push_back(route->child(i)->transform().position());
  GameObject* marker = d.find_child("Marker");
  if (!marker) {
    points_.clear();
    return false;
  }
  points_.push_back(marker->transform().position());
  return true;
}

void DestinationGuide::show(bool on) {
  // Switches only on a real change, since this runs every frame.
  if (arrow->active_self() != on) arrow->set_active(on);
  GameObject& t = distanceText->object();
  if (t.active_self() != on) t.set_active(on);
}

void DestinationGuide::late_update() {
  // Cleared first so that the early return below leaves no stale target.
  has_target_ = false;
  Game* hub = find_game();
  LevelView* lv = hub && hub->model && hub->model->level ? hub->model->level->CurrentLevelInfo.get() : nullptr;
  GameObject* dests = lv ? lv->Destinations.get() : nullptr;
  GameObject* d = dests && lv->currentDestination >= 0 ? dests->child(size_t(lv->currentDestination)) : nullptr;
  // The way is loaded once per destination, which keeps the progress in next_. If loading fails,
  // destination_ stays null, so the next frame tries again and picks up a marker that appears
  // later.
  if (d != destination_.get()) {
    destination_ = d;
    if (d && !load_way(*d)) destination_ = nullptr;
  }
  GameObject* me = player_body();
  if (!destination_ || points_.empty() || !me) {
    show(false);
    return;
  }
  const Transform& t = me->transform();
  const Vec3 p = t.position();
  const bool on_foot = me->get_component<FirstPersonBody>() != nullptr;
  const float reach = on_foot ? reachWalking : reachDriving;
  while (next_ + 1 < points_.size() && passed(p, points_[next_], points_[next_ + 1], reach)) ++next_;

  // The loop above stops at the last point, so next_ is a valid index here and the arrow keeps
  // pointing at the marker even after arrival.
  toward_ = points_[next_];
  float left = flat_distance(p, toward_);
  // Adds the remaining legs, so the figure is the length along the way and not the straight line
  // to the marker.
  for (size_t i = next_ + 1; i < points_.size(); ++i) left += flat_distance(points_[i - 1], points_[i]);
  distance_ = left;
  const Vec3 f = t.forward();
  const float want = std::atan2(toward_.x - p.x, toward_.z - p.z) * kRadToDeg;
  const float have = std::atan2(f.x, f.z) * kRadToDeg;
  // Wraps the difference to the shorter turn: want 170 and have -170 differ by 340, which becomes
  // -20, a slight left instead of nearly a full circle.
  bearing_ = std::remainder(want - have, 360.0f);
  has_target_ = true;

  show(true);
  // The arrow picture points right: a quarter turn makes it point up, straight ahead; a way to
  // the right turns it clockwise.
  if (auto* rt = arrow->get_component<RectTransform>()) rt->set_rotation(90.0f - bearing_);
  const int metres = int(std::lround(distance_));
  // The text is rebuilt only when the rounded figure changes, not every frame.
  if (metres != shown_metres_) {
    shown_metres_ = metres;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d m", metres);
    distanceText->set_text(buf);
  }
}

}  // namespace nr::game
