// The base of the scene-hub level fixtures: the level and car choice reset before each test, the
// level scene taken into the world, and finding its objects, components, panels and texts by path.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/menus/level_selection.h"
#include "game/menus/vehicle_selection.h"

namespace nr::hub_scene {

class HubLevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::set_stderr(false);
    game::LevelSelection::levelSelected = 0;
    game::LevelSelection::isTimeUp = false;
    game::VehicleSelection::selectedVehicle = 0;
  }

  // Loads the scene text into the world and takes its objects in; a scene with problems fails
  // the test with the first of them (call it under ASSERT_NO_FATAL_FAILURE).
  void adopt_scene(const std::string& json, const std::string& label) {
    auto r = SceneLoader(*world).load_text(json, label);
    ASSERT_TRUE(r.ok()) << r.problems[0].to_string();
    world->adopt(std::move(r.roots));
  }

  GameObject* obj(const std::string& path) const { return world->find_path(path, true); }
  template <class T>
  T* comp(const std::string& path) const {
    GameObject* o = obj(path);
    return o ? o->get_component<T>() : nullptr;
  }
  bool active(const std::string& path) const { return obj(path) && obj(path)->active_in_hierarchy(); }
  bool shown(const std::string& path) const { return obj(path) && obj(path)->active_self(); }

  // The index of the one panel shown; -1 when none, -2 when more than one.
  int shown_panel() const {
    int panel = -1;
    for (int i = 0; i < 8; ++i)
      if (obj("Panels/P" + std::to_string(i))->active_self()) panel = panel == -1 ? i : -2;
    return panel;
  }

  // The player's tap on a button; false when it did not take the tap (hidden, say).
  bool press(const std::string& path) { return ui->press(*comp<Button>(path)); }
  std::string text_of(const std::string& path) const { return comp<Text>(path)->text(); }

  // Runs `seconds` of game time at 60 frames per second.
  void run(double seconds) { world->run_seconds(seconds); }

  // Calls a component's operation the way a button or another component would: errors are
  // reported and the call ends.
  template <class F>
  void call(Component* c, F&& f) {
    world->guarded(c, "test", std::forward<F>(f));
  }

  std::unique_ptr<World> world;
  UiSystem* ui = nullptr;
};

}  // namespace nr::hub_scene
