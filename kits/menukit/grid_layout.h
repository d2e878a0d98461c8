// GridLayout: lays the active children of a UI object out in rows of `columns` cells, from the
// top left, each cell_size large with `spacing` between them (a level list's tiles). It lays
// out again whenever the number of children changes, so tiles made at run time fall into place.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"
#include "engine/ui/vec2.h"

namespace nr {

// On the parent of the cells; the children need a RectTransform.
class GridLayout : public Component {
  NR_COMPONENT(GridLayout, Component)
 public:
  NR_FIELD(int, columns, "cells in a row (at least 1)") = 5;
  NR_FIELD(Vec2, cell_size, "each cell's width and height, in canvas units") = Vec2{200, 200};
  NR_FIELD(Vec2, spacing, "the gap between cells, across and down") = Vec2{20, 20};

  static void reflect(TypeBuilder<GridLayout>&) {}
  void start() override { layout(); }
  void late_update() override;
  void layout();

 private:
  size_t laid_out_ = size_t(-1);
};

}  // namespace nr
