// Quality settings: levels reset the details, details set one by one, and values they refuse.
#include "engine/render/quality_settings.h"

#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "render_fixture.h"

namespace nr::test {
namespace {

// Checks quality settings as a table of levels and a set of details in force. Choosing a level
// replaces the details with that level's values; the setters then change one detail each and leave
// the level number alone, so the level has to be set first and the details after it. A refused
// value is logged and changes nothing, the version included. Some settings here belong to a world,
// others are built directly from the default table or from custom levels.
TEST(QualitySettings, ChoosingALevelResetsTheDetailsWhichCanThenBeSetOneByOne) {
  auto world = make_world();
  QualitySettings& q = QualitySettings::of(*world);
  EXPECT_EQ(&QualitySettings::of(*world), &q) << "one per world";
  EXPECT_EQ(q.quality_level(), QualitySettings::kDefaultLevel);
  EXPECT_EQ(q.pixel_light_count(), 8);
  EXPECT_EQ(q.names(), (std::vector<std::string>{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"}));

  // What the graphics options apply when a scene starts: a level, then each detail.
  q.set_quality_level(5);
  EXPECT_EQ(q.anti_aliasing(), 8);
  q.set_anisotropic_filtering(AnisotropicFiltering::disable);
  q.set_anti_aliasing(2);
  q.set_vsync_count(2);
  q.set_skin_weights(SkinWeights::one_bone);
  q.set_pixel_light_count(3);
  EXPECT_EQ(q.quality_level(), 5);
  EXPECT_EQ(q.pixel_light_count(), 3);
  EXPECT_EQ(q.anisotropic_filtering(), AnisotropicFiltering::disable);
  EXPECT_EQ(q.anti_aliasing(), 2);
  EXPECT_EQ(q.vsync_count(), 2);
  EXPECT_EQ(q.skin_weights(), SkinWeights::one_bone);

  q.set_quality_level(1);
  EXPECT_EQ(q.anisotropic_filtering(), AnisotropicFiltering::disable);
  EXPECT_EQ(q.anti_aliasing(), 0);
  EXPECT_EQ(q.vsync_count(), 0);
  EXPECT_EQ(q.skin_weights(), SkinWeights::two_bones) << "the level's own value replaces the detail set before";
  EXPECT_EQ(q.pixel_light_count(), 4);
}

// Each level is compared with the one below it, so the table must run from lowest to highest and
// rise strictly. The fog distance may equal the draw distance but not exceed it, or objects would
// vanish in view before the fog covers them.
TEST(QualitySettings, HigherLevelsSeeFurtherAndDrawMoreAndTheFogHidesWhereDrawingStops) {
  QualitySettings q;
  const auto& levels = q.levels();
  EXPECT_FLOAT_EQ(levels[size_t(QualitySettings::kDefaultLevel)].fog_distance, 120) << "the night of the level brief";
  for (size_t i = 0; i < levels.size(); ++i) {
    EXPECT_LE(levels[i].fog_distance, levels[i].draw_distance) << levels[i].name;
    if (i == 0) continue;
    EXPECT_GT(levels[i].fog_distance, levels[i - 1].fog_distance) << levels[i].name;
    EXPECT_GT(levels[i].draw_distance, levels[i - 1].draw_distance) << levels[i].name;
    EXPECT_GT(levels[i].particle_count, levels[i - 1].particle_count) << levels[i].name;
  }
  q.set_quality_level(0);
  EXPECT_FLOAT_EQ(q.fog_distance(), levels[0].fog_distance);
  EXPECT_FLOAT_EQ(q.draw_distance(), levels[0].draw_distance);
  EXPECT_EQ(q.particle_count(), levels[0].particle_count);
  EXPECT_FALSE(q.shadows());
}

TEST(QualitySettings, ValuesOutsideWhatASettingTakesChangeNothing) {
  QualitySettings q;
  q.set_anti_aliasing(4);
  // Read after the one accepted change, so that any later step in the version would come from a
  // refused value.
  uint64_t v = q.version();
  log::LogCapture logs;
  q.set_quality_level(6);
  q.set_quality_level(-1);
  q.set_anti_aliasing(3);
  q.set_anti_aliasing(16);
  q.set_vsync_count(5);
  q.set_vsync_count(-1);
  // The casts hand the setters enum values that they must refuse, just as they refuse numbers out
  // of range.
  q.set_skin_weights(SkinWeights(3));
  q.set_anisotropic_filtering(AnisotropicFiltering(7));
  q.set_pixel_light_count(-1);
  q.set_pixel_light_count(QualitySettings::kMaxPixelLights + 1);
  EXPECT_EQ(q.pixel_light_count(), 8);
  EXPECT_EQ(q.quality_level(), QualitySettings::kDefaultLevel);
  EXPECT_EQ(q.anti_aliasing(), 4);
  EXPECT_EQ(q.vsync_count(), 1);
  EXPECT_EQ(q.skin_weights(), SkinWeights::two_bones);
  EXPECT_EQ(q.anisotropic_filtering(), AnisotropicFiltering::enable);
  EXPECT_EQ(q.version(), v);
  // Ten setter calls were refused since the capture began, with one log line for each.
  EXPECT_EQ(logs.lines().size(), 10u) << logs.joined();
}

TEST(QualitySettings, CustomLevelsAndTheirStart) {
  // The start index 9 is past a table of two, so the last level, index 1, is taken and its
  // anti-aliasing of 4 with it.
  QualitySettings q({{"Phone", AnisotropicFiltering::disable, 0, 1, SkinWeights::two_bones},
                     {"Desktop", AnisotropicFiltering::force_enable, 4, 1, SkinWeights::four_bones}},
                    9);
  EXPECT_EQ(q.level_count(), 2);
  EXPECT_EQ(q.quality_level(), 1) << "a start past the table is clamped into it";
  EXPECT_EQ(q.anti_aliasing(), 4);
}

}  // namespace
}  // namespace nr::test
