// QualityLevel: one named level of the quality settings and the detailed settings it brings.
#pragma once

#include <string>

namespace nr {

enum class AnisotropicFiltering { disable, enable, force_enable };

// Bones that may move one skinned vertex.
enum class SkinWeights { one_bone = 1, two_bones = 2, four_bones = 4 };

struct QualityLevel {
  std::string name;
  AnisotropicFiltering anisotropic_filtering = AnisotropicFiltering::enable;
  int anti_aliasing = 0;  // samples: 0, 2, 4 or 8
  int vsync_count = 1;    // 0 off, 1 every frame, 2 every second frame, up to 4
  SkinWeights skin_weights = SkinWeights::two_bones;
  float fog_distance = 120;   // units from the eye where the fog is whole
  float draw_distance = 200;  // units from the eye past which nothing is drawn
  int particle_count = 4096;  // the most particles drawn in one frame, over every emitter
  bool shadows = true;        // whether the level asks for shadows
  int pixel_light_count = 8;  // point and spot lights drawn per frame, nearest first: 0..16
};

}  // namespace nr
