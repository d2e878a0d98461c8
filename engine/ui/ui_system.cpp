// The UI system: layout of the active canvases into the draw list, hit testing, and the
// player's taps and drags.
#include "engine/ui/ui_system.h"

#include <cmath>
#include <memory>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"

namespace nr {

// Turns the active canvases into a flat draw list and plays the pointer against it. layout() sorts
// the root canvases and visit() walks the objects of each, appending graphics with their screen
// rectangles. hit_test() lays out afresh and reads that list backwards, so what draws last is hit
// first. The pointer calls use the hit to move the hovered and pressed widgets; button clicks end
// in press() and slider drags in drag_slider().
UiSystem::UiSystem(Vec2 screen_size)
    : rect_type_(&RectTransform::static_type()),
      graphic_type_(&Graphic::static_type()),
      selectable_type_(&Selectable::static_type()) {
  set_screen_size(screen_size);
}

UiSystem& UiSystem::of(World& world) {
  if (auto* ui = world.service<UiSystem>()) return *ui;
  return static_cast<UiSystem&>(world.add_service(std::make_unique<UiSystem>()));
}

void UiSystem::set_screen_size(Vec2 pixels) {
  // A refused size leaves the last one in force, or 0 by 0 when it was given to the constructor.
  // Zero itself passes.
  if (!pixels.is_finite() || pixels.x < 0 || pixels.y < 0) {
    log::warn("ui: screen size [{}, {}] refused", pixels.x, pixels.y);
    return;
  }
  screen_ = pixels;
}

void UiSystem::scene_unloading(World&) {
  set_hovered(nullptr);
  set_pressed(nullptr);
}

JsonValue UiSystem::dump_state() const {
  JsonValue o = JsonValue::object();
  JsonValue s = JsonValue::array();
  s.push_back(screen_.x);
  s.push_back(screen_.y);
  o.set("screen", std::move(s));
  o.set("hovered", hovered() ? JsonValue(hovered()->object().path()) : JsonValue());
  o.set("pressed", pressed() ? JsonValue(pressed()->object().path()) : JsonValue());
  return o;
}

void UiSystem::add_canvas(Canvas& c) {
  for (Canvas* k : canvases_)
    if (k == &c) return;
  canvases_.push_back(&c);
}

void UiSystem::remove_canvas(Canvas& c) {
  for (size_t i = 0; i < canvases_.size(); ++i)
    if (canvases_[i] == &c) {
      // Erasing in place keeps the others in activation order. One match is enough, as
      // add_canvas() admits no duplicates.
      canvases_.erase(canvases_.begin() + long(i));
      return;
    }
}

// ---------------------------------------------------------------- layout

namespace {

int depth_of(const GameObject* o) {
  int d = 0;
  for (; o->parent(); o = o->parent()) ++d;
  return d;
}

// Whether `a` comes before `b` in hierarchy order (an ancestor before its descendants).
bool hierarchy_before(const GameObject* a, const GameObject* b) {
  // The deeper object climbs first until both are level: with a at depth 3 and b at depth 1, a
  // takes two steps, and if it lands on b, then b is its ancestor and comes first. Otherwise both
  // climb together until they share a parent, and their sibling indices decide. Top-level objects
  // share the null parent, so the climb ends there at the latest.
  int da = depth_of(a), db = depth_of(b);
  for (; da > db; --da)
    if ((a = a->parent()) == b) return false;
  for (; db > da; --db)
    if ((b = b->parent()) == a) return true;
  if (a == b) return false;
  while (a->parent() != b->parent()) {
    a = a->parent();
    b = b->parent();
  }
  return a->sibling_index() < b->sibling_index();
}

bool draws_before(const Canvas* a, const Canvas* b) {
  if (a->sorting_order() != b->sorting_order()) return a->sorting_order() < b->sorting_order();
  return hierarchy_before(&a->object(), &b->object());
}

}  // namespace

// A canvas below another enabled one is reached by the outer canvas's walk in visit(); treating it
// as a root as well would draw its graphics twice. A disabled canvas above does not count.
bool UiSystem::is_root_canvas(const Canvas& c) const {
  for (const GameObject* o = c.object().parent(); o; o = o->parent())
    if (const Canvas* above = o->get_component<Canvas>(); above && above->enabled()) return false;
  return true;
}

// Flipping y swaps the edges, so y_max gives the top. On a screen 720 high at scale 2, y from 10
// to 50 becomes 620 to 700.
Rect UiSystem::to_screen(const Rect& r, float scale) const {
  return {r.x_min * scale, screen_.y - r.y_max * scale, r.x_max * scale, screen_.y - r.y_min * scale};
}

void UiSystem::layout() {
  draw_.clear();
  order_.clear();
  for (Canvas* c : canvases_)
    if (is_root_canvas(*c)) order_.push_back(c);
  // A handful of canvases: an insertion sort keeps to the reused buffer.
  for (size_t i = 1; i < order_.size(); ++i)
    for (size_t j = i; j > 0 && draws_before(order_[j], order_[j - 1]); --j) std::swap(order_[j], order_[j - 1]);
  for (Canvas* c : order_) {
    float s = c->scale_for(screen_);
    // The root keeps the whole screen in canvas units (1280 by 720 at scale 2 is 640 by 360); its
    // own RectTransform is ignored.
    visit(c->object(), Rect{0, 0, screen_.x / s, screen_.y / s}, s, *c, true);
  }
}

void UiSystem::visit(GameObject& o, const Rect& parent, float scale, const Canvas& canvas, bool is_root) {
  // Types are compared through their reflection (a pointer walk), not dynamic_cast: this runs for
  // every component of every object on screen, every frame.
  const auto& components = o.components();
  Rect r = parent;
  if (!is_root)
    for (const auto& c : components)
      if (c->type().is_a(*rect_type_)) {
        r = static_cast<const RectTransform*>(c.get())->place(parent);
        break;
      }
  const Rect screen = to_screen(r, scale);
  for (const auto& c : components)
    if (c->type().is_a(*graphic_type_) && c->is_active_and_enabled() && !c->destroy_pending())
      draw_.push_back({static_cast<Graphic*>(c.get()), screen, scale, &canvas});
  // Children come after the object's own graphics and so draw over them. An inactive child drops
  // its whole subtree.
  for (size_t i = 0; i < o.child_count(); ++i) {
    GameObject* child = o.child(i);
    if (child->active_self() && !child->destroy_pending()) visit(*child, r, scale, canvas, false);
  }
}

// Recursion reaches the topmost ancestor first and places rectangles on the way back down. The
// first enabled canvas met from the top becomes the root: it discards the rectangle gathered so
// far and starts again from the full screen at its own scale. Canvases below it are placed like
// ordinary objects, which matches visit().
const Canvas* UiSystem::place(const GameObject& o, Rect& out, float& scale) const {
  const Canvas* root = nullptr;
  Rect parent{0, 0, screen_.x, screen_.y};
  scale = 1;
  if (const GameObject* p = o.parent()) root = place(*p, parent, scale);
  if (!root)
    if (const Canvas* c = o.get_component<Canvas>(); c && c->enabled()) {
      scale = c->scale_for(screen_);
      out = {0, 0, screen_.x / scale, screen_.y / scale};
      return c;
    }
  out = parent;
  if (const auto* rt = o.get_component<RectTransform>()) out = rt->place(parent);
  return root;
}

Rect UiSystem::canvas_rect_of(const GameObject& o) const {
  Rect r;
  float s;
  place(o, r, s);
  return r;
}

Rect UiSystem::screen_rect_of(const GameObject& o) const {
  Rect r;
  float s;
  place(o, r, s);
  return to_screen(r, s);
}

// ---------------------------------------------------------------- hit testing and input

UiSystem::Hit UiSystem::hit_test(Vec2 point) {
  // Objects may have moved or closed since the last frame, so the test needs a fresh list.
  layout();
  for (size_t i = draw_.size(); i-- > 0;) {
    const DrawItem& d = draw_[i];
    if (!d.graphic->raycast_target() || !d.rect.contains(point)) continue;
    Hit h;
    h.graphic = d.graphic;
    // The tap goes to the first enabled widget on the graphic's object or above it.
    for (GameObject* o = &d.graphic->object(); o && !h.widget; o = o->parent())
      for (const auto& c : o->components())
        if (c->type().is_a(*selectable_type_) && c->is_active_and_enabled() && c->can_react()) {
          h.widget = static_cast<Selectable*>(c.get());
          break;
        }
    // The widget stays set even when it refuses input, so it can still be hovered while
    // pointer_down() turns the press away.
    h.accepted = h.widget && h.widget->accepts_input();
    return h;
  }
  return {};
}

// The old widget is told before the new one, and moving within the same widget tells neither.
void UiSystem::set_hovered(Selectable* s) {
  Selectable* old = hovered_.get();
  if (old == s) return;
  if (old) old->set_hovered(false);
  hovered_ = s;
  if (s) s->set_hovered(true);
}

void UiSystem::set_pressed(Selectable* s) {
  Selectable* old = pressed_.get();
  if (old == s) return;
  if (old) old->set_pressed(false);
  pressed_ = s;
  if (s) s->set_pressed(true);
}

// Each guard deepens the count for its scope, and only the one that finds it at 0 tells the
// observer, before the input acts. A tap on a slider thus reports the down but not the drag inside
// it. click() holds no guard, so its down and up are both reported.
class UiSystem::Feed {
 public:
  Feed(UiSystem& ui, UiInput in) : ui_(ui) {
    if (ui_.feeding_++ == 0 && ui_.observer_) ui_.observer_(in);
  }
  ~Feed() { --ui_.feeding_; }
  Feed(const Feed&) = delete;
  Feed& operator=(const Feed&) = delete;

 private:
  UiSystem& ui_;
};

Selectable* UiSystem::pointer_down(Vec2 point) {
  Feed feed(*this, {UiInput::Kind::down, nullptr, point, 0});
  Hit h = hit_test(point);
  set_hovered(h.widget);
  // A refused tap also drops any press still held, so a later move cannot drag the earlier slider.
  if (!h.accepted) {
    set_pressed(nullptr);
    return nullptr;
  }
  set_pressed(h.widget);
  // A tap on a slider's track jumps to that place, as the player expects.
  if (auto* s = dynamic_cast<Slider*>(h.widget)) drag_slider(*s, s->value_at(point));
  return h.widget;
}

Selectable* UiSystem::pointer_move(Vec2 point) {
  Feed feed(*this, {UiInput::Kind::move, nullptr, point, 0});
  // This hit serves only the hover; the drag goes to the pressed widget, wherever the pointer is.
  Hit h = hit_test(point);
  set_hovered(h.widget);
  // A slider follows the drag even when it leaves the track (the value stays in range).
  if (auto* s = dynamic_cast<Slider*>(pressed_.get()); s && drag_slider(*s, s->value_at(point))) return s;
  return nullptr;
}

Selectable* UiSystem::pointer_up(Vec2 point) {
  Feed feed(*this, {UiInput::Kind::up, nullptr, point, 0});
  Selectable* held = pressed_.get();
  // Released before the click runs, so the handlers find no pressed widget and a missed click
  // leaves none behind.
  set_pressed(nullptr);
  if (!held) return nullptr;
  if (auto* b = dynamic_cast<Button*>(held)) {
    // A press that slides off the button before the release is no click.
    Hit h = hit_test(point);
    return h.widget == b && press(*b) ? b : nullptr;
  }
  return held;
}

Selectable* UiSystem::click(Vec2 point) {
  // A click is its pointer down and up: those are what a replay feeds again.
  if (!pointer_down(point)) return nullptr;
  return pointer_up(point);
}

bool UiSystem::press(Button& button) {
  // The observer hears of the press even when the button then refuses it.
  Feed feed(*this, {UiInput::Kind::press, &button.object(), {}, 0});
  if (!button.accepts_input()) return false;
  button.invoke_click();
  return true;
}

std::string UiSystem::tap_refusal(Button& button) {
  if (!button.can_react() || !button.object().active_in_hierarchy() || !button.is_active_and_enabled())
    return "not active";
  if (!button.accepts_input()) return "not interactable";
  const Rect r = screen_rect_of(button.object());
  const Vec2 centre{(r.x_min + r.x_max) * 0.5f, (r.y_min + r.y_max) * 0.5f};
  // The right and bottom edges are outside: at width 1280, x = 1280 is off screen. Stated as a
  // negated range, the test also catches a NaN centre.
  if (!(centre.x >= 0 && centre.y >= 0 && centre.x < screen_.x && centre.y < screen_.y)) return "off screen";
  const Hit h = hit_test(centre);
  if (h.widget == &button && h.accepted) return "";
  // A briefing, a result panel or an offer drawn over it takes the tap.
  if (h.graphic) return "covered by \"" + h.graphic->object().path() + "\"";
  // No raycast target contains the centre, as when the button has no such graphic there.
  return "not a tap target at its centre";
}

bool UiSystem::tap(Button& button) { return tap_refusal(button).empty() && press(button); }

bool UiSystem::drag_slider(Slider& slider, float value) {
  Feed feed(*this, {UiInput::Kind::drag, &slider.object(), {}, value});
  if (!slider.accepts_input()) return false;
  if (std::isnan(value)) {
    log::warn("{} (Slider): a drag to NaN was refused", slider.object().path());
    return false;
  }
  if (slider.set_from_player(value)) {
    // Handlers get the value the slider stored, which may differ from the one asked for after
    // clamping and rounding.
    const OpArg v = OpArg::of(slider.value());
    slider.on_value_changed().invoke(slider, "value changed", &v);
  }
  // True means the drag was taken, even if the value stayed the same, so pointer_move() still
  // returns the slider.
  return true;
}

}  // namespace nr
