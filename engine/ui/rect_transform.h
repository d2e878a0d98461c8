// RectTransform: where a widget sits in its parent's rectangle, as the common engine lays out
// its UI. Rectangles are in canvas units with x to the right and y up from the parent's
// lower-left corner; the canvas turns them into screen pixels. A widget may be turned about its
// pivot (a steering wheel, a guide arrow): only its own graphics turn; layout, children and taps
// keep the upright rectangle.
//
// Defaults stretch it over the whole parent: anchors [0, 0] and [1, 1], offsets zero, pivot
// [0.5, 0.5]. A fixed 200 x 80 button centred 100 units below the parent's centre is anchors
// [0.5, 0.5], offsetMin [-100, -140], offsetMax [100, -60].
//
// The offsets are what is stored, so setting one (the level map's insets) reads back exactly.
// anchored_position() and size_delta() derive from them, as the common engine defines them.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"
#include "engine/ui/rect.h"
#include "engine/ui/vec2.h"

namespace nr {

class RectTransform : public Component {
  NR_COMPONENT(RectTransform, Component)
 public:
  Vec2 anchor_min() const { return anchor_min_; }
  void set_anchor_min(Vec2 v) { anchor_min_ = v; }
  Vec2 anchor_max() const { return anchor_max_; }
  void set_anchor_max(Vec2 v) { anchor_max_ = v; }
  Vec2 pivot() const { return pivot_; }
  // Keeps the rectangle where it is (the offsets stay).
  void set_pivot(Vec2 v) { pivot_ = v; }
  Vec2 offset_min() const { return offset_min_; }
  void set_offset_min(Vec2 v) { offset_min_ = v; }
  Vec2 offset_max() const { return offset_max_; }
  void set_offset_max(Vec2 v) { offset_max_ = v; }
  float rotation() const { return rotation_; }
  // A value that is not a number turns nothing.
  void set_rotation(float degrees) { rotation_ = degrees == degrees ? degrees : 0.0f; }

  // The pivot's position relative to the anchors' reference point (the point between the anchors
  // at the pivot's fractions).
  Vec2 anchored_position() const { return offset_min_ + scale(size_delta(), pivot_); }
  // Moves the rectangle without resizing it.
  void set_anchored_position(Vec2 p);
  // How much larger the rectangle is than the span between its anchors.
  Vec2 size_delta() const { return offset_max_ - offset_min_; }
  // Resizes about the pivot.
  void set_size_delta(Vec2 d);

  // This rectangle inside a parent's (both in canvas units).
  Rect place(const Rect& parent) const;
  // Its rectangle now, in canvas units of its canvas; its size; and where it is on screen, in
  // pixels from the window's top-left corner.
  Rect canvas_rect() const;
  Vec2 size() const { return canvas_rect().size(); }
  Rect screen_rect() const;

  void check_data(std::vector<std::string>& problems) const override;

 private:
  NR_FIELD_AS("anchorMin", Vec2, anchor_min_,
              "[x, y] fraction of the parent's rectangle the lower-left corner is pinned to"){0, 0};
  NR_FIELD_AS("anchorMax", Vec2, anchor_max_,
              "[x, y] fraction of the parent's rectangle the upper-right corner is pinned to"){1, 1};
  NR_FIELD_AS("offsetMin", Vec2, offset_min_,
              "[x, y] canvas units from the lower-left anchor to the lower-left corner (the left and bottom insets)"){
      0, 0};
  NR_FIELD_AS("offsetMax", Vec2, offset_max_,
              "[x, y] canvas units from the upper-right anchor to the upper-right corner (negative: inside)"){0, 0};
  NR_FIELD_AS("pivot", Vec2, pivot_, "[x, y] fraction of its own rectangle it turns and scales about"){0.5f, 0.5f};
  NR_FIELD_AS("rotation", float, rotation_,
              "degrees its own graphics turn about the pivot, counter-clockwise (layout and taps stay upright)") = 0;
};

}  // namespace nr
