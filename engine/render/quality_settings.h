// QualitySettings: the graphics quality the window renders with: a level chosen from named
// levels, and the detailed settings a level brings (anisotropic filtering, anti-aliasing
// samples, vertical sync count, skin weights, pixel light count), each of which can then be set
// on its own.
// Rules, as the common engine keeps them:
// - Choosing a level resets every detailed setting to that level's; setting a detail later
//   overrides the level's value until the next level change.
// - A value outside what the setting takes (a level number the table lacks, 3 anti-aliasing
//   samples, a vertical sync count of 7) is refused with a warning and changes nothing.
// - The default levels are the common engine's six; the desktop starts at "High".
// - The pixel light count is how many point and spot lights the window lights each frame with
//   (the nearest to the camera among those that reach the view); the scene's main directional
//   light is always drawn besides them. "High" and above bring 8.
// It is a service: every world has at most one, and of() adds the default one when asked first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/service.h"
#include "engine/render/quality_level.h"

namespace nr {

class World;

class QualitySettings final : public Service {
 public:
  static constexpr int kDefaultLevel = 3;

  QualitySettings();
  // `levels` must not be empty; `start` is clamped into it.
  QualitySettings(std::vector<QualityLevel> levels, int start);
  // The world's quality settings, added with the default levels when it has none yet.
  static QualitySettings& of(World& world);
  // "Very Low", "Low", "Medium", "High", "Very High", "Ultra".
  static std::vector<QualityLevel> default_levels();

  const char* service_name() const override { return "QualitySettings"; }

  int quality_level() const { return level_; }
  // Chooses a level and resets the detailed settings to its values.
  void set_quality_level(int level);
  int level_count() const { return int(levels_.size()); }
  const std::vector<QualityLevel>& levels() const { return levels_; }
  std::vector<std::string> names() const;

  AnisotropicFiltering anisotropic_filtering() const { return current_.anisotropic_filtering; }
  void set_anisotropic_filtering(AnisotropicFiltering a);
  int anti_aliasing() const { return current_.anti_aliasing; }
  void set_anti_aliasing(int samples);
  int vsync_count() const { return current_.vsync_count; }
  void set_vsync_count(int count);
  SkinWeights skin_weights() const { return current_.skin_weights; }
  void set_skin_weights(SkinWeights w);
  static constexpr int kMaxPixelLights = 16;
  int pixel_light_count() const { return current_.pixel_light_count; }
  void set_pixel_light_count(int count);

  // Moves on with every change, so the window reconfigures only when it must.
  uint64_t version() const { return version_; }

 private:
  std::vector<QualityLevel> levels_;
  int level_ = 0;
  QualityLevel current_;
  uint64_t version_ = 1;
};

}  // namespace nr
