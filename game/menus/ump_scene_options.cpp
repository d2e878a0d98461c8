// UMP_SceneOptions: the stored graphics options onto the quality settings and the listener.
#include "game/menus/ump_scene_options.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/prefs/preferences.h"
#include "engine/render/quality_settings.h"
#include "game/menus/menu_support.h"
#include "game/menus/ump_keys.h"

namespace nr::game {

// Copies stored graphics and volume choices into the running quality settings and audio listener.
// All the work is in Apply, which checks each stored number before using it, so a value out of
// range leaves that setting alone. The quality level goes in before the individual options.
NR_REGISTER_COMPONENT(UMP_SceneOptions)

void UMP_SceneOptions::reflect(TypeBuilder<UMP_SceneOptions>& t) { t.op("Apply", &UMP_SceneOptions::Apply); }

void UMP_SceneOptions::Apply() {
  const Preferences& prefs = menu_prefs(world());
  QualitySettings& quality = QualitySettings::of(world());
  // Without a stored quality the running level is used, so the call below sets the same level
  // again.
  int q = prefs.has_key(UMPKeys::Quality) ? prefs.get_int(UMPKeys::Quality) : quality.quality_level();
  const int a = prefs.get_int(UMPKeys::AnisoStropic);
  const int b = prefs.get_int(UMPKeys::AntiAliasing);
  const int c = prefs.get_int(UMPKeys::BlendWeight);
  const int d = prefs.get_int(UMPKeys::VSync);

  if (prefs.has_key(UMPKeys::Volumen)) {
    const float v = prefs.get_float(UMPKeys::Volumen);
    // A finite volume is limited to 0 to 1, so 1.4 becomes 1. NaN has no place in that range and
    // is refused.
    if (std::isfinite(v))
      AudioListener::set_volume(world(), std::clamp(v, 0.0f, 1.0f));
    else
      log::warn("{}: the stored volume is not a number; the listener keeps its volume", object().path());
  }

  // A level the settings lack (an options screen of another build) keeps the running one.
  if (q < 0 || q >= quality.level_count()) {
    log::warn("{}: quality level {} does not exist; keeping \"{}\"", object().path(), q,
              quality.names()[size_t(quality.quality_level())]);
    q = quality.quality_level();
  }
  // Set first so that the player's individual choices below are applied on top of the level.
  quality.set_quality_level(q);

  if (a >= 0 && a <= 2) quality.set_anisotropic_filtering(AnisotropicFiltering(a));
  // The stored value is a position in this table, not a sample count: 2 gives 4 samples.
  static constexpr int kSamples[] = {0, 2, 4, 8};
  if (b >= 0 && b <= 3) quality.set_anti_aliasing(kSamples[b]);
  if (d >= 0 && d <= 2) quality.set_vsync_count(d);
  static constexpr SkinWeights kBones[] = {SkinWeights::one_bone, SkinWeights::two_bones, SkinWeights::four_bones};
  // Also a position: 1 selects two_bones. The bounds must follow the table's length.
  if (c >= 0 && c <= 2) quality.set_skin_weights(kBones[c]);
}

}  // namespace nr::game
