// Cameras: the enabled ones, the main one, and the checks of their data.
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

namespace nr {

NR_REGISTER_COMPONENT(Camera)

// Enabled cameras of every world, in the order they were enabled: the main-camera look-up is a
// walk over a handful of entries, not over the scene.
std::vector<Camera*>& Camera::enabled_list() {
  static std::vector<Camera*> list;
  return list;
}

void Camera::leave_list() {
  auto& l = enabled_list();
  l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

Camera::~Camera() { leave_list(); }

void Camera::awake() {
  auto warn = [&](const char* what) { log::warn("{}: Camera {}; clamped", object().path(), what); };
  if (!(field_of_view >= 1 && field_of_view <= 179)) {
    warn("field_of_view must be within 1..179 degrees");
    field_of_view = std::clamp(field_of_view, 1.0f, 179.0f);
  }
  if (!(near_clip > 0)) {
    warn("near_clip must be above 0");
    near_clip = 0.01f;
  }
  if (!(far_clip > near_clip)) {
    warn("far_clip must be beyond near_clip");
    far_clip = near_clip + 1;
  }
  if (!(orthographic_size > 0)) {
    warn("orthographic_size must be above 0");
    orthographic_size = 1;
  }
}

void Camera::on_enable() {
  leave_list();
  enabled_list().push_back(this);
}

void Camera::on_disable() { leave_list(); }

Camera* Camera::main(const World& world) {
  for (Camera* c : enabled_list())
    if (&c->world() == &world && c->can_react() && c->object().compare_tag("MainCamera")) return c;
  return nullptr;
}

void Camera::enabled_cameras(const World& world, std::vector<Camera*>& out) {
  out.clear();
  for (Camera* c : enabled_list())
    if (&c->world() == &world && c->can_react()) out.push_back(c);
  // Insertion keeps enable order among equal depths and needs no scratch memory.
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && out[j]->depth < out[j - 1]->depth; --j) std::swap(out[j], out[j - 1]);
}

}  // namespace nr
