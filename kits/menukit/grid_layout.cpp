// GridLayout: cells in rows from the top left.
#include "kits/menukit/grid_layout.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace nr {

// Positions the children by a running cell number, at start and when their count changes.
NR_REGISTER_COMPONENT(GridLayout)

void GridLayout::late_update() {
  // Only the count is compared, so showing or hiding a child needs a direct call to layout().
  if (object().child_count() != laid_out_) layout();
}

void GridLayout::layout() {
  laid_out_ = object().child_count();
  const int cols = std::max(columns, 1);
  int n = 0;
  for (size_t i = 0; i < object().child_count(); ++i) {
    GameObject* c = object().child(i);
    auto* r = c->get_component<RectTransform>();
    if (!r || !c->active_self()) continue;
    // With 5 columns, 200 cells and gaps of 20, n = 7 is column 2 of row 1: x = 440, y = -220.
    const float x = float(n % cols) * (cell_size.x + spacing.x);
    const float y = -float(n / cols) * (cell_size.y + spacing.y);
    r->set_anchor_min({0, 1});
    r->set_anchor_max({0, 1});
    r->set_offset_min({x, y - cell_size.y});
    r->set_offset_max({x + cell_size.x, y});
    ++n;
  }
}

}  // namespace nr
