// The stored graphics options onto the quality settings and the listener, once per scene: the
// first run, every option's values in and out of range, an unknown quality level, and volumes
// that are out of range or not numbers.
#include <cmath>
#include <limits>

#include "engine/audio/audio_listener.h"
#include "engine/render/quality_settings.h"
#include "game/menus/ump_keys.h"
#include "game/menus/ump_scene_options.h"
#include "menus_fixture.h"

namespace nr::game::test {
namespace {

// Writes options to the preferences, creates the component and reads back the quality settings,
// the listener and the mixer. Creation applies the options, so they have to be stored before
// create() is called. The settings belong to the world and carry over from one create() to the
// next within a test, which several expectations depend on.
class SceneOptionsTest : public MenusTest {
 protected:
  QualitySettings& quality() { return QualitySettings::of(world); }
  // A scene that starts with the component: its creation applies the stored options.
  void create() { world.create_object("Options").add_component<UMP_SceneOptions>(); }
};

TEST_F(SceneOptionsTest, AFirstRunKeepsTheLevelAndTurnsTheDetailsOff) {
  // Level and volume are set by hand first, so that a component writing defaults of its own over
  // them would be noticed.
  quality().set_quality_level(4);
  AudioListener::set_volume(world, 0.7f);
  create();
  EXPECT_EQ(quality().quality_level(), 4);
  EXPECT_EQ(quality().anisotropic_filtering(), AnisotropicFiltering::disable);
  EXPECT_EQ(quality().anti_aliasing(), 0);
  EXPECT_EQ(quality().vsync_count(), 0);
  EXPECT_EQ(quality().skin_weights(), SkinWeights::one_bone);
  EXPECT_FLOAT_EQ(AudioListener::volume(world), 0.7f) << "no stored volume: the listener keeps its own";
  EXPECT_FLOAT_EQ(quality().fog_distance(), quality().levels()[4].fog_distance);
}

TEST_F(SceneOptionsTest, EachOptionInRangeSetsItsSettingAndOutOfRangeLeavesTheLevelsDefault) {
  // At "High": anisotropic on, 2 samples, vsync 1, two bones.
  struct Case {
    // Each row stores one option beside quality level 3. An option that is not stored counts as 0,
    // which turns its detail off, while one out of range leaves the level's own value.
    // AntiAliasing 2 gives 4 samples and 4 falls back to the level's 2; VSync -1 falls back to 1,
    // not to 0.
    const char* key;
    int value;
    AnisotropicFiltering aniso;
    int samples, vsync;
    SkinWeights bones;
  } cases[] = {
      {UMPKeys::AntiAliasing, 1, AnisotropicFiltering::disable, 2, 0, SkinWeights::one_bone},
      {UMPKeys::AntiAliasing, 2, AnisotropicFiltering::disable, 4, 0, SkinWeights::one_bone},
      {UMPKeys::AntiAliasing, 3, AnisotropicFiltering::disable, 8, 0, SkinWeights::one_bone},
      {UMPKeys::AntiAliasing, 4, AnisotropicFiltering::disable, 2, 0, SkinWeights::one_bone},
      {UMPKeys::AnisoStropic, 1, AnisotropicFiltering::enable, 0, 0, SkinWeights::one_bone},
      {UMPKeys::AnisoStropic, 2, AnisotropicFiltering::force_enable, 0, 0, SkinWeights::one_bone},
      {UMPKeys::AnisoStropic, 3, AnisotropicFiltering::enable, 0, 0, SkinWeights::one_bone},
      {UMPKeys::VSync, 2, AnisotropicFiltering::disable, 0, 2, SkinWeights::one_bone},
      {UMPKeys::VSync, -1, AnisotropicFiltering::disable, 0, 1, SkinWeights::one_bone},
      {UMPKeys::BlendWeight, 1, AnisotropicFiltering::disable, 0, 0, SkinWeights::two_bones},
      {UMPKeys::BlendWeight, 2, AnisotropicFiltering::disable, 0, 0, SkinWeights::four_bones},
      {UMPKeys::BlendWeight, 7, AnisotropicFiltering::disable, 0, 0, SkinWeights::two_bones},
  };
  for (const Case& c : cases) {
    // Clears the option of the row before, and has to come before the level is stored or it would
    // wipe that too.
    prefs->delete_all();
    // Applying the level again restores its defaults. Otherwise AntiAliasing 4 would find the 8
    // samples left by the row above instead of 2.
    prefs->set_int(UMPKeys::Quality, 3);
    prefs->set_int(c.key, c.value);
    create();
    EXPECT_EQ(quality().anisotropic_filtering(), c.aniso) << c.key << "=" << c.value;
    EXPECT_EQ(quality().anti_aliasing(), c.samples) << c.key << "=" << c.value;
    EXPECT_EQ(quality().vsync_count(), c.vsync) << c.key << "=" << c.value;
    EXPECT_EQ(quality().skin_weights(), c.bones) << c.key << "=" << c.value;
  }
}

TEST_F(SceneOptionsTest, TheStoredLevelIsChosenAndAnUnknownOneIsIgnored) {
  prefs->set_int(UMPKeys::Quality, 1);
  create();
  EXPECT_EQ(quality().quality_level(), 1);
  EXPECT_FLOAT_EQ(quality().draw_distance(), quality().levels()[1].draw_distance);
  // Level 1 is running from the first create(), which gives the refused 17 something to fall back
  // on.
  prefs->set_int(UMPKeys::Quality, 17);
  prefs->set_int(UMPKeys::AntiAliasing, 2);
  create();
  EXPECT_EQ(quality().quality_level(), 1) << "a level the settings lack keeps the running one";
  EXPECT_EQ(quality().anti_aliasing(), 4) << "and the other options still apply";
  EXPECT_TRUE(logs.contains("quality level 17 does not exist"));
}

TEST_F(SceneOptionsTest, TheVolumeIsClampedAndANonNumberIsIgnored) {
  struct Case {
    // The order matters for the non-number, which keeps what the listener already has: 1.0, left
    // there by the clamped 1.7 before it. Starting after -2 it would be 0.
    float stored, heard;
  } cases[] = {{-2.0f, 0.0f}, {1.7f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 1.0f},
               {std::numeric_limits<float>::infinity(), 1.0f}, {0.3f, 0.3f}};
  for (const Case& c : cases) {
    prefs->set_float(UMPKeys::Volumen, c.stored);
    create();
    EXPECT_FLOAT_EQ(AudioListener::volume(world), c.heard) << c.stored;
    EXPECT_FLOAT_EQ(AudioSystem::of(world)->lock_mixer()->master_volume(), c.heard) << "the mixer hears it too";
  }
}

}  // namespace
}  // namespace nr::game::test
