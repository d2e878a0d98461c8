// Canvas: the root of a screen's widgets. Everything below it is laid out on the canvas's
// rectangle (the whole screen, in canvas units) and drawn in hierarchy order: later objects, and
// later components on one object, are drawn over earlier ones. Canvases draw by "sortingOrder",
// then in hierarchy order. A canvas below another canvas is laid out as a plain rectangle of
// its parent's.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"
#include "engine/ui/vec2.h"

namespace nr {

enum class CanvasScaleMode { constant_pixel_size, scale_with_screen_size };

template <>
struct EnumNames<CanvasScaleMode> {
  static const std::vector<std::pair<const char*, CanvasScaleMode>>* names();
};

class Canvas : public Component {
  NR_COMPONENT(Canvas, Component)
 public:
  CanvasScaleMode scale_mode() const { return scale_mode_; }
  void set_scale_mode(CanvasScaleMode m) { scale_mode_ = m; }
  Vec2 reference_resolution() const { return reference_resolution_; }
  void set_reference_resolution(Vec2 r) { reference_resolution_ = r; }
  float match_width_or_height() const { return match_; }
  void set_match_width_or_height(float m) { match_ = m; }
  float scale_factor() const { return scale_factor_; }
  void set_scale_factor(float f) { scale_factor_ = f; }
  int sorting_order() const { return sorting_order_; }
  void set_sorting_order(int o) { sorting_order_ = o; }

  // Pixels per canvas unit on a screen of that size (1 where the settings or the screen make no
  // sense: a zero size, a non-positive factor).
  float scale_for(Vec2 screen) const;
  // On the UI system's screen now, and the canvas's size in canvas units.
  float scale() const;
  Vec2 size() const;

  void on_enable() override;
  void on_disable() override;
  void check_data(std::vector<std::string>& problems) const override;

 private:
  NR_FIELD_AS("scaleMode", CanvasScaleMode, scale_mode_,
              "\"ScaleWithScreenSize\" (default: units of referenceResolution) or \"ConstantPixelSize\"") =
      CanvasScaleMode::scale_with_screen_size;
  NR_FIELD_AS("referenceResolution", Vec2, reference_resolution_, "[width, height] the screens were designed for"){800,
                                                                                                                   600};
  NR_FIELD_AS("matchWidthOrHeight", float, match_,
              "0 scales by the width, 1 by the height, between them a blend (in logarithmic terms, as the common "
              "engine's canvas scaler does)") = 0;
  NR_FIELD_AS("scaleFactor", float, scale_factor_, "pixels per canvas unit in \"ConstantPixelSize\" mode") = 1;
  NR_FIELD_AS("sortingOrder", int, sorting_order_, "higher canvases draw over lower ones") = 0;
};

}  // namespace nr
