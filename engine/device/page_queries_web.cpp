#include <emscripten/emscripten.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/device/page_queries.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui_system.h"

namespace nr::page_queries {

namespace {
World* g_world = nullptr;
std::string g_answer;
}  // namespace

void attach(World* world) { g_world = world; }

}  // namespace nr::page_queries

// The active scene's name ("" before the first).
extern "C" EMSCRIPTEN_KEEPALIVE const char* nr_page_scene() {
  using namespace nr::page_queries;
  g_answer = g_world ? g_world->scenes().active_name() : "";
  return g_answer.c_str();
}

// The widget at `path` as JSON, {"x", "y", "w", "h", "active"} in the canvas's pixels with y
// downwards; "" when no such object is there.
extern "C" EMSCRIPTEN_KEEPALIVE const char* nr_page_widget(const char* path) {
  using namespace nr::page_queries;
  g_answer.clear();
  if (!g_world) return g_answer.c_str();
  const nr::GameObject* o = g_world->find_path(path, true);
  if (!o) return g_answer.c_str();
  const nr::Rect r = nr::UiSystem::of(*g_world).screen_rect_of(*o);
  g_answer = "{\"x\":" + std::to_string(r.x_min) + ",\"y\":" + std::to_string(r.y_min) +
             ",\"w\":" + std::to_string(r.x_max - r.x_min) + ",\"h\":" + std::to_string(r.y_max - r.y_min) +
             ",\"active\":" + (o->active_in_hierarchy() ? "true" : "false") + "}";
  return g_answer.c_str();
}
