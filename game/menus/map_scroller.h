// MapScroller: lets the player move the level map sideways: a drag across the map (mouse or
// touch), the mouse wheel, the arrow keys (and A / D), and the two arrow buttons at its sides.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/field_decl.h"
#include "engine/reflect/type_builder.h"

namespace nr {
class RectTransform;
}

namespace nr::game {

// On an object whose rectangle is the part of the screen where a drag moves the map (the band
// between the title and the bottom buttons). It moves Content's two x insets together, so the
// map keeps its width, from wherever they are: the level map sets them at start for the
// furthest unlocked level, and the player takes over from there. Bind the side buttons to
// ScrollLeft / ScrollRight.
class MapScroller : public Component {
  NR_COMPONENT(MapScroller, Component)
 public:
  NR_REQUIRED(Ref<RectTransform>, Content, "the scrolling map content whose x insets move");
  NR_FIELD(float, minLeftInset, "the content's left inset when scrolled furthest right (the last levels)") = 0;
  NR_FIELD(float, maxLeftInset, "the content's left inset when scrolled furthest left (the first levels)") = 0;
  NR_FIELD(float, wheelStep, "canvas units one notch of the mouse wheel moves the map") = 300;
  NR_FIELD(float, keySpeed, "canvas units per second while an arrow key is held") = 1800;
  NR_FIELD(float, buttonStep, "canvas units one press of a side button moves the map") = 900;

  static void reflect(TypeBuilder<MapScroller>& t);
  void check_data(std::vector<std::string>& problems) const override;
  void update() override;

  // The side buttons: show the levels to the left (earlier) or to the right (later).
  void ScrollLeft();
  void ScrollRight();
  // Moves the map by `dx` canvas units (positive: the map moves right, showing earlier levels),
  // kept within the insets' range.
  void ScrollBy(float dx);
  // The content's left inset now.
  float LeftInset() const;

 private:
  bool dragging_ = false;
};

}  // namespace nr::game
