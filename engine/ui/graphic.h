// Graphic: the base of the widgets that draw (text and image): a colour and whether the widget
// catches the pointer. It is laid out by its object's RectTransform (an object without one fills
// its parent's rectangle) and drawn in hierarchy order on its canvas.
#pragma once

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/reflect/type_builder.h"
#include "engine/ui/rect.h"

namespace nr {

class RectTransform;

class Graphic : public Component {
  NR_COMPONENT(Graphic, Component)
 public:
  enum class Kind { text, image };
  // What the window draws for it, without a cast.
  virtual Kind graphic_kind() const = 0;

  Color color() const { return color_; }
  void set_color(Color c) { color_ = c; }
  bool raycast_target() const { return raycast_target_; }
  void set_raycast_target(bool on) { raycast_target_ = on; }

  // The tint a button's colour transition lays over the colour; white when none.
  Color tint() const { return tint_; }
  void set_tint(Color c) { tint_ = c; }
  // Colour times tint: what is drawn.
  Color draw_color() const { return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a}; }

  RectTransform* rect_transform() const;
  // Where it is on screen now, in pixels from the window's top-left corner.
  Rect screen_rect() const;

 protected:
  NR_FIELD_AS("color", Color, color_,
              "the widget's colour, multiplied into the picture or the glyphs") = Color::white();

 private:
  NR_FIELD_AS("raycastTarget", bool, raycast_target_,
              "taps on it are caught (by a button or slider on it or above it, or blocked from whatever lies below); "
              "false: taps pass through") = true;
  Color tint_ = Color::white();
};

}  // namespace nr
