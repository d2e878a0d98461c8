// Canvases: scaling the reference resolution to the screen, and registering with the UI system
// while active so that layout visits only what is on screen.
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/ui_system.h"

namespace nr {

NR_REGISTER_COMPONENT(Canvas)

const std::vector<std::pair<const char*, CanvasScaleMode>>* EnumNames<CanvasScaleMode>::names() {
  static const std::vector<std::pair<const char*, CanvasScaleMode>> n{
      {"ConstantPixelSize", CanvasScaleMode::constant_pixel_size},
      {"ScaleWithScreenSize", CanvasScaleMode::scale_with_screen_size}};
  return &n;
}

float Canvas::scale_for(Vec2 screen) const {
  if (!(screen.x > 0) || !(screen.y > 0)) return 1;
  if (scale_mode_ == CanvasScaleMode::constant_pixel_size) return scale_factor_ > 0 ? scale_factor_ : 1;
  Vec2 ref = reference_resolution_;
  if (!(ref.x > 0) || !(ref.y > 0)) return 1;
  float m = match_ < 0 ? 0 : match_ > 1 ? 1 : match_;
  float lw = std::log2(screen.x / ref.x);
  float lh = std::log2(screen.y / ref.y);
  return std::exp2(lw + (lh - lw) * m);
}

float Canvas::scale() const { return scale_for(UiSystem::of(world()).screen_size()); }

Vec2 Canvas::size() const {
  Vec2 screen = UiSystem::of(world()).screen_size();
  float s = scale_for(screen);
  return {screen.x / s, screen.y / s};
}

void Canvas::on_enable() { UiSystem::of(world()).add_canvas(*this); }

void Canvas::on_disable() {
  // The world may be tearing down; no UI system is made for that.
  if (auto* ui = world().service<UiSystem>()) ui->remove_canvas(*this);
}

void Canvas::check_data(std::vector<std::string>& problems) const {
  if (scale_mode_ == CanvasScaleMode::scale_with_screen_size &&
      (!(reference_resolution_.x > 0) || !(reference_resolution_.y > 0)))
    problems.push_back("referenceResolution: both sides must be positive");
  if (scale_mode_ == CanvasScaleMode::constant_pixel_size && !(scale_factor_ > 0))
    problems.push_back("scaleFactor: must be positive");
  if (match_ < 0 || match_ > 1) problems.push_back("matchWidthOrHeight: must be within 0..1");
}

}  // namespace nr
