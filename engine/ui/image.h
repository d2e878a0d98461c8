// Image: a widget that shows a picture (or a plain rectangle of its colour when it has none),
// optionally filled only in part, as the garage's property bars are.
//
// A button's sprite transition shows its state's picture through override_sprite() without
// touching sprite(), so a screen that sets a button's picture keeps it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace nr {

enum class ImageType { simple, sliced, tiled, filled };
enum class FillMethod { horizontal, vertical, radial90, radial180, radial360 };

template <>
struct EnumNames<ImageType> {
  static const std::vector<std::pair<const char*, ImageType>>* names();
};
template <>
struct EnumNames<FillMethod> {
  static const std::vector<std::pair<const char*, FillMethod>>* names();
};

class Image : public Graphic {
  NR_COMPONENT(Image, Graphic)
 public:
  Kind graphic_kind() const override { return Kind::image; }

  const Sprite& sprite() const { return sprite_; }
  void set_sprite(const Sprite& s) { sprite_ = s; }
  const Sprite& override_sprite() const { return override_sprite_; }
  void set_override_sprite(const Sprite& s) { override_sprite_ = s; }
  // What is drawn: the override when there is one, else the sprite.
  const Sprite& active_sprite() const { return override_sprite_ ? override_sprite_ : sprite_; }

  ImageType image_type() const { return type_; }
  void set_image_type(ImageType t) { type_ = t; }
  FillMethod fill_method() const { return fill_method_; }
  void set_fill_method(FillMethod m) { fill_method_ = m; }
  // Always within 0..1: a fraction above 1 shows a full bar; NaN shows an empty one.
  float fill_amount() const;
  void set_fill_amount(float f);
  int fill_origin() const { return fill_origin_; }
  void set_fill_origin(int o) { fill_origin_ = o; }
  bool fill_clockwise() const { return fill_clockwise_; }
  void set_fill_clockwise(bool on) { fill_clockwise_ = on; }
  bool preserve_aspect() const { return preserve_aspect_; }
  void set_preserve_aspect(bool on) { preserve_aspect_ = on; }

  void check_data(std::vector<std::string>& problems) const override;

 private:
  NR_FIELD_AS("sprite", Sprite, sprite_, "the picture's name, or null");
  Sprite override_sprite_;
  NR_FIELD_AS("type", ImageType, type_,
              "\"Simple\", \"Sliced\", \"Tiled\" or \"Filled\"; only \"Filled\" draws a part") = ImageType::simple;
  NR_FIELD_AS("fillMethod", FillMethod, fill_method_,
              "\"Horizontal\", \"Vertical\", \"Radial90\", \"Radial180\" or \"Radial360\"") = FillMethod::horizontal;
  NR_FIELD_AS("fillAmount", float, fill_amount_,
              "the filled fraction, 0..1 (anything above 1 shows full, below 0 empty)") = 1;
  NR_FIELD_AS("fillOrigin", int, fill_origin_,
              "where the fill starts: 0 left/bottom, 1 right/top (radial: 0..3, a corner or side counted from the "
              "bottom, counter-clockwise)") = 0;
  NR_FIELD_AS("fillClockwise", bool, fill_clockwise_, "radial fills turn clockwise") = true;
  NR_FIELD_AS("preserveAspect", bool, preserve_aspect_,
              "the picture keeps its proportions inside the rectangle") = false;
};

}  // namespace nr
