#include <emscripten/emscripten.h>

#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/device/page_queries.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui_system.h"

namespace nr::page_queries {

namespace {

World* g_world = nullptr;
std::string g_answer;

bool matches(const GameObject& o, std::string_view segment) { return segment == "*" || o.name() == segment; }

// The object under `o` along `segments` ("*" is any one child); an active one before the rest.
const GameObject* find_below(const GameObject& o, std::string_view rest) {
  if (rest.empty()) return &o;
  const size_t slash = rest.find('/');
  const std::string_view segment = rest.substr(0, slash);
  const std::string_view after = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
  const GameObject* inactive = nullptr;
  for (size_t i = 0; i < o.child_count(); ++i) {
    const GameObject* c = o.child(i);
    if (!matches(*c, segment)) continue;
    if (const GameObject* found = find_below(*c, after)) {
      if (found->active_in_hierarchy()) return found;
      if (!inactive) inactive = found;
    }
  }
  return inactive;
}

const GameObject* find(const World& world, std::string_view path) {
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  const GameObject* inactive = nullptr;
  for (size_t i = 0; i < world.root_count(); ++i) {
    const GameObject* r = world.root(i);
    if (!matches(*r, first)) continue;
    if (const GameObject* found = find_below(*r, rest)) {
      if (found->active_in_hierarchy()) return found;
      if (!inactive) inactive = found;
    }
  }
  return inactive;
}

}  // namespace

void attach(World* world) { g_world = world; }

}  // namespace nr::page_queries

// The active scene's name ("" before the first).
extern "C" EMSCRIPTEN_KEEPALIVE const char* nr_page_scene() {
  using namespace nr::page_queries;
  g_answer = g_world ? g_world->scenes().active_name() : "";
  return g_answer.c_str();
}

// The widget at `path` ("*" stands for any one name; an active match comes first) as JSON,
// {"x", "y", "w", "h", "active"} in the canvas's pixels with y downwards; "" when none is there.
extern "C" EMSCRIPTEN_KEEPALIVE const char* nr_page_widget(const char* path) {
  using namespace nr::page_queries;
  g_answer.clear();
  if (!g_world) return g_answer.c_str();
  const nr::GameObject* o = find(*g_world, path);
  if (!o) return g_answer.c_str();
  const nr::Rect r = nr::UiSystem::of(*g_world).screen_rect_of(*o);
  g_answer = "{\"x\":" + std::to_string(r.x_min) + ",\"y\":" + std::to_string(r.y_min) +
             ",\"w\":" + std::to_string(r.x_max - r.x_min) + ",\"h\":" + std::to_string(r.y_max - r.y_min) +
             ",\"active\":" + (o->active_in_hierarchy() ? "true" : "false") + "}";
  return g_answer.c_str();
}
