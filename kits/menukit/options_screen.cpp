// OptionsScreen: the stored options into the widgets, and the widgets into the store.
#include "kits/menukit/options_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/audio_listener.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/prefs/preferences.h"
#include "engine/render/quality_settings.h"
#include "engine/render/screen_settings.h"
#include "engine/ui/slider.h"
#include "kits/menukit/button_group.h"
#include "kits/menukit/option_keys.h"

namespace nr {

// Moves option values between the preferences store and the widgets. opened() fills each widget
// from its stored key or, failing that, from the running game; Apply() writes the choices back,
// sets the window size, calls on_applied and hides the content. All options but the volume are
// stored as button indices, so reordering a group's buttons or the resolutions changes what stored
// values mean.
NR_REGISTER_COMPONENT(OptionsScreen)

namespace {

// What an option shows: the stored value when there is one, otherwise the game's own.
int stored_or(const Preferences* prefs, const char* key, int now) {
  // Without a store the game's current value is shown.
  return prefs && prefs->has_key(key) ? prefs->get_int(key) : now;
}

// Turns a sample count into its button: 4 samples give index 2. A count outside the table shows as
// the first button, none.
int index_of_samples(int samples) {
  for (int i = 0; i < 4; ++i)
    if (OptionsScreen::kAntiAliasingSamples[i] == samples) return i;
  return 0;
}

int index_of_bones(SkinWeights w) { return w == SkinWeights::one_bone ? 0 : w == SkinWeights::two_bones ? 1 : 2; }

}  // namespace

void OptionsScreen::reflect(TypeBuilder<OptionsScreen>& t) {
  t.op("Open", &OptionsScreen::Open);
  t.op("Close", &OptionsScreen::Close);
  t.op("Apply", &OptionsScreen::Apply);
}

void OptionsScreen::check_data(std::vector<std::string>& problems) const {
  // Button i stands for resolutions[i], so the two counts have to agree.
  if (const ButtonGroup* r = resolution.get(); r && r->count() != int(resolutions.size()))
    problems.push_back("resolution: " + std::to_string(r->count()) + " buttons for " +
                       std::to_string(resolutions.size()) + " resolutions");
  for (size_t i = 0; i < resolutions.size(); ++i) {
    int w = 0, h = 0;
    if (!parse_resolution(resolutions[i], w, h))
      problems.push_back("resolutions[" + std::to_string(i) + "]: \"" + resolutions[i] + "\" is not WIDTHxHEIGHT");
  }
}

bool OptionsScreen::parse_resolution(const std::string& text, int& width, int& height) {
  int w = 0, h = 0, used = 0;
  // %n stores the number of characters read and is not counted in the result, so 2 means both
  // numbers were found. Comparing it with the length rejects trailing text: "1280x720p" stops
  // after 8 of 9 characters. The outputs are written only on success.
  if (std::sscanf(text.c_str(), "%dx%d%n", &w, &h, &used) != 2 || used != int(text.size())) return false;
  width = w;
  height = h;
  return true;
}

void OptionsScreen::opened() {
  const Preferences* prefs = world().service<Preferences>();
  const QualitySettings& q = QualitySettings::of(world());
  const ScreenSettings& screen = ScreenSettings::of(world());
  // If no entry matches the window's size, the first button is shown.
  int shown_resolution = 0;
  for (size_t i = 0; i < resolutions.size(); ++i) {
    int w = 0, h = 0;
    if (parse_resolution(resolutions[i], w, h) && w == screen.width() && h == screen.height()) shown_resolution = int(i);
  }
  // set_selected() rather than Select() keeps on_changed quiet while the widgets are filled. A
  // stored index outside a group is refused there, and that group keeps its earlier choice.
  quality->set_selected(stored_or(prefs, OptionKeys::quality, q.quality_level()));
  anisotropic->set_selected(stored_or(prefs, OptionKeys::anisotropic, int(q.anisotropic_filtering())));
  anti_aliasing->set_selected(stored_or(prefs, OptionKeys::anti_aliasing, index_of_samples(q.anti_aliasing())));
  // The group ends at every second frame, so a higher count shows as that.
  vsync->set_selected(stored_or(prefs, OptionKeys::vsync, std::min(q.vsync_count(), 2)));
  skin_weights->set_selected(stored_or(prefs, OptionKeys::blend_weight, index_of_bones(q.skin_weights())));
  resolution->set_selected(stored_or(prefs, OptionKeys::resolution, shown_resolution));
  full_screen->set_selected(stored_or(prefs, OptionKeys::full_screen, screen.fullscreen() ? 1 : 0));
  float v = AudioListener::volume(world());
  if (prefs && prefs->has_key(OptionKeys::volume)) v = prefs->get_float(OptionKeys::volume);
  // Clamping would let NaN through, so a volume that is not finite becomes full volume.
  volume->set_value(std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f);
}

void OptionsScreen::Apply() {
  play_click();
  if (Preferences* prefs = world().service<Preferences>()) {
    prefs->set_int(OptionKeys::quality, quality->selected);
    prefs->set_int(OptionKeys::anisotropic, anisotropic->selected);
    prefs->set_int(OptionKeys::anti_aliasing, anti_aliasing->selected);
    prefs->set_int(OptionKeys::vsync, vsync->selected);
    prefs->set_int(OptionKeys::blend_weight, skin_weights->selected);
    prefs->set_int(OptionKeys::resolution, resolution->selected);
    prefs->set_float(OptionKeys::volume, volume->value());
    prefs->set_int(OptionKeys::full_screen, full_screen->selected);
  } else {
    log::error("{}: the game has no preferences store; the options are not kept", object().path());
  }
  const int r = resolution->selected;
  int w = 0, h = 0;
  // The full-screen state is passed together with the size, so when the resolution cannot be read
  // neither is changed.
  if (r >= 0 && r < int(resolutions.size()) && parse_resolution(resolutions[size_t(r)], w, h))
    ScreenSettings::of(world()).set_resolution(w, h, full_screen->selected == 1);
  else
    log::warn("{}: resolution {} cannot be applied; the window keeps its size", object().path(), r);
  on_applied.invoke(*this, "on_applied");
  // Hides the content directly, as Close() would play the click a second time.
  content->set_active(false);
}

}  // namespace nr
