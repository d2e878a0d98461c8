// Selectable: the base of the widgets the player works (Button, Slider): whether it can be
// used now, its state (normal, highlighted under the pointer, pressed, disabled), and how the
// state shows on its target graphic.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/reflect/type_builder.h"
#include "engine/ui/color_block.h"
#include "engine/ui/graphic.h"
#include "engine/ui/sprite_state.h"

namespace nr {

enum class SelectableTransition { none, color_tint, sprite_swap };

template <>
struct EnumNames<SelectableTransition> {
  static const std::vector<std::pair<const char*, SelectableTransition>>* names();
};

class Selectable : public Component {
  NR_COMPONENT(Selectable, Component)
 public:
  enum class State { normal, highlighted, pressed, disabled };

  ~Selectable() override = 0;  // only buttons and sliders are made

  bool interactable() const { return interactable_; }
  void set_interactable(bool on);
  // What a tap needs: interactable, enabled, on an active object, not going away.
  bool accepts_input() const;
  State state() const;

  SelectableTransition transition() const { return transition_; }
  void set_transition(SelectableTransition t);
  const ColorBlock& colors() const { return colors_; }
  void set_colors(const ColorBlock& c);
  const SpriteState& sprite_state() const { return sprite_state_; }
  void set_sprite_state(const SpriteState& s);
  // The graphic that shows the state (the field, or the graphic on this object), or null.
  Graphic* target_graphic() const;
  void set_target_graphic(Graphic* g);

  void on_enable() override;
  void on_disable() override;

 private:
  friend class UiSystem;
  void set_hovered(bool on);
  void set_pressed(bool on);
  // Shows the current state on the target graphic.
  void apply_state();

  NR_FIELD_AS(
      "interactable", bool, interactable_,
      "the widget still catches taps (nothing below it gets them) but does nothing, and shows its disabled state") =
      true;
  NR_FIELD_AS("transition", SelectableTransition, transition_,
              "how the state shows: \"None\", \"ColorTint\" (by colors) or \"SpriteSwap\" (by spriteState)") =
      SelectableTransition::color_tint;
  NR_FIELD_AS("targetGraphic", Ref<Graphic>, target_graphic_,
              "the graphic that shows the state; null: the graphic on the widget's object");
  NR_FIELD_AS("colors", ColorBlock, colors_,
              "{\"normalColor\", \"highlightedColor\", \"pressedColor\", \"disabledColor\", \"colorMultiplier\"}");
  NR_FIELD_AS("spriteState", SpriteState, sprite_state_,
              "{\"highlightedSprite\", \"pressedSprite\", \"disabledSprite\"}");
  bool hovered_ = false;
  bool pressed_ = false;
};

}  // namespace nr
