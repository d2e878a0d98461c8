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

// The object along `rest` below `parent` (the world's roots when null; "*" is any name), an
// active one before the rest.
const GameObject* find(const World& world, const GameObject* parent, std::string_view rest) {
  const size_t slash = rest.find('/');
  const std::string_view segment = rest.substr(0, slash);
  const std::string_view after = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
  const size_t count = parent ? parent->child_count() : world.root_count();
  const GameObject* inactive = nullptr;
  for (size_t i = 0; i < count; ++i) {
    const GameObject* c = parent ? parent->child(i) : world.root(i);
    if (segment != "*" && c->name() != segment) continue;
    const GameObject* found = after.empty() ? c : find(world, c, after);
    if (found && found->active_in_hierarchy()) return found;
    if (found && !inactive) inactive = found;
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
  const nr::GameObject* o = find(*g_world, nullptr, path);
  if (!o) return g_answer.c_str();
  const nr::Rect r = nr::UiSystem::of(*g_world).screen_rect_of(*o);
  g_answer = "{\"x\":" + std::to_string(r.x_min) + ",\"y\":" + std::to_string(r.y_min) +
             ",\"w\":" + std::to_string(r.x_max - r.x_min) + ",\"h\":" + std::to_string(r.y_max - r.y_min) +
             ",\"active\":" + (o->active_in_hierarchy() ? "true" : "false") + "}";
  return g_answer.c_str();
}
