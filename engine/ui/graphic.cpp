// The widget drawing base: colour, tint and pointer catching.
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace nr {

NR_REGISTER_COMPONENT(Graphic)

RectTransform* Graphic::rect_transform() const { return object().get_component<RectTransform>(); }

Rect Graphic::screen_rect() const { return UiSystem::of(world()).screen_rect_of(object()); }

}  // namespace nr
