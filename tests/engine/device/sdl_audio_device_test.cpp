// The SDL audio output on the dummy driver: the engine's mixer feeds it, and the audio clock is
// the count of samples it mixed, whatever the wall clock says.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "device_fixture.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/device/sdl_audio_device.h"

namespace nr::test {
namespace {

template <class F>
bool wait_for(F done, double seconds = 5) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

TEST(SdlAudioDevice, TheAudioClockIsTheSamplesMixed) {
  use_headless_drivers();
  World world;
  std::string error;
  auto device = SdlAudioDevice::open(error, 48000, 512);
  ASSERT_TRUE(device) << error;
  SdlAudioDevice* d = device.get();
  EXPECT_STREQ(d->device_name(), "sdl:dummy");
  AudioSystemOptions o;
  o.device = std::move(device);
  o.preload = false;
  auto& audio = static_cast<AudioSystem&>(world.add_service(std::make_unique<AudioSystem>(world, std::move(o))));
  EXPECT_EQ(audio.sample_rate(), 48000);

  ASSERT_TRUE(wait_for([&] { return audio.samples_mixed() >= 4 * 512; })) << "the callback never came";
  {
    // Under the device lock no callback runs: what was handed to the card is what was mixed.
    auto mixer = audio.lock_mixer();
    EXPECT_EQ(d->frames_delivered(), mixer->samples_mixed());
    EXPECT_DOUBLE_EQ(audio.dsp_time(), double(mixer->samples_mixed()) / 48000.0);
    EXPECT_EQ(mixer->samples_mixed() % 512, 0u);
  }
  // Game frames do not move it: only the card does.
  const uint64_t before = audio.samples_mixed();
  d->set_paused(true);
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  const uint64_t held = audio.samples_mixed();
  EXPECT_LE(held - before, 2u * 512);  // at most a block or two already on its way
  world.run_frames(30);
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_EQ(audio.samples_mixed(), held);
  d->set_paused(false);
  EXPECT_TRUE(wait_for([&] { return audio.samples_mixed() > held; }));
}

}  // namespace
}  // namespace nr::test
