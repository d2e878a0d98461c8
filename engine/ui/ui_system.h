// UI widgets: the UI system and the rules of the widget module (engine/ui).
//
// Widgets are components: RectTransform (layout), Canvas (the root of a screen's widgets),
// Text and Image (Graphic: what draws), Button and Slider (Selectable: what the player works).
// Everything is headless; the window draws from draw_list() and feeds the pointer here.
//
// Rules:
// - Layout. A canvas covers the whole screen; its size in canvas units is the screen's divided
//   by its scale (see canvas.h). Each object below it is laid out in its parent's rectangle by
//   its RectTransform; an object without one takes its parent's rectangle. Canvas units run
//   from the lower-left corner with y up; screen rectangles and points are pixels from the
//   window's top-left corner with y down, as the input state gives the pointer.
// - Draw order. Canvases by sorting order, then hierarchy order; within a canvas, depth-first in
//   child order, components in their order on the object. Later draws over earlier. Only
//   enabled graphics on active objects are drawn; inactive objects cost nothing.
// - Hit testing. A point is tested against the drawn graphics from the topmost down. Graphics
//   that are not raycast targets let it through. The first raycast target that contains the
//   point takes it: the widget is the first enabled button or slider on its object or above it.
//   When there is none, or the widget is not interactable, the tap is blocked and does nothing
//   (a panel's backdrop stops taps reaching the screen below it).
// - The player's input. click(point) is a tap: the widget under it is pressed (a button runs its
//   click handlers; a slider takes the value at that point). pointer_down / pointer_move /
//   pointer_up carry a press, a drag and a release: a button clicks when the release is over
//   the button that was pressed; a slider follows the drag. press(button) and
//   drag_slider(slider, value) are what a tap on that button or a drag to that value does, for
//   scripts and on-screen controls. Only these call a slider's value-changed handlers.
// - Handlers run through the world's call boundary (see event_handlers.h); a tap on a widget
//   that is not interactable, disabled, inactive or going away does nothing.
// - Steady state. Layout and hit testing reuse their buffers: a frame of them allocates nothing
//   once the buffers have grown.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/service.h"
#include "engine/ui/rect.h"
#include "engine/ui/vec2.h"

namespace nr {

class World;
class GameObject;
struct TypeInfo;
class Canvas;
class Graphic;
class Selectable;
class Button;
class Slider;

// A player's tap or drag as it reached the UI, for a recording: the outermost call only (a
// click's own pointer down and up are not told again).
struct UiInput {
  enum class Kind { press, down, move, up, drag };
  Kind kind;
  const GameObject* target;  // press, drag: the widget's object
  Vec2 point;                // down, move, up
  float value;               // drag
};

class UiSystem : public Service {
 public:
  // One graphic to draw, where and at what scale (a text's font size times `scale` is pixels).
  struct DrawItem {
    Graphic* graphic = nullptr;
    Rect rect;  // screen pixels
    float scale = 1;
    const Canvas* canvas = nullptr;
  };
  // What a point hits: the graphic that took it and the widget that handles it (null when the
  // graphic only blocks). Valid until the next layout.
  struct Hit {
    Graphic* graphic = nullptr;
    Selectable* widget = nullptr;
    bool accepted = false;  // the widget is there and takes input now
  };

  explicit UiSystem(Vec2 screen_size = {1280, 720});
  // The world's UI system, added with the default screen size when the world has none.
  static UiSystem& of(World& world);

  const char* service_name() const override { return "ui"; }
  void render(World&) override { layout(); }
  void scene_unloading(World&) override;
  JsonValue dump_state() const override;

  Vec2 screen_size() const { return screen_; }
  void set_screen_size(Vec2 pixels);

  // Lays every active canvas out and rebuilds the draw list. The render step does it every frame,
  // after the frame's updates; a window's render step added after this service draws from it.
  void layout();
  const std::vector<DrawItem>& draw_list() const { return draw_; }

  // An object's rectangle now, in canvas units of its canvas (the screen at scale 1 when no
  // canvas is above it), and on screen in pixels.
  Rect canvas_rect_of(const GameObject& o) const;
  Rect screen_rect_of(const GameObject& o) const;

  Hit hit_test(Vec2 point);

  // The player's input (device layer, session scripts, on-screen controls). Each returns the
  // widget that took it, or null.
  Selectable* click(Vec2 point);
  Selectable* pointer_down(Vec2 point);
  Selectable* pointer_move(Vec2 point);
  Selectable* pointer_up(Vec2 point);
  // A tap on that button: its click handlers run if it takes input now. True when they ran.
  bool press(Button& button);
  // Why a player's tap could not reach the button ("" when it would): not active, not
  // interactable, off screen, or covered at its centre by another widget.
  std::string tap_refusal(Button& button);
  // A player's tap at the button's centre: pressed only when nothing refuses it.
  bool tap(Button& button);
  // A drag of that slider to `value`: kept within its range and rounded, set, and the handlers
  // called when the value changed. True when the slider took the drag.
  bool drag_slider(Slider& slider, float value);

  // Told of every tap and drag fed to the UI (a replay's recorder); null: none.
  void set_input_observer(std::function<void(const UiInput&)> observer) { observer_ = std::move(observer); }

  Selectable* hovered() const { return hovered_.get(); }
  Selectable* pressed() const { return pressed_.get(); }

 private:
  friend class Canvas;
  void add_canvas(Canvas& c);
  void remove_canvas(Canvas& c);

  // Fills `out` with the object's rectangle in canvas units; returns its root canvas (null when
  // none) and that canvas's scale in `scale`.
  const Canvas* place(const GameObject& o, Rect& out, float& scale) const;
  Rect to_screen(const Rect& r, float scale) const;
  void visit(GameObject& o, const Rect& parent, float scale, const Canvas& canvas, bool is_root);
  bool is_root_canvas(const Canvas& c) const;
  void set_hovered(Selectable* s);
  void set_pressed(Selectable* s);

  const TypeInfo* rect_type_;
  const TypeInfo* graphic_type_;
  const TypeInfo* selectable_type_;
  Vec2 screen_;
  std::vector<Canvas*> canvases_;  // enabled canvases on active objects, in activation order
  std::vector<Canvas*> order_;     // root canvases in draw order, rebuilt by layout
  std::vector<DrawItem> draw_;
  Ref<Selectable> hovered_;
  Ref<Selectable> pressed_;
  std::function<void(const UiInput&)> observer_;
  int feeding_ = 0;  // depth of the input calls under way
  // Tells the observer of the outermost input call while it lives.
  class Feed;
};

}  // namespace nr
