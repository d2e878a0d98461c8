// The gameplay fixture with a hidden window on SDL's offscreen video driver (no display needed):
// open() makes the window over the running world, draw() draws and captures one frame.
// MenuWindowScene keeps the menus' ad start-up off the network.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/device/device_runner.h"
#include "game/services/configuration_handler.h"
#include "gameplay_fixture.h"

namespace nr::game::test {

class WindowScene : public GameplayScene {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    GameplayScene::SetUp();
  }
  void TearDown() override {
    runner.reset();
    GameplayScene::TearDown();
  }
  void open() {
    DeviceOptions o;
    o.window.hidden = true;
    o.max_fps = 0;
    o.show_fps = false;
    runner = std::make_unique<DeviceRunner>(world, std::move(o));
    std::string error;
    ASSERT_TRUE(runner->open(error)) << error;
  }
  const FrameCapture& draw() {
    runner->frame();
    runner->capture_next_frame();
    runner->frame();
    return runner->captured();
  }
  std::unique_ptr<DeviceRunner> runner;
};

// The same for the menus: the ad configuration asks a refused port, which answers at once, so
// the ad start-up settles within the first frames.
class MenuWindowScene : public WindowScene {
 protected:
  void SetUp() override {
    ConfigurationHandler::server_address = "http://127.0.0.1:9";
    WindowScene::SetUp();
  }
  void TearDown() override {
    WindowScene::TearDown();
    ConfigurationHandler::server_address.clear();
  }
};

}  // namespace nr::game::test
