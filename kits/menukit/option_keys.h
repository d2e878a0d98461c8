// OptionKeys: the preferences-store keys the options screen writes when the player applies it.
// Values: quality level (int, a level of the quality settings); anisotropic filtering 0 off,
// 1 on, 2 forced; anti-aliasing 0 none, 1 two samples, 2 four, 3 eight; vertical sync 0 off,
// 1 every frame, 2 every second frame; skin weights 0 one bone, 1 two, 2 four; resolution (int,
// an index into the screen's resolution list); volume (float 0..1); full screen 0 or 1.
#pragma once

namespace nr {

struct OptionKeys {
  static constexpr const char* quality = "UMPQuality";
  static constexpr const char* anisotropic = "UMPAnisoStropic";
  static constexpr const char* anti_aliasing = "UMPAntiAliasing";
  static constexpr const char* vsync = "UMPVSync";
  static constexpr const char* blend_weight = "UMPBlendWeight";
  static constexpr const char* resolution = "UMPResolution";
  static constexpr const char* volume = "UMPVolumen";
  static constexpr const char* full_screen = "UMPFullScreen";
};

}  // namespace nr
