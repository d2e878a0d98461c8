// Rectangle layout: anchors and offsets within the parent's rectangle.
#include "engine/ui/rect_transform.h"

#include "engine/ui/ui_system.h"

namespace nr {

// Turns anchors and offsets into a rectangle, each corner being a fraction of the parent's size
// plus a fixed offset. The position and size setters rewrite only the two offsets, and the canvas
// and screen queries ask the world's UiSystem about this object.
NR_REGISTER_COMPONENT(RectTransform)

void RectTransform::set_anchored_position(Vec2 p) {
  // Both offsets move by the same difference, so offset_max_ - offset_min_, and with it the size,
  // is unchanged.
  Vec2 d = p - anchored_position();
  offset_min_ = offset_min_ + d;
  offset_max_ = offset_max_ + d;
}

void RectTransform::set_size_delta(Vec2 d) {
  // Read before the offsets change, since it is derived from them. With pivot 0.5 and offsets -100
  // and 100 it is 0, so a new width of 300 gives -150 and 150.
  Vec2 p = anchored_position();
  offset_min_ = p - scale(d, pivot_);
  offset_max_ = p + scale(d, Vec2{1, 1} - pivot_);
}

Rect RectTransform::place(const Rect& parent) const {
  Vec2 size = parent.size();
  Vec2 lo = parent.min() + scale(size, anchor_min_) + offset_min_;
  Vec2 hi = parent.min() + scale(size, anchor_max_) + offset_max_;
  return {lo.x, lo.y, hi.x, hi.y};
}

Rect RectTransform::canvas_rect() const { return UiSystem::of(world()).canvas_rect_of(object()); }

Rect RectTransform::screen_rect() const { return UiSystem::of(world()).screen_rect_of(object()); }

void RectTransform::check_data(std::vector<std::string>& problems) const {
  auto fraction = [&](const char* name, Vec2 v) {
    if (v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1)
      problems.push_back(std::string(name) + ": must be within 0..1, is [" + std::to_string(v.x) + ", " +
                         std::to_string(v.y) + "]");
  };
  fraction("anchorMin", anchor_min_);
  fraction("anchorMax", anchor_max_);
  if (anchor_min_.x > anchor_max_.x || anchor_min_.y > anchor_max_.y)
    problems.push_back("anchorMin: must not lie beyond anchorMax");
}

}  // namespace nr
