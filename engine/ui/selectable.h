// Selectable: the base of the widgets the player works (Button, Slider): whether it can be
// used now, its state (normal, highlighted under the pointer, pressed, disabled), and how the
// state shows on its target graphic.
//
// Scene data (on Button and Slider):
//   "interactable"   false: the widget still catches taps (nothing below it gets them) but does
//                    nothing, and shows its disabled state
//   "transition"     "None", "ColorTint" (default: tints the target graphic by "colors") or
//                    "SpriteSwap" (shows the state's picture of "spriteState" on the target image)
//   "targetGraphic"  the graphic that shows the state; null: the graphic on the widget's object
//   "colors"         {"normalColor", "highlightedColor", "pressedColor", "disabledColor",
//                    "colorMultiplier"}
//   "spriteState"    {"highlightedSprite", "pressedSprite", "disabledSprite"}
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
  static void reflect(TypeBuilder<Selectable>& t);

 private:
  friend class UiSystem;
  void set_hovered(bool on);
  void set_pressed(bool on);
  // Shows the current state on the target graphic.
  void apply_state();

  bool interactable_ = true;
  SelectableTransition transition_ = SelectableTransition::color_tint;
  Ref<Graphic> target_graphic_;
  ColorBlock colors_;
  SpriteState sprite_state_;
  bool hovered_ = false;
  bool pressed_ = false;
};

}  // namespace nr
