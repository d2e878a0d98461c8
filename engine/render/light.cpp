// Lights: their values for animation and the checks of their data.
#include "engine/render/light.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/log/log.h"

namespace nr {

// Corrects a light's scene data when it awakes and lets animation read and write its values by
// name. The animation methods return false for a name they do not know and then change nothing.
// Both number methods go through value(), so a new animated number needs adding only there.
NR_REGISTER_COMPONENT(Light)

void Light::awake() {
  // An enum can hold an integer outside its names; the upper test relies on `spot` staying the
  // last entry.
  if (int(light_type) < 0 || int(light_type) > int(LightType::spot)) {
    log::warn("{}: Light has an unknown light_type {}; used as a point light", object().path(), int(light_type));
    light_type = LightType::point;
  }
  if (range < 0) {
    log::warn("{}: Light range must not be negative; clamped to 0", object().path());
    range = 0;
  }
  if (spot_angle < 0 || spot_angle > 179) {
    log::warn("{}: Light spot_angle must be within 0..179 degrees; clamped", object().path());
    spot_angle = std::clamp(spot_angle, 0.0f, 179.0f);
  }
}

bool Light::animated_color(std::string_view property, Color& out) const {
  if (!property.empty() && property != "color") return false;
  out = color;
  return true;
}

bool Light::set_animated_color(std::string_view property, const Color& value) {
  if (!property.empty() && property != "color") return false;
  color = value;
  return true;
}

float* Light::value(std::string_view property) {
  if (property == "intensity") return &intensity;
  if (property == "range") return &range;
  if (property == "spot_angle") return &spot_angle;
  return nullptr;
}

bool Light::animated_value(std::string_view property, float& out) const {
  // value() is not const because it hands out a writable pointer; here it is only read through.
  const float* v = const_cast<Light*>(this)->value(property);
  if (!v) return false;
  out = *v;
  return true;
}

bool Light::set_animated_value(std::string_view property, float v) {
  float* p = value(property);
  if (!p) return false;
  *p = v;
  return true;
}

}  // namespace nr
