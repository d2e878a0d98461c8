// QualitySettings: the graphics quality the window renders with: a level chosen from named
// levels, and the detailed settings a level brings (anisotropic filtering, anti-aliasing
// samples, vertical sync count, skin weights, pixel light count), each of which can then be set
// on its own.
//
// The default levels and what the window does at each (fog and draw distance in units; lights:
// the point and spot lights drawn; particles: the most drawn in one frame; shadows: asked for):
//
//   level      fog  draw  lights  particles  shadows  aniso   AA  vsync  bones
//   Very Low    60    80       2        128  no       off      0      0      1
//   Low         80   110       4        512  no       off      0      0      2
//   Medium     100   150       6       1024  no       on       0      1      2
//   High       120   200       8       4096  yes      on       2      1      2
//   Very High  150   260      12      16384  yes      forced   4      1      4
//   Ultra      180   320      16      65536  yes      forced   8      1      4
//
// High is the night as the level brief draws it: the fog closes in at 120 units. Fog nearer
// than the draw distance hides where the drawing stops. The window has no shadows and no
// skinned meshes yet; their values are kept so that a level reads back as it was chosen.
//
// Rules, as the common engine keeps them:
// - Choosing a level resets every detailed setting to that level's; setting a detail later
//   overrides the level's value until the next level change.
// - A value outside what the setting takes (a level number the table lacks, 3 anti-aliasing
//   samples, a vertical sync count of 7) is refused with a warning and changes nothing.
// - The default levels are the common engine's six; the desktop starts at "High".
// - The pixel light count is how many point and spot lights the window lights each frame with
//   (the nearest to the camera among those that reach the view); the scene's main directional
//   light is always drawn besides them.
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
  // What the level brings to the window's view of the scene (no setter of their own: a level
  // change sets them).
  float fog_distance() const { return current_.fog_distance; }
  float draw_distance() const { return current_.draw_distance; }
  int particle_count() const { return current_.particle_count; }
  bool shadows() const { return current_.shadows; }

  // Moves on with every change, so the window reconfigures only when it must.
  uint64_t version() const { return version_; }

 private:
  std::vector<QualityLevel> levels_;
  int level_ = 0;
  QualityLevel current_;
  uint64_t version_ = 1;
};

}  // namespace nr
