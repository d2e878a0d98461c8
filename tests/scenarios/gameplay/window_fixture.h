// The gameplay fixture with a hidden window on SDL's offscreen video driver (no display needed):
// open() makes the window over the running world, draw() draws and captures one frame.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/device/device_runner.h"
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

}  // namespace nr::game::test
