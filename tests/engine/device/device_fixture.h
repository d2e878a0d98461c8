// The window tests' fixture: the fixture scene (a camera, a moonlight, a car, buildings, a
// lamp, a destination marker, and a canvas with a play button, a pause button, a volume slider,
// a progress bar and a radial timer) in a world with input, played in a hidden window on SDL's
// offscreen video driver, and helpers that post SDL events as a player would make them.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "device_probe.h"
#include "engine/core/world.h"
#include "engine/device/device_runner.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/ui_system.h"

namespace nr::test {

// Run directly (not through ctest), the test program still needs no display or sound card.
inline void use_headless_drivers() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
}

inline std::string read_file(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A hidden window without a frame cap or a frames-per-second readout.
inline DeviceOptions quiet_window_options() {
  DeviceOptions o;
  o.window.hidden = true;
  o.max_fps = 0;
  o.show_fps = false;
  return o;
}

class DeviceFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    use_headless_drivers();
    log::set_stderr(false);
    input = static_cast<Input*>(&world.add_service(std::make_unique<Input>()));
    input->bind_defaults();
    auto r = SceneLoader(world).load_text(read_file(std::string(NR_TEST_DATA_DIR) + "/fixture_scene.json"),
                                          "fixture_scene.json");
    std::string problems;
    for (auto& p : r.problems) problems += p.to_string() + "\n";
    ASSERT_TRUE(r.ok()) << problems;
    world.adopt(std::move(r.roots));
    probe = world.find("Probe")->get_component<DeviceProbe>();
  }
  void TearDown() override {
    runner.reset();
    log::set_stderr(true);
  }

  // Opens the window; a failure fails the test with SDL's reason.
  DeviceRunner& open(DeviceOptions o = quiet_options()) {
    runner = std::make_unique<DeviceRunner>(world, std::move(o));
    std::string error;
    EXPECT_TRUE(runner->open(error)) << error;
    return *runner;
  }
  static DeviceOptions quiet_options() { return quiet_window_options(); }
  // One frame, its pixels kept.
  const FrameCapture& frame_captured() {
    runner->capture_next_frame();
    runner->frame();
    return runner->captured();
  }
  Vec2 centre_of(const char* path) {
    const Rect r = UiSystem::of(world).screen_rect_of(*world.find_path(path, true));
    return {(r.x_min + r.x_max) * 0.5f, (r.y_min + r.y_max) * 0.5f};
  }

  // SDL events as the player's mouse and keyboard make them.
  void mouse_button(bool down, Vec2 p);
  void mouse_move(Vec2 p);
  void key(int sdl_keycode, bool down);
  void window_event(int sdl_window_event);

  World world;
  Input* input = nullptr;
  DeviceProbe* probe = nullptr;
  std::unique_ptr<DeviceRunner> runner;
};

}  // namespace nr::test
