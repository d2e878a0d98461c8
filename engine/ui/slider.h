// Slider: a widget the player drags (or taps) to choose a value between a minimum and a maximum,
// as the volume and consent sliders are.
//
// Only the player's drag or tap calls the value-changed handlers (UiSystem::drag_slider and the
// pointer entry points), and only when the value changes. A value set by code — set_value(),
// a new range — never does; a component that means the change to count calls the handler
// itself.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace nr {

enum class SliderDirection { left_to_right, right_to_left, bottom_to_top, top_to_bottom };

template <>
struct EnumNames<SliderDirection> {
  static const std::vector<std::pair<const char*, SliderDirection>>* names();
};

class Slider : public Selectable {
  NR_COMPONENT(Slider, Selectable)
 public:
  float value() const { return value_; }
  // Sets the value from code: kept within the range and rounded as the slider demands; the
  // value-changed handlers are not called. A NaN is refused with a warning.
  void set_value(float v);
  // 0 at the minimum, 1 at the maximum (0 when the range is empty).
  float normalized_value() const;
  void set_normalized_value(float t);

  float min_value() const { return min_value_; }
  void set_min_value(float v);
  float max_value() const { return max_value_; }
  void set_max_value(float v);
  bool whole_numbers() const { return whole_numbers_; }
  void set_whole_numbers(bool on);
  SliderDirection direction() const { return direction_; }
  void set_direction(SliderDirection d);

  RectTransform* fill_rect() const { return fill_rect_.get(); }
  RectTransform* handle_rect() const { return handle_rect_.get(); }

  EventHandlers& on_value_changed() { return on_value_changed_; }
  const EventHandlers& on_value_changed() const { return on_value_changed_; }

  // The value a tap or drag at `point` (screen pixels from the top-left) stands for: its place
  // along the handle's sliding area (the handle's parent), else the fill's area, else the
  // slider's own rectangle.
  float value_at(Vec2 point) const;
  // `v` kept within the range and rounded as the slider demands.
  float constrain(float v) const;

  void on_enable() override;
  void check_data(std::vector<std::string>& problems) const override;

 private:
  friend class UiSystem;
  // The player's change; true when the value changed.
  bool set_from_player(float v);
  // Moves the fill and the handle to the value.
  void update_visuals();
  bool vertical() const {
    return direction_ == SliderDirection::bottom_to_top || direction_ == SliderDirection::top_to_bottom;
  }
  bool reversed() const {
    return direction_ == SliderDirection::right_to_left || direction_ == SliderDirection::top_to_bottom;
  }

  NR_FIELD_AS("minValue", float, min_value_, "the lowest value") = 0;
  NR_FIELD_AS("maxValue", float, max_value_, "the highest value") = 1;
  NR_FIELD_AS("wholeNumbers", bool, whole_numbers_, "the value is rounded to whole numbers (halves to even)") = false;
  NR_FIELD_AS("value", float, value_, "the value it starts with (kept within the range)") = 0;
  NR_FIELD_AS("direction", SliderDirection, direction_,
              "\"LeftToRight\" (default), \"RightToLeft\", \"BottomToTop\", \"TopToBottom\"") =
      SliderDirection::left_to_right;
  NR_FIELD_AS("fillRect", Ref<RectTransform>, fill_rect_,
              "the fill's rectangle, stretched from the start to the value (or, on a filled image, given the value's "
              "fraction as its fill)");
  NR_FIELD_AS("handleRect", Ref<RectTransform>, handle_rect_, "the handle's rectangle, moved to the value");
  NR_FIELD_AS("onValueChanged", EventHandlers, on_value_changed_,
              "handlers called when the player changes the value; an entry without \"argument\" on an operation that "
              "takes a float receives the value"){"onValueChanged", ArgKind::number};
};

}  // namespace nr
