// Sliders: the value kept within its range, the fill and handle following it, and the
// player's changes told apart from the code's.
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"

namespace nr {

// Bounds a value with constrain(), turns it into a 0..1 fraction and writes that to the anchors or
// fill amount of the fill and handle. value_at() runs the other way, from a screen point to a
// value. Setters from code return nothing, while set_from_player() tells its caller whether the
// value really changed. Changes to the range or to whole numbers constrain the current value again
// before the visuals are updated.
NR_REGISTER_COMPONENT(Slider)

const std::vector<std::pair<const char*, SliderDirection>>* EnumNames<SliderDirection>::names() {
  static const std::vector<std::pair<const char*, SliderDirection>> n{{"LeftToRight", SliderDirection::left_to_right},
                                                                      {"RightToLeft", SliderDirection::right_to_left},
                                                                      {"BottomToTop", SliderDirection::bottom_to_top},
                                                                      {"TopToBottom", SliderDirection::top_to_bottom}};
  return &n;
}

namespace {
float clamp01(float t) { return t < 0 ? 0 : t > 1 ? 1 : t; }
}  // namespace

float Slider::constrain(float v) const {
  // A range given the wrong way round still bounds the value.
  float lo = std::fmin(min_value_, max_value_);
  float hi = std::fmax(min_value_, max_value_);
  float c = v < lo ? lo : v > hi ? hi : v;
  if (whole_numbers_) {
    float r = std::nearbyint(c);
    // Rounding can leave the range, so the nearest whole number inside is tried. In 0.5..3.5, a
    // value of 0.5 rounds to 0 and becomes 1; in 0.2..0.8, 0.6 rounds to 1, drops to 0, is still
    // outside and stays 0.6.
    if (r < lo) r = std::ceil(lo);
    if (r > hi) r = std::floor(hi);
    // A range with no whole number inside keeps the clamped value.
    if (r >= lo && r <= hi) c = r;
  }
  return c;
}

void Slider::set_value(float v) {
  if (std::isnan(v)) {
    log::warn("{} (Slider): a NaN value was refused", object().path());
    return;
  }
  value_ = constrain(v);
  update_visuals();
}

bool Slider::set_from_player(float v) {
  if (std::isnan(v)) return false;
  float n = constrain(v);
  // Compared after constraining, so a drag that stays on one step is no change: with whole numbers
  // and a value of 2, 2.2 returns false.
  if (n == value_) return false;
  value_ = n;
  update_visuals();
  return true;
}

float Slider::normalized_value() const {
  float span = max_value_ - min_value_;
  // Guards the division: a range of zero width has no fraction and reads as 0. A reversed range
  // still works, as the signs cancel: min 10, max 0 and value 7 give -3 / -10 = 0.3.
  if (span == 0 || !std::isfinite(span)) return 0;
  return clamp01((value_ - min_value_) / span);
}

void Slider::set_normalized_value(float t) {
  // NaN goes straight to set_value(), which logs the warning and keeps the old value.
  if (std::isnan(t)) return set_value(t);
  set_value(min_value_ + (max_value_ - min_value_) * clamp01(t));
}

void Slider::set_min_value(float v) {
  min_value_ = v;
  value_ = constrain(value_);
  update_visuals();
}

void Slider::set_max_value(float v) {
  max_value_ = v;
  value_ = constrain(value_);
  update_visuals();
}

void Slider::set_whole_numbers(bool on) {
  whole_numbers_ = on;
  value_ = constrain(value_);
  update_visuals();
}

void Slider::set_direction(SliderDirection d) {
  direction_ = d;
  update_visuals();
}

void Slider::on_enable() {
  Selectable::on_enable();
  // Scene data may start it outside its range; that is no change the player made.
  value_ = constrain(value_);
  update_visuals();
}

void Slider::update_visuals() {
  float t = normalized_value();
  bool v = vertical();
  if (RectTransform* fill = fill_rect_.get()) {
    Vec2 lo{0, 0}, hi{1, 1};
    Image* image = fill->object().get_component<Image>();
    // A filled image shows the fraction itself, so its rectangle keeps the full anchors. Otherwise
    // one anchor moves: at 0.25 the fill spans 0..0.25, or 0.75..1 when reversed.
    if (image && image->image_type() == ImageType::filled)
      image->set_fill_amount(t);
    else if (reversed())
      (v ? lo.y : lo.x) = 1 - t;
    else
      (v ? hi.y : hi.x) = t;
    fill->set_anchor_min(lo);
    fill->set_anchor_max(hi);
  }
  if (RectTransform* handle = handle_rect_.get()) {
    Vec2 lo{0, 0}, hi{1, 1};
    // Both anchors get the same fraction along the slider's axis, pinning the handle to a point
    // there, while across it they stay at 0 and 1.
    float p = reversed() ? 1 - t : t;
    (v ? lo.y : lo.x) = p;
    (v ? hi.y : hi.x) = p;
    handle->set_anchor_min(lo);
    handle->set_anchor_max(hi);
  }
}

float Slider::value_at(Vec2 point) const {
  // The track is the rectangle the handle's anchors are fractions of, its parent; the fill's
  // parent comes next, then the slider's own object.
  const GameObject* area = &object();
  if (RectTransform* h = handle_rect_.get(); h && h->object().parent())
    area = h->object().parent();
  else if (RectTransform* f = fill_rect_.get(); f && f->object().parent())
    area = f->object().parent();
  Rect r = UiSystem::of(world()).screen_rect_of(*area);
  float t = 0;
  if (!vertical())
    t = r.width() > 0 ? (point.x - r.x_min) / r.width() : 0;
  else
    t = r.height() > 0 ? (r.y_max - point.y) / r.height() : 0;  // screen y grows downward
  // Must come before clamp01(), whose comparisons would let NaN through.
  if (std::isnan(t)) t = 0;
  t = clamp01(t);
  // Undoes the flip made in update_visuals(). On a track from x 100 to 300, a tap at 150 gives
  // 0.25, or 0.75 reversed, which is 7.5 in a range of 0..10.
  if (reversed()) t = 1 - t;
  return constrain(min_value_ + (max_value_ - min_value_) * t);
}

void Slider::check_data(std::vector<std::string>& problems) const {
  // Equal bounds are accepted; the slider then has one possible value and its fraction is 0.
  if (min_value_ > max_value_) problems.push_back("minValue: must not be greater than maxValue");
  on_value_changed_.check(problems);
}

}  // namespace nr
