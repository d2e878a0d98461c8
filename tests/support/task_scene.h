// The pieces of the small task-based scenes the tests load, as scene JSON text: the navigator
// with its level and weapon, the game controller holding the level controller and its levels,
// the body roster, the minimap icons, the weapon controls and the soldier with his camera and
// inventory. A test composes its scene from these and says only where it differs.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/physics/physics_world.h"
#include "engine/core/world.h"
#include "engine/prefs/preferences.h"
#include "engine/scene/scene_checker.h"
#include "engine/ui/ui_system.h"
#include "tests/support/hub_level.h"
#include "tests/support/hub_scene.h"

namespace nr::task_scene {

using hub_scene::group;
using hub_scene::join;
using hub_scene::scene;

// A plain object, optionally with components (joined element text) and children.
inline std::string object(const std::string& name, const std::string& components = "", const std::string& children = "",
                          bool active = true) {
  std::string s = R"({"name": ")" + name + R"(")";
  if (!active) s += R"(, "active": false)";
  if (!components.empty()) s += R"(, "components": [)" + components + "]";
  if (!children.empty()) s += R"(, "children": [)" + children + "]";
  return s + "}";
}

// The navigator the task-based scenes carry across loads.
inline std::string navigator(int level, int weapon = 0) {
  return object("Navigator", R"({"type": "SceneController", "fields": {"currentLevel": )" + std::to_string(level) +
                                 R"(, "currentWeapon": )" + std::to_string(weapon) + "}}");
}

// A task object whose PlayerConfig names `body`; with `start` its first child is the starting
// point at that position (JSON array text) and heading (degrees about the up axis).
inline std::string task(const std::string& name, const std::string& body, const std::string& start = "", int heading = 0) {
  std::string fields = R"("m_playerName": ")" + body + R"(")";
  std::string children;
  if (!start.empty()) {
    fields += R"(, "hasPlayerStartingPoint": true)";
    children = R"({"name": "Start", "position": )" + start + R"(, "rotation": [0, )" + std::to_string(heading) + ", 0]}";
  }
  return object(name, R"({"type": "PlayerConfig", "fields": {)" + fields + "}}", children);
}

// The game controller at the root, the level controller below it with `levels` (joined element
// text) as its children, and the roster beside it.
struct Game {
  std::string levels{};
  std::string roster{};              // the roster's Vehicles entries, joined element text
  std::string controller_fields{};   // more GameController fields
  bool minimap = true;               // the level controller names Minimap as its icon holder
};

inline std::string game_root(const Game& g) {
  std::string lc = g.minimap ? R"("minimapIconsParent": "Minimap")" : "";
  std::string gc = R"("m_playerController": "Game/Roster")";
  if (!g.controller_fields.empty()) gc += ", " + g.controller_fields;
  return object("Game", R"({"type": "GameController", "fields": {)" + gc + "}}",
                join({object("Levels", R"({"type": "LevelsController", "fields": {)" + lc + "}}", g.levels),
                      object("Roster", R"({"type": "PlayerController", "fields": {"Vehicles": [)" + g.roster + "]}}")}));
}

// One roster entry: the body at Bodies/<object>, its controls at UI/<name>Controls.
inline std::string body_entry(const std::string& name, const std::string& object_name, bool pressure_brake = false) {
  return R"({"m_playerName": ")" + name + R"(", "VehicleObject": "Bodies/)" + object_name + R"(", "relatedUIs": ["UI/)" +
         object_name + R"(Controls"], "isPressureBrake": )" + (pressure_brake ? "true" : "false") + "}";
}

// The minimap icon holder with `icons` icons.
inline std::string minimap(int icons) {
  std::string c;
  for (int i = 0; i < icons; ++i) c += std::string(i ? ", " : "") + object("Icon" + std::to_string(i));
  return object("Minimap", "", c);
}

// A world with the services a task-based scene needs (preferences in memory, headless audio,
// UI), the scene text adopted, and finding its objects and components by path.
class TaskSceneTest : public hub_scene::HubLevelTest {
 protected:
  void load(const std::string& json, bool first_frame = true) {
    world = std::make_unique<World>();
    world->add_service(Preferences::open(":memory:"));
    world->add_service(std::make_unique<AudioSystem>(*world));
    ui = &UiSystem::of(*world);
    if (physics) PhysicsWorld::install(*world);
    ASSERT_NO_FATAL_FAILURE(adopt_scene(json, "task_scene.json"));
    if (first_frame) world->step();
  }
  Preferences& prefs() { return *world->service<Preferences>(); }
  bool physics = false;  // the next load has the physics world (bodies that fly, walk or drive)

  // What the checker reports for the scene text (written to a file, as the checker reads them).
  std::vector<std::string> check(const std::string& json) {
    const std::string path = ::testing::TempDir() + "task_check_" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json";
    FILE* f = std::fopen(path.c_str(), "w");
    std::fputs(json.c_str(), f);
    std::fclose(f);
    World checker;
    return SceneChecker(checker).check_scene_file(path);
  }
};

// Whether any of `problems` contains `needle`.
inline bool mentions(const std::vector<std::string>& problems, const std::string& needle) {
  for (const std::string& p : problems)
    if (p.find(needle) != std::string::npos) return true;
  return false;
}

}  // namespace nr::task_scene
