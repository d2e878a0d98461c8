// Widget states and their transitions on the target graphic.
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"

namespace nr {

// Reduces the interactable, pressed and hovered flags to one state and shows it on the target
// graphic as a tint or an override sprite. Setters store their change first and then call
// apply_state(), which works the state out afresh. UiSystem, a friend, can reach the private hover
// and press setters.
NR_REGISTER_COMPONENT(Selectable)

const std::vector<std::pair<const char*, SelectableTransition>>* EnumNames<SelectableTransition>::names() {
  static const std::vector<std::pair<const char*, SelectableTransition>> n{
      {"None", SelectableTransition::none},
      {"ColorTint", SelectableTransition::color_tint},
      {"SpriteSwap", SelectableTransition::sprite_swap}};
  return &n;
}

// A pure virtual destructor still needs a body, because the destructors of derived classes call
// it.
Selectable::~Selectable() = default;

void Selectable::set_interactable(bool on) {
  if (interactable_ == on) return;
  interactable_ = on;
  // Drops a press in progress, so turning the widget on again does not show it as pressed. The
  // hover flag stays, so it can come back highlighted.
  if (!on) pressed_ = false;
  apply_state();
}

bool Selectable::accepts_input() const {
  return interactable_ && can_react() && is_active_and_enabled() && !object().destroy_pending();
}

Selectable::State Selectable::state() const {
  // The order is the priority: a widget both hovered and pressed is pressed, and one that is not
  // interactable is disabled whatever the other flags say.
  if (!interactable_) return State::disabled;
  if (pressed_) return State::pressed;
  if (hovered_) return State::highlighted;
  return State::normal;
}

void Selectable::set_transition(SelectableTransition t) {
  if (transition_ == t) return;
  // Whatever the old transition showed is taken back first.
  Graphic* g = target_graphic();
  // Has to happen before apply_state(), which would otherwise have its new tint or sprite wiped.
  // It is also what clears the look when switching to none, as apply_state() draws nothing for
  // that.
  if (g) {
    g->set_tint(Color::white());
    if (auto* image = dynamic_cast<Image*>(g)) image->set_override_sprite(Sprite());
  }
  transition_ = t;
  apply_state();
}

void Selectable::set_colors(const ColorBlock& c) {
  colors_ = c;
  apply_state();
}

void Selectable::set_sprite_state(const SpriteState& s) {
  sprite_state_ = s;
  apply_state();
}

Graphic* Selectable::target_graphic() const {
  // Once was_set() is true, the result is get() even if that is null; the object's own graphic is
  // used only when no target was given.
  if (target_graphic_.was_set()) return target_graphic_.get();
  return object().get_component<Graphic>();
}

void Selectable::set_target_graphic(Graphic* g) {
  target_graphic_ = g;
  apply_state();
}

void Selectable::on_enable() { apply_state(); }

void Selectable::on_disable() {
  // Both flags are cleared before the state is shown, so the graphic is left in its normal or
  // disabled look and does not come back highlighted or pressed.
  hovered_ = false;
  pressed_ = false;
  apply_state();
}

void Selectable::set_hovered(bool on) {
  if (hovered_ == on) return;
  hovered_ = on;
  apply_state();
}

void Selectable::set_pressed(bool on) {
  if (pressed_ == on) return;
  pressed_ = on;
  apply_state();
}

void Selectable::apply_state() {
  Graphic* g = target_graphic();
  if (!g) return;
  State s = state();
  switch (transition_) {
    case SelectableTransition::none:
      break;
    case SelectableTransition::color_tint: {
      const Color c = s == State::disabled      ? colors_.disabled_color
                      : s == State::pressed     ? colors_.pressed_color
                      : s == State::highlighted ? colors_.highlighted_color
                                                : colors_.normal_color;
      // The multiplier scales alpha along with the colour channels and nothing is clamped here:
      // 0.5 with a multiplier of 2 becomes 1.
      float m = colors_.color_multiplier;
      g->set_tint({c.r * m, c.g * m, c.b * m, c.a * m});
      break;
    }
    case SelectableTransition::sprite_swap:
      // A target that is not an Image has no sprite to swap and is left as it is.
      if (auto* image = dynamic_cast<Image*>(g)) {
        // The normal state has no sprite of its own; an empty override makes active_sprite() fall
        // back to the image's own picture.
        const Sprite none;
        image->set_override_sprite(s == State::disabled      ? sprite_state_.disabled_sprite
                                   : s == State::pressed     ? sprite_state_.pressed_sprite
                                   : s == State::highlighted ? sprite_state_.highlighted_sprite
                                                             : none);
      }
      break;
  }
}

}  // namespace nr
