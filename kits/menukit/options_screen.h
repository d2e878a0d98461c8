// OptionsScreen: the graphics and sound options window. Opening it shows the options as stored
// (or, for an option never applied, as the game runs now); the player chooses in its button
// groups and the volume slider, and Apply writes all eight option keys (OptionKeys), asks the
// window for the chosen resolution and full-screen state, calls on_applied and closes. Close
// leaves without writing anything.
// - The quality level, anisotropic filtering, anti-aliasing, vertical sync and skin weights are
//   read back by the game's scene options when a scene starts (on_applied may ask for that at
//   once); the resolution and full-screen keys are the screen's own, applied here.
// - Skin weights are stored and reach the quality settings, which keep them: the game has no
//   skinned meshes yet for them to act on, and a skinned character added later will use them.
// - A resolution that cannot be read ("1280x720") or that the window refuses is logged; the
//   keys are written all the same and the window keeps its size.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/slider.h"
#include "kits/menukit/button_group.h"
#include "kits/menukit/menu_window.h"

namespace nr {

// On an always-active holder, like every MenuWindow; `content` is the options panel.
class OptionsScreen : public MenuWindow {
  NR_COMPONENT(OptionsScreen, MenuWindow)
 public:
  static constexpr int kAntiAliasingSamples[4] = {0, 2, 4, 8};

  NR_REQUIRED(Ref<ButtonGroup>, quality, "one button per quality level, lowest first");
  NR_REQUIRED(Ref<ButtonGroup>, anisotropic, "off, on, forced");
  NR_REQUIRED(Ref<ButtonGroup>, anti_aliasing, "none, 2, 4, 8 samples");
  NR_REQUIRED(Ref<ButtonGroup>, vsync, "off, every frame, every second frame");
  NR_REQUIRED(Ref<ButtonGroup>, skin_weights, "1, 2, 4 bones");
  NR_REQUIRED(Ref<ButtonGroup>, resolution, "one button per entry of resolutions");
  NR_REQUIRED(Ref<ButtonGroup>, full_screen, "window, full screen");
  NR_REQUIRED(Ref<Slider>, volume, "the overall volume, 0..1");
  NR_FIELD(std::vector<std::string>, resolutions, "window sizes offered, \"1280x720\"");
  NR_FIELD(EventHandlers, on_applied, "called after the options are stored"){"on_applied"};

  static void reflect(TypeBuilder<OptionsScreen>& t);
  void check_data(std::vector<std::string>& problems) const override;

  void Apply();

  // "1600x900" into its width and height; false for anything else.
  static bool parse_resolution(const std::string& text, int& width, int& height);

 protected:
  void opened() override;
};

}  // namespace nr
