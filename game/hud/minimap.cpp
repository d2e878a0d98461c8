#include "game/hud/minimap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/hud/destination_guide.h"
#include "game/player/player_controller.h"

namespace nr::game {

NR_REGISTER_COMPONENT(Minimap)

namespace {
constexpr float kRadToDeg = 57.2957795f;
}

void Minimap::check_data(std::vector<std::string>& problems) const {
  if (enemyDots.size() != enemies.size())
    problems.push_back("enemyDots: needs one dot per enemy (" + std::to_string(enemies.size()) + "), has " +
                       std::to_string(enemyDots.size()));
  if (!(size > 0)) problems.push_back("size: must be above 0");
  if (!guide.was_set() && !roster.was_set()) problems.push_back("needs a guide or a roster to find the player");
  if (guide.was_set() && !destinationDot.was_set()) problems.push_back("destinationDot: not set (the guide's destination)");
}

GameObject* Minimap::player_body() const {
  if (const DestinationGuide* g = guide.get()) return g->player_body();
  const PlayerController* r = roster.get();
  return r ? r->m_player() : nullptr;
}

void Minimap::place_goals() {
  const GameObject* holder = goals.get();
  size_t shown = 0;
  if (holder)
    for (size_t i = 0; i < holder->child_count() && shown < goalDots.size(); ++i) {
      const GameObject* icon = holder->child(i);
      if (icon->destroy_pending()) continue;  // a finished task's, going at the end of the frame
      if (GameObject* dot = goalDots[shown++].get()) place(*dot, icon->transform().position(), true);
    }
  for (; shown < goalDots.size(); ++shown)
    if (GameObject* dot = goalDots[shown].get()) place(*dot, {}, false);
}

void Minimap::place(GameObject& dot, Vec3 at, bool shown) {
  if (dot.active_self() != shown) dot.set_active(shown);
  if (!shown) return;
  auto* rt = dot.get_component<RectTransform>();
  if (!rt) return;
  const Rect map = UiSystem::of(world()).canvas_rect_of(object());
  const float half = std::max(size, 1.0f) * 0.5f;
  // -1 .. 1 across the map, kept on it.
  const float u = std::clamp((at.x - center.x) / half, -1.0f, 1.0f);
  const float v = std::clamp((at.z - center.z) / half, -1.0f, 1.0f);
  const Vec2 sz = rt->size_delta();
  const Vec2 c{u * map.width() * 0.5f, v * map.height() * 0.5f};
  rt->set_anchor_min({0.5f, 0.5f});
  rt->set_anchor_max({0.5f, 0.5f});
  rt->set_offset_min({c.x - sz.x * 0.5f, c.y - sz.y * 0.5f});
  rt->set_offset_max({c.x + sz.x * 0.5f, c.y + sz.y * 0.5f});
}

void Minimap::late_update() {
  const DestinationGuide* g = guide.get();
  GameObject* me = player_body();
  if (me) {
    place(*playerDot, me->transform().position(), true);
    const Vec3 f = me->transform().forward();
    // North is up; the arrow picture points right (east) unturned.
    if (auto* rt = playerDot->get_component<RectTransform>())
      rt->set_rotation(90.0f - std::atan2(f.x, f.z) * kRadToDeg);
  } else {
    place(*playerDot, {}, false);
  }
  if (GameObject* d = destinationDot.get()) place(*d, g ? g->destination() : Vec3{}, g && g->has_target());
  place_goals();
  for (size_t i = 0; i < enemyDots.size() && i < enemies.size(); ++i) {
    GameObject* dot = enemyDots[i].get();
    if (!dot) continue;
    GameObject* e = enemies[i].get();
    place(*dot, e ? e->transform().position() : Vec3{}, e && e->active_in_hierarchy());
  }
}

}  // namespace nr::game
