// The gameplay sound controller: the volume rules, the sliders, the sound states of the level
// flow, the clicks and the ambience channels.
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/audio_system.h"
#include "engine/ui/ui_system.h"
#include "game/core/pref_keys.h"
#include "tests/game/core/flow_fixture.h"

namespace nr::game::test {
namespace {

// Loads the level that the base fixture provides, calls its sound controller directly and reads
// the outcome from the audio sources, the sliders and the preferences. A test fills stored_ints
// and stored_floats before load(), and loads again to see what a following level makes of them.
// Sources are compared in two groups, music and sound, because each group follows a slider and a
// stored volume of its own.
class Soundtrack : public FlowLevel {
 protected:
  SoundController& sound() const { return *comp<SoundController>("Hub/Controller"); }
  Slider& slider(const char* name) const { return *comp<Slider>(std::string("UI/") + name); }
  // Volumes of the music group (Camera, Panels) and of the sound group (Levels, Button, Other1,
  // Other2), each "" when its sources disagree.
  std::string group_volume(std::initializer_list<const char*> sources) const {
    // Empty means that no source has been read yet. The formatted number is never empty, so a
    // returned "" can only mean disagreement, and it never equals a vol() text.
    std::string v;
    for (const char* s : sources) {
      std::string one = std::to_string(src(s).volume());
      if (!v.empty() && v != one) return "";
      v = one;
    }
    return v;
  }
  std::string music_volume() const { return group_volume({"Camera", "Panels"}); }
  std::string sound_volume() const { return group_volume({"Levels", "Button", "Other1", "Other2"}); }
  // Formats an expected volume the same way as group_volume(), so both sides are compared as text
  // with six decimals: 0.5f becomes "0.500000".
  static std::string vol(float v) { return std::to_string(v); }
};

TEST_F(Soundtrack, VolumesAreTheStoredOnesOnlyOnceThePlayerMovedThatSlider) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, int>> ints;
    std::vector<std::pair<std::string, float>> floats;
    float music, sound;
  };
  // The flag and the volume are separate keys, and the volume counts only while its flag is
  // exactly 1; otherwise the group starts at 0.5. With flag 1 a stored 0.0 is a real choice and
  // gives silence.
  const Case cases[] = {
      {"first launch", {}, {}, 0.5f, 0.5f},
      {"sound set to silence", {{keys::kStartSoundVolume, 1}}, {{keys::kSoundVolume, 0.0f}}, 0.5f, 0.0f},
      {"a stored volume without the flag", {}, {{keys::kSoundVolume, 0.8f}, {keys::kMusicVolume, 0.9f}}, 0.5f, 0.5f},
      {"a flag other than 1", {{keys::kStartSoundVolume, 2}, {keys::kStartMusicVolume, -1}},
       {{keys::kSoundVolume, 0.8f}, {keys::kMusicVolume, 0.9f}}, 0.5f, 0.5f},
      {"both set", {{keys::kStartSoundVolume, 1}, {keys::kStartMusicVolume, 1}},
       {{keys::kSoundVolume, 1.0f}, {keys::kMusicVolume, 0.3f}}, 0.3f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both lists are replaced for each row, so the flag of the silence row is gone when the row
    // without a flag loads.
    stored_ints = c.ints;
    stored_floats = c.floats;
    load();
    EXPECT_EQ(slider("MusicSlider").value(), c.music);
    EXPECT_EQ(slider("SoundSlider").value(), c.sound);
    EXPECT_EQ(music_volume(), vol(c.music));
    EXPECT_EQ(sound_volume(), vol(c.sound));
  }
}

TEST_F(Soundtrack, MovingASliderStoresItsVolumeForThisAndTheNextLevel) {
  load();
  // The drag goes through the UI system, so the checks below cover the way from the slider to the
  // preferences and the sources, not just a changed slider value.
  ASSERT_TRUE(UiSystem::of(*world).drag_slider(slider("SoundSlider"), 0.0f));
  EXPECT_EQ(prefs().get_int(keys::kStartSoundVolume), 1);
  EXPECT_EQ(prefs().get_float(keys::kSoundVolume), 0.0f);
  EXPECT_EQ(sound_volume(), vol(0));
  EXPECT_EQ(music_volume(), vol(0.5f)) << "the music keeps its own rule";
  EXPECT_EQ(prefs().get_int(keys::kStartMusicVolume), 0);

  ASSERT_TRUE(UiSystem::of(*world).drag_slider(slider("MusicSlider"), 0.7f));
  EXPECT_EQ(prefs().get_int(keys::kStartMusicVolume), 1);
  EXPECT_EQ(music_volume(), vol(0.7f));

  // The next level gets the values the first one wrote, so they have to be copied before load().
  // The flags are given as 1, as checked above.
  stored_ints = {{keys::kStartSoundVolume, 1}, {keys::kStartMusicVolume, 1}};
  stored_floats = {{keys::kSoundVolume, prefs().get_float(keys::kSoundVolume)},
                   {keys::kMusicVolume, prefs().get_float(keys::kMusicVolume)}};
  load();
  EXPECT_EQ(sound_volume(), vol(0)) << "silence, not 0.5";
  EXPECT_EQ(music_volume(), vol(0.7f));
  EXPECT_EQ(slider("SoundSlider").value(), 0.0f);
}

// Each state gives one source its clip and starts it, stops the others and mutes or unmutes the
// two ambience channels in place; every row starts with every source sounding.
TEST_F(Soundtrack, EachStatePlaysItsClipOnItsSourceAndSilencesTheRest) {
  struct Case {
    const char* what;
    std::function<void(SoundController&)> op;
    const char* source;
    const char* clip;
    bool ambienceMuted;
  };
  // LevelFail picks its jingle by kind: 0 and 1 have their own clips, and 2 or an unknown kind
  // such as 5 falls to the general one.
  const Case cases[] = {
      {"objective", [](SoundController& s) { s.ObjectiveMenu(); }, "Panels", "music_objective", true},
      {"gameplay", [](SoundController& s) { s.GamePlay(); }, "Camera", "music_gameplay", false},
      {"pause", [](SoundController& s) { s.PauseMenu(); }, "Panels", "music_pause", true},
      {"won", [](SoundController& s) { s.LevelComplete(); }, "Levels", "jingle_level_complete", true},
      {"caught by Jason or the clown", [](SoundController& s) { s.LevelFail(0); }, "Levels", "jingle_level_failed_jason", true},
      {"caught by the dog", [](SoundController& s) { s.LevelFail(1); }, "Levels", "jingle_level_failed_dog", true},
      {"time up", [](SoundController& s) { s.LevelFail(2); }, "Levels", "jingle_level_failed", true},
      {"a kind no caller passes", [](SoundController& s) { s.LevelFail(5); }, "Levels", "jingle_level_failed", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load();
    // A looping clip cannot run out by itself, so a source found quiet afterwards was stopped by
    // the state under test.
    for (const char* s : {"Camera", "Panels", "Levels", "Button"}) {
      src(s).set_clip("engine_loop");
      src(s).set_loop(true);
      src(s).play();
    }
    sound().OtherSource1();
    sound().OtherSource2();
    // The mutes start opposite to the expected result, so a state that left them alone would fail.
    // For gameplay both channels start muted and must come out unmuted.
    src("Other1").set_mute(!c.ambienceMuted);
    src("Other2").set_mute(!c.ambienceMuted);

    c.op(sound());
    for (const char* s : {"Camera", "Panels", "Levels", "Button"}) {
      SCOPED_TRACE(s);
      // Compared as std::string because two const char* would compare addresses, not names.
      if (std::string(s) == c.source)
        EXPECT_TRUE(plays(s, c.clip));
      else
        EXPECT_FALSE(src(s).is_playing());
    }
    for (const char* s : {"Other1", "Other2"}) {
      // A muted channel must still count as playing: muting silences it without stopping it, so
      // unmuting needs no restart.
      EXPECT_TRUE(src(s).is_playing()) << s << " keeps its place";
      EXPECT_EQ(src(s).mute(), c.ambienceMuted) << s;
    }
  }
}

TEST_F(Soundtrack, QuickClicksOverlapAndTheAmbienceChannelsStartAndStop) {
  load();
  // Counts the voices of the whole mixer, so the clicks are measured against the count taken
  // before them.
  auto voices = [&] { return AudioSystem::of(*world)->lock_mixer()->live_voices(); };
  const size_t before = voices();
  sound().ButtonClick();
  sound().ButtonClick();
  EXPECT_EQ(voices(), before + 2) << "the second click does not cut the first";
  EXPECT_EQ(src("Button").clip().name(), "button_click");

  sound().OtherSource1();
  EXPECT_TRUE(plays("Other1", "engine_loop"));
  sound().OtherSource2();
  EXPECT_TRUE(plays("Other2", "danger_alarm"));
  sound().OtherSource2Stop();
  EXPECT_FALSE(src("Other2").is_playing());
  // Started again so that StopConstructionSound has something to stop. It ends the alarm channel
  // and leaves the engine loop on Other1 running.
  sound().OtherSource2();
  sound().StopConstructionSound();
  EXPECT_FALSE(src("Other2").is_playing());
  EXPECT_TRUE(src("Other1").is_playing());

  sound().PlayCarsSounds();
  sound().StopCarsSounds();
  // 0.1 differs from the first-launch 0.5, so an applied setting would show in the group's volume.
  sound().ChangeSoundSetting(0.1f);
  EXPECT_EQ(sound_volume(), vol(0.5f)) << "the car-sound hooks do nothing";
}

}  // namespace
}  // namespace nr::game::test
