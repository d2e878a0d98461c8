// The audio clock of a headless run: samples mixed, matched to the frames' unscaled time at any
// frame rate and time scale; standing still while a test stalls the device, going on without a
// jump once released.
#include <gtest/gtest.h>

#include <cmath>

#include "audio_fixture.h"

namespace nr::test {
namespace {

struct ClockCase {
  double frame_seconds;
  int frames;
  float time_scale;
  uint64_t samples;  // round(frames x frame_seconds x 44100)
};

class HeadlessClock : public ::testing::TestWithParam<ClockCase> {};

TEST_P(HeadlessClock, FollowsTheFrames) {
  const ClockCase& c = GetParam();
  log::set_stderr(false);
  WorldOptions o;
  o.clock = std::make_unique<SimulatedClock>(c.frame_seconds);
  World world(std::move(o));
  AudioSystemOptions ao;
  ao.preload = false;
  auto& audio = static_cast<AudioSystem&>(world.add_service(std::make_unique<AudioSystem>(world, std::move(ao))));
  world.set_time_scale(c.time_scale);
  world.run_frames(c.frames);
  EXPECT_EQ(audio.samples_mixed(), c.samples);
  EXPECT_DOUBLE_EQ(audio.dsp_time(), double(c.samples) / 44100);
  EXPECT_EQ(AudioSystem::clock(world), audio.dsp_time());
}

INSTANTIATE_TEST_SUITE_P(Table, HeadlessClock,
                         ::testing::Values(ClockCase{1 / 60.0, 1, 1, 735}, ClockCase{1 / 60.0, 60, 1, 44100},
                                           ClockCase{1 / 60.0, 600, 1, 441000},
                                           ClockCase{1 / 60.0, 60, 0, 44100},  // paused game time: sound runs on
                                           ClockCase{1 / 60.0, 60, 0.25f, 44100},
                                           ClockCase{1 / 144.0, 144, 1, 44100},  // 306.25 samples a frame
                                           ClockCase{1 / 144.0, 7, 1, 2144},     // 2143.75 rounds up
                                           ClockCase{1 / 30.0, 45, 1, 66150}, ClockCase{0.1, 3, 1, 13230}));

class StalledClock : public AudioWorld {};

TEST_F(StalledClock, StandsStillWhileStalledAndGoesOnWithoutAJump) {
  world.run_frames(10);
  EXPECT_EQ(now(), 7350u);
  device->set_stalled(true);
  const double stalled_at = audio->dsp_time();
  for (int i = 0; i < 150; ++i) {  // longer than the weapon's 2-second sample of the clock
    world.step();
    ASSERT_EQ(audio->dsp_time(), stalled_at) << "frame " << i;
  }
  device->set_stalled(false);
  world.step();
  EXPECT_EQ(now(), 7350u + 735) << "one frame's samples, not the stall's";
  world.run_frames(59);
  EXPECT_EQ(now(), 7350u + 44100);
}

TEST_F(StalledClock, AStalledDeviceHoldsPlaybackAndAScheduledStartWaitsForTheSample) {
  AudioSource& s = source();
  s.set_clip("dc");
  world.run_frames(2);
  const uint64_t at = now() + 100;
  s.play_scheduled(double(at) / 44100);
  device->set_stalled(true);
  world.run_frames(30);
  EXPECT_EQ(now(), at - 100);
  EXPECT_TRUE(s.is_playing()) << "still waiting for its sample";
  device->set_stalled(false);
  world.step();
  EXPECT_EQ(left(at - 1), 0.0f);
  EXPECT_EQ(left(at), 0.5f);
}

TEST_F(StalledClock, AVeryLongFrameIsNotMixedAsACatchUp) {
  auto* clock = new SimulatedClock(1 / 60.0);
  WorldOptions o;
  o.clock.reset(clock);
  World slow(std::move(o));
  AudioSystemOptions ao;
  ao.preload = false;
  auto& a = static_cast<AudioSystem&>(slow.add_service(std::make_unique<AudioSystem>(slow, std::move(ao))));
  slow.run_frames(60);
  clock->set_frame_seconds(5.0);  // the process was stopped for five seconds
  slow.step();
  EXPECT_EQ(a.samples_mixed(), 44100u + uint64_t(HeadlessAudioDevice::kMaxCatchUpSeconds * 44100));
  clock->set_frame_seconds(1 / 60.0);
  slow.step();
  EXPECT_EQ(a.samples_mixed(), 44100u + uint64_t(HeadlessAudioDevice::kMaxCatchUpSeconds * 44100) + 735);
}

}  // namespace
}  // namespace nr::test
