// Quality levels and the detailed settings they bring.
#include "engine/render/quality_settings.h"

#include <algorithm>
#include <memory>

#include "engine/core/world.h"
#include "engine/log/log.h"

namespace nr {

// Holds a table of quality levels and a working copy of the chosen one. Choosing a level
// overwrites the whole copy, while the single-setting setters change only the copy, so the table
// keeps its values and choosing a level again restores them. Each setter checks its input before
// writing, and moves the version only when it accepts. Table rows are positional, in
// QualityLevel's field order with the pixel light count last, and kDefaultLevel is an index into
// them.
std::vector<QualityLevel> QualitySettings::default_levels() {
  using A = AnisotropicFiltering;
  using S = SkinWeights;
  // name, anisotropic filtering, anti-aliasing, vsync, bones, fog, draw distance, particles, shadows
  return {
      {"Very Low", A::disable, 0, 0, S::one_bone, 60, 80, 128, false, 2},
      {"Low", A::disable, 0, 0, S::two_bones, 80, 110, 512, false, 4},
      {"Medium", A::enable, 0, 1, S::two_bones, 100, 150, 1024, false, 6},
      {"High", A::enable, 2, 1, S::two_bones, 120, 200, 4096, true, 8},
      {"Very High", A::force_enable, 4, 1, S::four_bones, 150, 260, 16384, true, 12},
      {"Ultra", A::force_enable, 8, 1, S::four_bones, 180, 320, 65536, true, 16},
  };
}

QualitySettings::QualitySettings() : QualitySettings(default_levels(), kDefaultLevel) {}

QualitySettings::QualitySettings(std::vector<QualityLevel> levels, int start) : levels_(std::move(levels)) {
  // Must come before the clamp, whose upper bound would be -1 for an empty list.
  if (levels_.empty()) levels_ = default_levels();
  // With six levels, a start of 9 becomes 5 and -2 becomes 0.
  level_ = std::clamp(start, 0, int(levels_.size()) - 1);
  current_ = levels_[size_t(level_)];
}

// Creates the service on first use and hands its ownership to the world; later calls find that
// same one.
QualitySettings& QualitySettings::of(World& world) {
  if (auto* q = world.service<QualitySettings>()) return *q;
  return static_cast<QualitySettings&>(world.add_service(std::make_unique<QualitySettings>()));
}

std::vector<std::string> QualitySettings::names() const {
  std::vector<std::string> out;
  for (const auto& l : levels_) out.push_back(l.name);
  return out;
}

void QualitySettings::set_quality_level(int level) {
  if (level < 0 || level >= int(levels_.size())) {
    log::warn("quality level {} does not exist (0..{}); the level stays {}", level, levels_.size() - 1, level_);
    return;
  }
  level_ = level;
  // Copies the whole level, so choosing the current level again also drops any details set since.
  current_ = levels_[size_t(level)];
  ++version_;
}

void QualitySettings::set_anisotropic_filtering(AnisotropicFiltering a) {
  // A range check is enough here because the enumerators run from 0 without gaps.
  if (int(a) < 0 || int(a) > int(AnisotropicFiltering::force_enable)) {
    log::warn("anisotropic filtering {} does not exist; unchanged", int(a));
    return;
  }
  current_.anisotropic_filtering = a;
  ++version_;
}

void QualitySettings::set_anti_aliasing(int samples) {
  if (samples != 0 && samples != 2 && samples != 4 && samples != 8) {
    log::warn("anti-aliasing takes 0, 2, 4 or 8 samples, not {}; unchanged", samples);
    return;
  }
  current_.anti_aliasing = samples;
  ++version_;
}

void QualitySettings::set_vsync_count(int count) {
  if (count < 0 || count > 4) {
    log::warn("vertical sync count takes 0..4, not {}; unchanged", count);
    return;
  }
  current_.vsync_count = count;
  ++version_;
}

void QualitySettings::set_skin_weights(SkinWeights w) {
  // Each value is compared by name because the enumerators are the bone counts 1, 2 and 4; a range
  // check would let 3 through.
  if (w != SkinWeights::one_bone && w != SkinWeights::two_bones && w != SkinWeights::four_bones) {
    log::warn("skin weights take 1, 2 or 4 bones, not {}; unchanged", int(w));
    return;
  }
  current_.skin_weights = w;
  ++version_;
}

}  // namespace nr

namespace nr {

void QualitySettings::set_pixel_light_count(int count) {
  // Both ends are allowed: 0 asks for no point or spot lights, and kMaxPixelLights is the most.
  if (count < 0 || count > kMaxPixelLights) {
    log::warn("pixel light count takes 0..{}, not {}; unchanged", kMaxPixelLights, count);
    return;
  }
  current_.pixel_light_count = count;
  ++version_;
}

}  // namespace nr
