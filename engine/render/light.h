// Light: a light source the window lights the scene with. On or off is the component's enabled
// flag; game code fades `intensity` (a muzzle flash) and switches lights (a torch).
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/animatable.h"
#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/reflect/type_builder.h"

namespace nr {

enum class LightType { directional, point, spot };

template <>
struct EnumNames<LightType> {
  static const std::vector<std::pair<const char*, LightType>>* names() {
    static const std::vector<std::pair<const char*, LightType>> n{
        {"directional", LightType::directional}, {"point", LightType::point}, {"spot", LightType::spot}};
    return &n;
  }
};

// On the scene's sun, a muzzle flash's light, a torch.
class Light : public Component, public Animatable {
  NR_COMPONENT(Light, Component)
 public:
  NR_FIELD(LightType, light_type,
           "directional (shines along the object's forward everywhere), point (in all directions from the object) or "
           "spot (a cone along its forward)") = LightType::point;
  NR_FIELD(Color, color, "its colour") = Color::white();
  NR_FIELD(float, intensity, "its brightness; 0 or less gives no light") = 1;
  NR_FIELD(float, range, "how far a point or spot light reaches, in units") = 10;
  NR_FIELD(float, spot_angle, "a spot light's full cone angle, in degrees") = 30;

  // The brightness the window uses: `intensity`, never below 0.
  float effective_intensity() const { return intensity > 0 ? intensity : 0.0f; }

  // Animation: the colour ("" or "color"), and "intensity", "range", "spot_angle".
  bool animated_color(std::string_view property, Color& out) const override;
  bool set_animated_color(std::string_view property, const Color& value) override;
  bool animated_value(std::string_view property, float& out) const override;
  bool set_animated_value(std::string_view property, float value) override;

  void awake() override;

 private:
  float* value(std::string_view property);
};

}  // namespace nr
