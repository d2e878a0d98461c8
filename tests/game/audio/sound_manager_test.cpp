// SoundManager: stored volumes over the registries (the "Audio" layer switched at 0.2), run-time
// registration, sliders and switches, mute groups and jingles, and the engine, press and brake
// rules, over a headless audio service.
#include "game/audio/sound_manager.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/prefs/preferences.h"
#include "engine/scene/layer_table.h"
#include "engine/ui/slider.h"
#include "tests/support/checked_text.h"

namespace nr::test {
namespace {

using game::SoundConfig;
using game::SoundManager;

// Runs the manager in a small world built by hand, with preferences in memory and clips generated
// in code. Sources and sliders are created first, then manager() writes them into the fields while
// its object is inactive, activates it and steps one frame so that the stored volumes take effect.
// From there the tests call its methods directly and read volume, pitch, mute state and the number
// of live mixer voices. The preferences are the shared state: slider handlers and switches write
// them, and setAudio() applies whatever they hold.
constexpr int kAudioLayer = 8;

class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::set_stderr(false);
    // The world owns the services; prefs and audio only point into it. The in-memory store starts
    // each test without saved volumes.
    prefs = static_cast<Preferences*>(&world.add_service(Preferences::open(":memory:")));
    AudioSystemOptions o;
    o.preload = false;
    audio = static_cast<AudioSystem*>(&world.add_service(std::make_unique<AudioSystem>(world, std::move(o))));
    // One channel at 44100 samples a second: "loop" lasts two seconds, "jingle" and "hiss" one
    // second each. The length of the hiss matters to the test that waits for it to end.
    audio->library().add(AudioClip::make("loop", 1, 44100, std::vector<float>(44100 * 2, 0.25f)));
    audio->library().add(AudioClip::make("jingle", 1, 44100, std::vector<float>(44100, 0.5f)));
    audio->library().add(AudioClip::make("hiss", 1, 44100, std::vector<float>(44100, 0.5f)));
    world.layers().set("Audio", kAudioLayer);
  }

  AudioSource& source(const std::string& name, float volume = 1, int layer = 0) {
    GameObject& o = world.create_object(name);
    o.set_layer(layer);
    auto& s = o.add_component<AudioSource>();
    s.set_clip("loop");
    s.set_volume(volume);
    return s;
  }
  Slider& slider(const std::string& name) { return world.create_object(name).add_component<Slider>(); }

  // A manager whose fields `fill` sets before it is created; its first frame runs.
  SoundManager& manager(const std::function<void(SoundManager&)>& fill = {}) {
    GameObject& o = world.create_object("SoundManager");
    // Inactive while the component is added, so that `fill` can set the fields before the manager
    // starts up with them.
    o.set_active(false);
    auto& m = o.add_component<SoundManager>();
    if (fill) fill(m);
    o.set_active(true);
    world.step();
    return m;
  }
  size_t voices() { return audio->lock_mixer()->live_voices(); }

  World world;
  Preferences* prefs = nullptr;
  AudioSystem* audio = nullptr;
};

TEST_F(SoundManagerTest, FirstRunStoresFullVolumesAndEverySourcePlaysAtItsMaximum) {
  AudioSource& fx = source("Fx");
  AudioSource& music = source("Music");
  Slider& sounds = slider("SoundsSlider");
  Slider& tunes = slider("MusicSlider");
  // Off the expected value on purpose: finding 1.0 later shows that the manager moved the slider
  // to the stored volume.
  sounds.set_value(0.3f);
  manager([&](SoundManager& m) {
    m._AudioSources = {SoundConfig{&fx, 0.8f}};
    m._MusicAudioSources = {SoundConfig{&music, 0.6f}};
    m.SoundsSlider = &sounds.object();
    m.MusicSlider = &tunes.object();
  });
  // The fallback of -1 tells a stored 1.0 from a key that was never written.
  EXPECT_EQ(prefs->get_float("SoundVolume", -1), 1.0f);
  EXPECT_EQ(prefs->get_float("MusicVolume", -1), 1.0f);
  // The volume applied is the stored one times the entry's maximum, here 1.0 * 0.8.
  EXPECT_FLOAT_EQ(fx.volume(), 0.8f);
  EXPECT_FLOAT_EQ(music.volume(), 0.6f);
  EXPECT_EQ(sounds.value(), 1.0f);
  EXPECT_EQ(tunes.value(), 1.0f);
}

TEST_F(SoundManagerTest, AudioLayerSourcesAreSwitchedAtTheThresholdAndKeepTheirOwnVolume) {
  struct Case {
    float volume;
    bool enabled;
  };
  // The threshold itself counts as off: 0.2 disables the source and 0.21 enables it.
  const Case cases[] = {{0.0f, false}, {0.2f, false}, {0.21f, true}, {1.0f, true}};
  AudioSource& siren = source("Siren", 0.7f, kAudioLayer);
  AudioSource& fx = source("Fx");
  // The siren's own volume of 0.7 differs from its entry's maximum of 1.0, so applying that
  // maximum would be noticed. The other source sits on layer 0 and is scaled: at 0.21 it plays at
  // 0.21 * 0.5 = 0.105.
  SoundManager& m = manager([&](SoundManager& sm) { sm._AudioSources = {{&siren, 1.0f}, {&fx, 0.5f}}; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volume);
    // Written straight to the preferences, past the sliders, so setAudio() has to read the stored
    // value anew.
    prefs->set_float("SoundVolume", c.volume);
    m.setAudio();
    EXPECT_EQ(siren.enabled(), c.enabled);
    EXPECT_FLOAT_EQ(siren.volume(), 0.7f) << "switched, never scaled";
    EXPECT_FLOAT_EQ(fx.volume(), c.volume * 0.5f);
  }
}

TEST_F(SoundManagerTest, RegisteredSourceTakesItsVolumeAsMaximumAndDestroyedEntriesAreSkipped) {
  prefs->set_float("SoundVolume", 0.5f);
  SoundManager& m = manager();
  AudioSource& explosive = source("Barrel", 0.6f);
  // Registration takes the source's current 0.6 as its maximum before scaling it: 0.5 * 0.6 = 0.3.
  // In the opposite order the maximum would be 0.3 and full volume could no longer be reached.
  m.register_source(explosive);
  EXPECT_FLOAT_EQ(explosive.volume(), 0.3f);
  EXPECT_FLOAT_EQ(m._AudioSources.back().maxVolume, 0.6f);

  world.destroy(explosive.object());
  // The step lets the destruction finish, so the manager's entry now refers to a source that no
  // longer exists.
  world.step();
  prefs->set_float("SoundVolume", 1.0f);
  // guarded() reports whether the call got through without an error, so true means that none of
  // the three calls tripped over the dead entry or the null source.
  EXPECT_TRUE(world.guarded(&m, "test", [&] {
    m.setAudio();
    m.MuteSounds(true);
    m.MuteSound(nullptr, true);
  })) << "an entry whose source is gone is skipped";
  EXPECT_EQ(m._AudioSources.size(), 1u) << "and stays registered";
}

TEST_F(SoundManagerTest, SlidersAndSwitchesStoreTheVolumesAndApplyThem) {
  AudioSource& fx = source("Fx");
  AudioSource& music = source("Music");
  Slider& sounds = slider("SoundsSlider");
  Slider& tunes = slider("MusicSlider");
  SoundManager& m = manager([&](SoundManager& sm) {
    sm._AudioSources = {{&fx, 0.5f}};
    sm._MusicAudioSources = {{&music, 1.0f}};
    sm.SoundsSlider = &sounds.object();
    sm.MusicSlider = &tunes.object();
  });
  sounds.set_value(0.4f);
  // The handler is called by hand after the slider is set. It stores 0.4 and applies it to the
  // maximum of 0.5, giving 0.2.
  m.OnSoundValueChanged();
  EXPECT_FLOAT_EQ(prefs->get_float("SoundVolume"), 0.4f);
  EXPECT_FLOAT_EQ(fx.volume(), 0.2f);
  // Switching off goes the same way as the slider: the slider drops to 0, the 0 is stored and the
  // music source follows.
  m.TurnOffMusic();
  EXPECT_EQ(tunes.value(), 0.0f);
  EXPECT_EQ(prefs->get_float("MusicVolume", -1), 0.0f);
  EXPECT_EQ(music.volume(), 0.0f);
  m.TurnOnSounds();
  EXPECT_EQ(prefs->get_float("SoundVolume"), 1.0f);
  EXPECT_FLOAT_EQ(fx.volume(), 0.5f);

  m.SoundsSlider = nullptr;
  // Without its slider the switch fails before it stores anything, so the volume stays at the 1.0
  // left by TurnOffSounds' counterpart above.
  EXPECT_FALSE(world.guarded(&m, "TurnOffSounds", [&] { m.TurnOffSounds(); })) << "the switch needs its slider";
  EXPECT_EQ(prefs->get_float("SoundVolume"), 1.0f);
}

TEST_F(SoundManagerTest, EngineWindsDownWhileStillPlayingAndStopsAtAStandstill) {
  AudioSource& tank = source("Tank");
  SoundManager& m = manager([&](SoundManager& sm) { sm.TankEngineAudioSource = &tank; });
  m.PlayTankEngineSound(true, 1.0f);
  // Each call with false lowers the pitch by about 0.01, so 30 calls take it from 1.0 to 0.7. The
  // 5.0 passed along has no effect on the way down.
  for (int i = 0; i < 30; ++i) m.PlayTankEngineSound(false, 5.0f);
  EXPECT_NEAR(tank.pitch(), 0.7f, 1e-4);
  EXPECT_TRUE(tank.is_playing());
  // A hundred further steps would reach -0.3 if the pitch were not held at 0.
  for (int i = 0; i < 100; ++i) m.PlayTankEngineSound(false, 5.0f);
  EXPECT_EQ(tank.pitch(), 0.0f) << "never below a standstill";
  // Starting again sets the pitch to the argument at once, with no climb from 0.
  m.PlayTankEngineSound(true, 1.3f);
  EXPECT_FLOAT_EQ(tank.pitch(), 1.3f);
}

TEST_F(SoundManagerTest, PressFollowsItsRatioAndLoops) {
  AudioSource& press = source("Press");
  SoundManager& m = manager([&](SoundManager& sm) { sm.HydraulicPressAudioSource = &press; });
  m.PlayHydraulicPressOperateSound(true, 0.5f);
  // The volume equals the ratio, while the pitch is 0.975 at 0.5 and 1.7 at 1, two points on a
  // line that starts at 0.25.
  EXPECT_FLOAT_EQ(press.pitch(), 0.975f);
  EXPECT_FLOAT_EQ(press.volume(), 0.5f);
  EXPECT_TRUE(press.loop());
  EXPECT_TRUE(press.is_playing());
  // Even the stopping call updates pitch and volume before the source goes quiet. The 3.0 is cut
  // to 1, which gives the same values as a full press.
  m.PlayHydraulicPressOperateSound(false, 3.0f);
  EXPECT_FLOAT_EQ(press.pitch(), 1.7f) << "the ratio is held to 0..1";
  EXPECT_FLOAT_EQ(press.volume(), 1.0f);
  EXPECT_FALSE(press.is_playing());

  // A missing press source is no error: the call simply leaves the sound out.
  m.HydraulicPressAudioSource = nullptr;
  EXPECT_TRUE(world.guarded(&m, "press", [&] { m.PlayHydraulicPressOperateSound(true, 0.5f); }));
}

TEST_F(SoundManagerTest, MuteRulesAndTheJingleMuteEverythingButTheJingle) {
  AudioSource& a = source("A");
  AudioSource& b = source("B");
  AudioSource& jingles = source("Jingles");
  AudioSource& music = source("Music");
  SoundManager& m = manager([&](SoundManager& sm) {
    sm._AudioSources = {{&a, 1}, {&b, 1}, {&jingles, 1}};
    sm._MusicAudioSources = {{&music, 1}};
    sm.SoundAudioSource = &jingles;
    sm.TimesUpClip = "jingle";
  });
  // Muted beforehand to show that MuteSound does more than mute its argument: it also lifts the
  // mute of the other effect sources.
  b.set_mute(true);
  m.MuteSound(&a, true);
  EXPECT_TRUE(a.mute());
  EXPECT_FALSE(b.mute()) << "every other effect source is unmuted";
  EXPECT_FALSE(jingles.mute());

  const size_t before = voices();
  m.SetTimesUpSound();
  // Exactly one voice more: the jingle is added, and muting the other sources takes no voice away.
  EXPECT_EQ(voices(), before + 1);
  EXPECT_TRUE(music.mute());
  EXPECT_TRUE(a.mute() && b.mute());
  EXPECT_FALSE(jingles.mute());
  // The music stays muted after the jingle's call until this separate call lifts it.
  m.MuteMusicSounds(false);
  EXPECT_FALSE(music.mute());
}

// What --check says of a sound manager left empty: the jingles it picks from.
TEST_F(SoundManagerTest, TheCheckerAsksForAJingleToPickFrom) {
  const auto problems = nr::test::check_scene_text(
      world, R"({"objects": [{"name": "S", "components": [{"type": "SoundManager"}]}]})", "sounds.json");
  EXPECT_TRUE(nr::test::has_line_ending(problems, "S (SoundManager) LevelCompleteClips: needs at least 1 entry, has 0"))
      << nr::test::joined(problems);
}

// A scene without the source of a sound (the operations' scene has none for the tank or the
// footsteps) leaves that sound out and goes on.
TEST_F(SoundManagerTest, ASoundWithoutItsSourceIsLeftOut) {
  SoundManager& m = manager([](SoundManager& sm) {
    // The brake flag and the clip list are filled in so that these calls are not turned away by an
    // earlier condition and really meet the missing source.
    sm.isPressureBrake = true;
    sm.LevelCompleteClips = {"jingle"};
  });
  const std::pair<const char*, std::function<void()>> calls[] = {
      {"PlayTankEngineSound", [&] { m.PlayTankEngineSound(true, 1.0f); }},
      {"PlayCowboyWalkSound", [&] { m.PlayCowboyWalkSound(true, 1.0f); }},
      {"SetHandBrakeSound", [&] { m.SetHandBrakeSound(); }},
      {"SetAchievementSound", [&] { m.SetAchievementSound(); }},
      {"PlayPlayerDieSound", [&] { m.PlayPlayerDieSound(); }},
      {"SetLevelCompleteSound", [&] { m.SetLevelCompleteSound(); }},
  };
  const size_t before = voices();
  for (const auto& [name, call] : calls) EXPECT_TRUE(world.guarded(&m, name, call)) << name;
  EXPECT_EQ(voices(), before);
}

TEST_F(SoundManagerTest, LevelEndJinglesPickAClipAndAnEmptyListPlaysNothing) {
  AudioSource& jingles = source("Jingles");
  AudioSource& music = source("Music");
  // Created before the manager so that the log line written by SetLevelFailSound is caught.
  log::LogCapture logs;
  SoundManager& m = manager([&](SoundManager& sm) {
    sm._MusicAudioSources = {{&music, 1}};
    sm.SoundAudioSource = &jingles;
    sm.LevelFailClip = "jingle";
  });

  const size_t before = voices();
  EXPECT_TRUE(world.guarded(&m, "SetLevelCompleteSound", [&] { m.SetLevelCompleteSound(); }));
  EXPECT_EQ(voices(), before) << "no clip to play";
  EXPECT_TRUE(music.mute()) << "the mutes still happen";

  // Whichever of the two clips is picked, exactly one voice is added, so the test does not depend
  // on the choice.
  m.LevelCompleteClips = {"jingle", "hiss"};
  m.SetLevelCompleteSound();
  EXPECT_EQ(voices(), before + 1);

  m.SetLevelFailSound();
  EXPECT_TRUE(logs.contains("More no: jingle"));
  EXPECT_EQ(voices(), before + 2);
}

TEST_F(SoundManagerTest, BrakeHissAndPressureReleaseWaitForTheirSourceToBeQuiet) {
  AudioSource& brake = source("Brake");
  AudioSource& release = source("Release");
  SoundManager& m = manager([&](SoundManager& sm) {
    sm.PressureBrakeAudioSource = &brake;
    sm.PressureBrakeClip = "hiss";
    sm.HydraulicPressureAudioSource = &release;
    sm.HydraullicPressureClip = "hiss";
  });
  const size_t before = voices();
  m.SetHandBrakeSound();
  EXPECT_EQ(voices(), before) << "this vehicle has no pressure brake";
  m.isPressureBrake = true;
  m.SetHandBrakeSound();
  EXPECT_EQ(voices(), before + 1);
  m.SetHandBrakeSound();
  EXPECT_EQ(voices(), before + 1) << "the hiss is still playing";

  // The second call comes while the release is still sounding and adds nothing. The total of two
  // is one brake hiss and one release.
  m.StopCompressionHydraulicPress();
  m.StopCompressionHydraulicPress();
  EXPECT_EQ(voices(), before + 2);
  // Slightly longer than the one-second hiss, so both voices have ended and the next call leaves a
  // single live one.
  world.run_seconds(1.1);
  m.SetHandBrakeSound();
  EXPECT_EQ(voices(), 1u) << "quiet again: the hiss plays once more";
}

TEST_F(SoundManagerTest, NewerManagerReplacesTheOlderOne) {
  SoundManager& first = manager();
  EXPECT_EQ(SoundManager::instance.get(), &first);
  SoundManager& second = manager();
  // The newer manager takes over `instance` during its own start; the older object is checked only
  // after one more step, when its removal is complete.
  EXPECT_EQ(SoundManager::instance.get(), &second);
  world.step();
  EXPECT_EQ(world.find_objects_of_type<SoundManager>().size(), 1u) << "the older manager's object is gone";
}

}  // namespace
}  // namespace nr::test
