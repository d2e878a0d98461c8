// The mixer's output, sample by sample: volume, pan and 3D gain, pitch by interpolation, loops,
// mute, pause, one-shots over a clip, scheduled starts on the exact sample, pools, no allocation.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/audio/mixer.h"

// Counts heap allocations made while a test asks for it (the mix path must make none).
namespace {
// Mixes clips whose samples are known in advance and compares the interleaved stereo output frame
// by frame. A typical test adds a channel, plays a voice on it, mixes some frames and then reads
// the output, the voice's state or the mixer's sample clock. Successive mix calls continue from
// where the last one stopped, so the order and size of the calls matter. The two counters here
// serve the last test, which turns counting on around its mix calls alone.
std::atomic<bool> g_count_allocations{false};
std::atomic<int> g_allocations{0};
}  // namespace

// Replaces the global operator for the whole test program, so it has to behave normally while
// counting is off. malloc may return null for zero bytes, which would look like a failure here, so
// at least one byte is requested.
void* operator new(std::size_t n) {
  if (g_count_allocations.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Forwards to the form above, so an array allocation is counted once.
void* operator new[](std::size_t n) { return operator new(n); }
// Memory comes from malloc above, so this and the other delete forms have to give it back with
// free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace nr::test {
namespace {

// A refused clip fails the test with its reason but does not stop it. Voices are given the raw
// pointer, so callers keep the returned one in a local while they mix.
std::shared_ptr<const AudioClip> clip(std::vector<float> s, int rate = 44100, int channels = 1) {
  std::string error;
  auto c = AudioClip::make("t", channels, rate, std::move(s), &error);
  EXPECT_TRUE(c) << error;
  return c;
}

std::shared_ptr<const AudioClip> dc(float v, size_t frames, int rate = 44100) {
  return clip(std::vector<float>(frames, v), rate);
}

// k / 1000 at frame k: linear, so interpolation at any position p reads exactly p / 1000.
std::shared_ptr<const AudioClip> ramp(size_t frames = 1000, int rate = 44100) {
  std::vector<float> s(frames);
  for (size_t k = 0; k < frames; ++k) s[k] = float(k) / 1000.0f;
  return clip(std::move(s), rate);
}

std::vector<float> mix(Mixer& m, size_t frames) {
  // Filled with 99, a value no test expects, so a frame that mix leaves unwritten or adds to
  // instead of overwriting shows up. There are two floats per frame, left then right.
  std::vector<float> out(2 * frames, 99.0f);
  m.mix(out.data(), frames);
  return out;
}

// ---------------------------------------------------------------- gain and pan

struct GainCase {
  const char* what;
  ChannelParams channel;
  float listener;
  float scale;
  // Expected output for a clip that holds 0.5 throughout.
  float left, right;
};

class MixerGain : public ::testing::TestWithParam<GainCase> {};

TEST_P(MixerGain, EveryFrameCarriesTheGain) {
  const GainCase& c = GetParam();
  Mixer m;
  auto half = dc(0.5f, 64);
  m.set_master(c.listener, false);
  ChannelId ch = m.add_channel(c.channel);
  // A voice is given by its clip, start offset in seconds, loop flag, gain factor and the clock
  // sample it starts on; 0 means now.
  m.play(ch, {half.get(), 0, true, c.scale, 0});
  auto out = mix(m, 32);
  for (size_t k = 0; k < 32; ++k) {
    ASSERT_NEAR(out[2 * k], c.left, 1e-6) << c.what << " frame " << k;
    ASSERT_NEAR(out[2 * k + 1], c.right, 1e-6) << c.what << " frame " << k;
  }
}

ChannelParams vol(float v) {
  ChannelParams p;
  p.volume = v;
  return p;
}
ChannelParams pan(float v) {
  ChannelParams p;
  p.pan = v;
  return p;
}
// The 2D pan comes last and defaults to the centre, so a case can set it against the 3D pan and
// show which one the blend picks.
ChannelParams spatial(float blend, float att, float span, float pan_2d = 0) {
  ChannelParams p;
  p.spatial_blend = blend;
  p.attenuation = att;
  p.spatial_pan = span;
  p.pan = pan_2d;
  return p;
}

// Gains multiply: 0.5 x volume 0.5 x listener 0.5 = 0.125. Pan lowers only the side it moves away
// from, so half right gives 0.5 x 0.5 = 0.25 on the left and a full 0.5 on the right. A half blend
// with attenuation 0.5 lands midway between 1 and 0.5, and 0.5 x 0.75 = 0.375.
INSTANTIATE_TEST_SUITE_P(
    Table, MixerGain,
    ::testing::Values(GainCase{"full", vol(1), 1, 1, 0.5f, 0.5f},
                      GainCase{"volume 0.5", vol(0.5f), 1, 1, 0.25f, 0.25f},
                      GainCase{"listener 0.5", vol(1), 0.5f, 1, 0.25f, 0.25f},
                      GainCase{"volume x listener", vol(0.5f), 0.5f, 1, 0.125f, 0.125f},
                      GainCase{"one-shot factor", vol(0.8f), 1, 0.5f, 0.2f, 0.2f},
                      GainCase{"volume above 1 is 1", vol(1.7f), 1, 1, 0.5f, 0.5f},
                      GainCase{"negative volume is 0", vol(-0.3f), 1, 1, 0, 0},
                      GainCase{"listener above 1 is 1", vol(1), 3, 1, 0.5f, 0.5f},
                      GainCase{"factor not a number is silent", vol(1), 1, std::nanf(""), 0, 0},
                      GainCase{"negative factor is silent", vol(1), 1, -2, 0, 0},
                      GainCase{"pan left", pan(-1), 1, 1, 0.5f, 0},
                      GainCase{"pan right", pan(1), 1, 1, 0, 0.5f},
                      GainCase{"pan half right", pan(0.5f), 1, 1, 0.25f, 0.5f},
                      GainCase{"3D far left", spatial(1, 0.25f, -1), 1, 1, 0.125f, 0},
                      GainCase{"3D half blend", spatial(0.5f, 0.5f, 0), 1, 1, 0.375f, 0.375f},
                      GainCase{"3D blend 0 ignores position", spatial(0, 0.1f, 1, -1), 1, 1, 0.5f, 0}));

TEST(Mixer, StereoClipKeepsItsSidesAndTheSumIsClamped) {
  Mixer m;
  auto stereo = clip({0.2f, -0.4f, 0.2f, -0.4f}, 44100, 2);
  ChannelId a = m.add_channel();
  m.play(a, {stereo.get(), 0, true, 1, 0});
  auto out = mix(m, 2);
  EXPECT_FLOAT_EQ(out[0], 0.2f);
  EXPECT_FLOAT_EQ(out[1], -0.4f);

  // A second mixer keeps the stereo voice, which still loops, out of the sum.
  Mixer loud;
  auto big = dc(0.8f, 16);
  ChannelId b = loud.add_channel();
  loud.play(b, {big.get(), 0, true, 1, 0});
  loud.play(b, {big.get(), 0, true, 1, 0});
  out = mix(loud, 4);
  EXPECT_FLOAT_EQ(out[0], 1.0f) << "1.6 is clamped to full scale";
}

// ---------------------------------------------------------------- pitch

struct PitchCase {
  int clip_rate;
  int out_rate;
  float pitch;
};

class MixerPitch : public ::testing::TestWithParam<PitchCase> {};

TEST_P(MixerPitch, PositionMovesByPitchTimesRateRatioWithLinearInterpolation) {
  const PitchCase& c = GetParam();
  Mixer m({c.out_rate, 8, 8});
  auto r = ramp(1000, c.clip_rate);
  ChannelParams p;
  p.pitch = c.pitch;
  ChannelId ch = m.add_channel(p);
  VoiceId v = m.play(ch, {r.get(), 0, false, 1, 0});
  // Clip frames moved per output frame: a 22050 Hz clip at pitch 1.5 into 44100 Hz output moves
  // 1.5 x 22050 / 44100 = 0.75.
  const double step = double(c.pitch) * c.clip_rate / c.out_rate;
  // The fastest case moves 3 frames at a time and reaches frame 600 of 1000, so no voice ends
  // while its time is being checked.
  const size_t n = 200;
  auto out = mix(m, n);
  for (size_t j = 0; j < n; ++j) ASSERT_NEAR(out[2 * j], j * step / 1000.0, 1e-5) << "frame " << j;
  // Voice time is the position within the clip in the clip's own seconds, not the output time
  // elapsed.
  EXPECT_NEAR(m.voice_time(v), n * step / c.clip_rate, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Table, MixerPitch,
                         ::testing::Values(PitchCase{44100, 44100, 1}, PitchCase{22050, 44100, 1},
                                           PitchCase{44100, 44100, 2}, PitchCase{44100, 44100, 0.5f},
                                           PitchCase{22050, 44100, 1.5f}, PitchCase{48000, 44100, 1},
                                           PitchCase{22050, 48000, 0.96f}, PitchCase{44100, 44100, 3}));

TEST(Mixer, PitchZeroHoldsAndNegativePitchPlaysBackwards) {
  Mixer m({44100, 4, 4});
  auto r = ramp();
  ChannelParams p;
  p.pitch = 0;
  ChannelId ch = m.add_channel(p);
  VoiceId v = m.play(ch, {r.get(), 0.5 * 1000 / 44100.0, false, 1, 0});  // frame 500
  mix(m, 100);
  EXPECT_NEAR(m.voice_time(v) * 44100, 500, 1e-6) << "pitch 0 does not move";
  EXPECT_TRUE(m.active(v));

  p.pitch = -1;
  // Changing the local parameters does nothing until they are handed to the mixer again.
  m.set_channel(ch, p);
  auto out = mix(m, 3);
  EXPECT_NEAR(out[0], 0.500f, 1e-6);
  EXPECT_NEAR(out[2], 0.499f, 1e-6);
  EXPECT_NEAR(out[4], 0.498f, 1e-6);
  // The voice stands at frame 497 after the three frames above, so 600 more take it past the
  // start.
  mix(m, 600);
  EXPECT_FALSE(m.active(v)) << "a voice played back past its start ends";
}

// ---------------------------------------------------------------- loop

struct LoopCase {
  const char* what;
  bool loop;
  float pitch;
  std::vector<float> expect;  // left channel, frame by frame
  // Also decides the expected number of voices on the channel, since an ended voice must leave it.
  bool active_after;
};

class MixerLoop : public ::testing::TestWithParam<LoopCase> {};

TEST_P(MixerLoop, WrapsOrEnds) {
  const LoopCase& c = GetParam();
  Mixer m({44100, 4, 4});
  auto four = clip({0.1f, 0.2f, 0.3f, 0.4f});
  ChannelParams p;
  p.pitch = c.pitch;
  ChannelId ch = m.add_channel(p);
  VoiceId v = m.play(ch, {four.get(), 0, c.loop, 1, 0});
  auto out = mix(m, c.expect.size());
  for (size_t k = 0; k < c.expect.size(); ++k) EXPECT_NEAR(out[2 * k], c.expect[k], 1e-6) << c.what << " frame " << k;
  EXPECT_EQ(m.active(v), c.active_after) << c.what;
  EXPECT_EQ(m.channel_voices(ch), c.active_after ? 1 : 0);
}

// At triple speed the positions are 0, 3, 6, 9, 12 and 15, which wrap in four frames to 0, 3, 2,
// 1, 0 and 3. Wrapping must keep the overshoot: going back to frame 0 each time would give a
// different sequence.
INSTANTIATE_TEST_SUITE_P(
    Table, MixerLoop,
    ::testing::Values(
        LoopCase{"loop", true, 1, {0.1f, 0.2f, 0.3f, 0.4f, 0.1f, 0.2f, 0.3f, 0.4f, 0.1f, 0.2f}, true},
        LoopCase{"once", false, 1, {0.1f, 0.2f, 0.3f, 0.4f, 0, 0, 0}, false},
        // Half speed: the frame between the last and the first reads halfway between them.
        LoopCase{"loop at half speed", true, 0.5f,
                 {0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.35f, 0.4f, 0.25f, 0.1f, 0.15f}, true},
        // Once at half speed, the last half frame holds the last frame.
        LoopCase{"once at half speed", false, 0.5f, {0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.35f, 0.4f, 0.4f, 0, 0}, false},
        LoopCase{"loop at triple speed", true, 3, {0.1f, 0.4f, 0.3f, 0.2f, 0.1f, 0.4f}, true}));

TEST(Mixer, ClearingLoopLetsTheCurrentPassFinish) {
  Mixer m({44100, 4, 4});
  auto four = clip({0.1f, 0.2f, 0.3f, 0.4f});
  ChannelId ch = m.add_channel();
  VoiceId v = m.play(ch, {four.get(), 0, true, 1, 0});
  // Six frames through a clip of four leave the voice at frame 2, so 0.3 and 0.4 are still to come
  // once looping is cleared.
  mix(m, 6);  // into the second pass
  m.set_voice_loop(v, false);
  auto out = mix(m, 4);
  EXPECT_NEAR(out[0], 0.3f, 1e-6);
  EXPECT_NEAR(out[2], 0.4f, 1e-6);
  EXPECT_EQ(out[4], 0.0f);
  EXPECT_FALSE(m.active(v));
}

// ---------------------------------------------------------------- mute and pause

TEST(Mixer, MuteIsSilentButMovesOnPauseHolds) {
  Mixer m({44100, 4, 4});
  auto r = ramp();
  ChannelParams p;
  p.mute = true;
  ChannelId ch = m.add_channel(p);
  VoiceId v = m.play(ch, {r.get(), 0, true, 1, 0});
  // The muted voice moves through frames 0 to 99, so the first one heard after unmuting is frame
  // 100, at 0.100.
  auto out = mix(m, 100);
  for (float s : out) ASSERT_EQ(s, 0.0f);
  p.mute = false;
  m.set_channel(ch, p);
  out = mix(m, 1);
  EXPECT_NEAR(out[0], 0.100f, 1e-6) << "unmuted where it would have been";

  p.paused = true;
  m.set_channel(ch, p);
  // Had the voice moved during these 50 frames, the next value would be 0.151 and not 0.101.
  out = mix(m, 50);
  for (float s : out) ASSERT_EQ(s, 0.0f);
  p.paused = false;
  m.set_channel(ch, p);
  out = mix(m, 1);
  EXPECT_NEAR(out[0], 0.101f, 1e-6) << "a paused voice resumes where it stood";
  EXPECT_TRUE(m.active(v));

  // The listener's pause holds the voice just as the channel's does, so frame 102 comes next, yet
  // the sample clock counts these ten frames.
  m.set_master(1, true);
  const uint64_t before = m.samples_mixed();
  out = mix(m, 10);
  for (float s : out) ASSERT_EQ(s, 0.0f);
  EXPECT_EQ(m.samples_mixed(), before + 10) << "the clock runs on under the listener's pause";
  m.set_master(1, false);
  out = mix(m, 1);
  EXPECT_NEAR(out[0], 0.102f, 1e-6);
}

TEST(Mixer, AMutedVoiceThatIsNotLoopingStillEnds) {
  Mixer m({44100, 4, 4});
  auto r = ramp(100);
  ChannelParams p;
  p.mute = true;
  ChannelId ch = m.add_channel(p);
  VoiceId v = m.play(ch, {r.get(), 0, false, 1, 0});
  // The voice is still active with one of its 100 frames left and ends in the very mix that plays
  // it, not in the one after.
  mix(m, 99);
  EXPECT_TRUE(m.active(v));
  mix(m, 1);
  EXPECT_FALSE(m.active(v));
}

// ---------------------------------------------------------------- one-shots and scheduling

TEST(Mixer, OneShotsSumOverTheClipAndStoppingTheChannelEndsAll) {
  Mixer m({44100, 4, 8});
  auto bed = dc(0.25f, 1000);
  auto shot = dc(0.5f, 10);
  ChannelId ch = m.add_channel();
  m.play(ch, {bed.get(), 0, true, 1, 0});
  m.play(ch, {shot.get(), 0, false, 0.5f, 0});
  m.play(ch, {shot.get(), 0, false, 0.5f, 0});
  EXPECT_EQ(m.channel_voices(ch), 3);
  // The one-shots are 10 frames long, so frame 9 is their last and frame 10 holds the bed alone.
  // While they play the sum is 0.25 + 2 x 0.5 x 0.5 = 0.75.
  auto out = mix(m, 12);
  EXPECT_NEAR(out[0], 0.75f, 1e-6) << "clip + two one-shots at half";
  EXPECT_NEAR(out[2 * 9], 0.75f, 1e-6);
  EXPECT_NEAR(out[2 * 10], 0.25f, 1e-6) << "the one-shots have ended";
  EXPECT_EQ(m.channel_voices(ch), 1);
  m.stop_channel(ch);
  EXPECT_EQ(m.channel_voices(ch), 0);
  EXPECT_EQ(m.live_voices(), 0u);
}

struct ScheduleCase {
  uint64_t already_mixed;
  uint64_t start;
  size_t block;
  // Equals the start when that lies ahead, otherwise the samples already mixed.
  uint64_t first_sound;  // clock sample of the first frame heard
};

class MixerSchedule : public ::testing::TestWithParam<ScheduleCase> {};

TEST_P(MixerSchedule, StartsOnTheExactSample) {
  const ScheduleCase& c = GetParam();
  Mixer m({44100, 4, 4});
  std::vector<float> scratch(2 * 4096);
  // Moves the clock forward before the voice exists. The scratch buffer holds 4096 frames, well
  // above the 500 that the table asks for.
  m.mix(scratch.data(), c.already_mixed);
  // (k + 1) / 1000 at frame k: the first frame heard is told apart from silence and from its
  // neighbours.
  std::vector<float> s(5000);
  for (size_t k = 0; k < s.size(); ++k) s[k] = float(k + 1) / 1000.0f;
  auto r = clip(std::move(s));
  ChannelId ch = m.add_channel();
  VoiceId v = m.play(ch, {r.get(), 0, false, 1, c.start});
  // A voice is pending only while its start lies ahead: start 150 at clock 100 waits, but start 7
  // at clock 300 does not.
  EXPECT_EQ(m.pending(v), c.first_sound > c.already_mixed);
  std::vector<float> heard;
  // Runs until at least eight frames of the clip are in the output, however the blocks fall.
  while (m.samples_mixed() < c.first_sound + 8) {
    auto out = mix(m, c.block);
    heard.insert(heard.end(), out.begin(), out.end());
  }
  // The first frame in heard is clock sample already_mixed, so that is subtracted from every clock
  // position to get an index.
  for (uint64_t t = c.already_mixed; t < c.first_sound; ++t)
    ASSERT_EQ(heard[2 * (t - c.already_mixed)], 0.0f) << "sample " << t << " is before the start";
  for (uint64_t k = 0; k < 8; ++k)
    ASSERT_NEAR(heard[2 * (c.first_sound + k - c.already_mixed)], (k + 1) / 1000.0, 1e-6)
        << "sample " << c.first_sound + k << " plays the clip's frame " << k;
}

// Start 1000 falls 232 frames into the block that begins at 768, so the mixer has to begin a voice
// partway through a block. Starts 1023 and 1024 test both sides of a block edge.
INSTANTIATE_TEST_SUITE_P(Table, MixerSchedule,
                         ::testing::Values(ScheduleCase{0, 1000, 256, 1000},     // inside a block
                                           ScheduleCase{0, 1024, 256, 1024},     // on a block edge
                                           ScheduleCase{0, 1023, 256, 1023},     // last of a block
                                           ScheduleCase{100, 150, 1, 150},       // frame-sized blocks
                                           ScheduleCase{300, 7, 64, 300},        // already past: at once
                                           ScheduleCase{0, 0, 64, 0},            // now
                                           ScheduleCase{500, 40000, 1024, 40000}));  // far ahead

// ---------------------------------------------------------------- pools and handles

TEST(Mixer, FullPoolsRefuseAndStaleHandlesReadAsEnded) {
  Mixer m({44100, 2, 2});
  auto shortc = dc(0.1f, 4);
  ChannelId a = m.add_channel();
  ChannelId b = m.add_channel();
  EXPECT_FALSE(m.add_channel()) << "two channels only";
  VoiceId v1 = m.play(a, {shortc.get(), 0, false, 1, 0});
  VoiceId v2 = m.play(b, {shortc.get(), 0, true, 1, 0});
  EXPECT_FALSE(m.play(a, {shortc.get(), 0, false, 1, 0})) << "two voices only";
  // One refused channel and one refused voice go into the same count.
  EXPECT_EQ(m.refused(), 2u);
  // Eight frames end the four-frame voice v1 and free its slot, while v2 loops on.
  mix(m, 8);
  EXPECT_FALSE(m.active(v1));
  VoiceId v3 = m.play(a, {shortc.get(), 0, false, 1, 0});
  ASSERT_TRUE(v3);
  // With the index shared, a handle has to carry something more for the mixer to tell the old
  // voice from the new.
  EXPECT_EQ(v3.index, v1.index) << "the slot is reused";
  EXPECT_FALSE(m.active(v1)) << "but the old handle stays ended";
  m.stop(v1);
  EXPECT_TRUE(m.active(v3)) << "stopping a stale handle touches nothing";
  m.remove_channel(b);
  EXPECT_FALSE(m.active(v2)) << "removing a channel ends its voices";
  EXPECT_FALSE(m.play(b, {shortc.get(), 0, false, 1, 0})) << "a removed channel takes no voice";
  // Channel a is still valid and voice slots are free, so the null clip is the only ground for
  // refusal.
  EXPECT_FALSE(m.play(a, {nullptr, 0, false, 1, 0}));
}

TEST(Mixer, MixingAllocatesNothing) {
  Mixer m({44100, 64, 64});
  auto r = ramp(3000, 22050);
  auto stereo = clip(std::vector<float>(2 * 500, 0.1f), 22050, 2);
  std::vector<ChannelId> chans;
  for (int i = 0; i < 40; ++i) {
    // The settings vary with different periods to mix mono and stereo, muted and heard, looping
    // and single voices at many pitches. Starts are 100 samples apart, so the last voice begins at
    // sample 3900, inside the counted run.
    ChannelParams p;
    p.pitch = 0.5f + 0.05f * float(i);
    p.pan = -1 + 0.05f * float(i);
    p.mute = i % 7 == 0;
    p.spatial_blend = i % 3 == 0 ? 0.5f : 0;
    chans.push_back(m.add_channel(p));
    m.play(chans.back(), {i % 5 == 0 ? stereo.get() : r.get(), 0, i % 2 == 0, 0.9f, uint64_t(i * 100)});
  }
  // The output buffer, like the clips and the channel list, is allocated before counting begins.
  std::vector<float> out(2 * 512);
  g_allocations = 0;
  g_count_allocations = true;
  // 200 blocks of 512 are 102400 samples. The slowest voice that does not loop has pitch 0.55,
  // moves 0.275 clip frames per sample and needs about 10900 samples for its 3000 frames, so all
  // of these end within the run.
  for (int b = 0; b < 200; ++b) m.mix(out.data(), 512);  // voices start, loop and end on the way
  // Counting stops before the checks, so whatever they allocate is left out.
  g_count_allocations = false;
  EXPECT_EQ(g_allocations.load(), 0);
  EXPECT_LT(m.live_voices(), 40u) << "some voices ended during the mix";
}

}  // namespace
}  // namespace nr::test
