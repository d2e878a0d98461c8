// UMPKeys: the names of the graphics option keys, as the list menu's scripts know them.
#pragma once

#include "game/core/pref_keys.h"

namespace nr::game {

struct UMPKeys {
  static constexpr const char* Quality = keys::kUMPQuality;
  static constexpr const char* AnisoStropic = keys::kUMPAnisoStropic;
  static constexpr const char* AntiAliasing = keys::kUMPAntiAliasing;
  static constexpr const char* VSync = keys::kUMPVSync;
  static constexpr const char* BlendWeight = keys::kUMPBlendWeight;
  static constexpr const char* Resolution = keys::kUMPResolution;  // the options screen's own
  static constexpr const char* Volumen = keys::kUMPVolumen;
  static constexpr const char* FullScreen = keys::kUMPFullScreen;  // the options screen's own
};

}  // namespace nr::game
