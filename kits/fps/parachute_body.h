// ParachuteBody: the parachutist under his canopy. He sinks at a fixed rate, glides the way he
// faces, turns as the controls steer and slows while they brake; the first solid surface under
// him (ground, a roof, a vehicle) ends the flight. A wall in the way stops the glide and he slides
// down it. Trigger volumes (landing zones) are not solid: he passes into them and they see him.
//
// It sits next to a Rigidbody (made kinematic: the canopy moves him, not gravity) and his
// collider. The object's origin is his middle, half_height above his feet.
//
// Scene data:
//   "sink_rate"    3 m/s down, whatever the controls do
//   "glide_speed"  6 m/s forward with the brake off; "brake_speed" 2 m/s with it fully pulled
//   "turn_rate"    60 degrees a second at full steer
//   "half_height"  0.9 m from his middle to his feet; "radius" 0.35 m, his width for contacts
//   "max_slope"    50 degrees: a surface steeper than this met while gliding is a wall
//   "ground_mask"  the layers he can land on (default: every layer but 2)
// Controls: steer (-1 left .. 1 right) and brake (0 .. 1), each frame; set_steer, set_brake.
// State: landed, landing_point (his feet at the landing), landed_on (what he came down on).
// Moved into the air again (a new starting point), he flies again. What the landing means (a
// landing zone's trigger volume, a task's end) is the scene's.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vec3.h"
#include "engine/physics/layer_mask.h"
#include "engine/reflect/type_builder.h"

namespace nr {

class Rigidbody;

class ParachuteBody : public Component {
  NR_COMPONENT(ParachuteBody, Component)
 public:
  // ---- input, set by the controls
  float steer = 0;
  float brake = 0;
  void set_steer(float s) { steer = s; }
  void set_brake(float b) { brake = b; }

  // ---- state after each physics step
  bool landed = false;
  Vec3 landing_point{};
  Ref<GameObject> landed_on;

  static void reflect(TypeBuilder<ParachuteBody>& t);
  void awake() override;
  void on_enable() override;
  void fixed_update() override;

  float sink_rate() const { return sink_rate_; }
  float glide_speed() const { return glide_speed_; }

 private:
  // The lowest point of his contact sphere: origin - half_height + radius.
  Vec3 sphere_center() const;
  bool supported() const;
  void land(Vec3 sphere_at, GameObject* surface);

  NR_FIELD_AS("sink_rate", float, sink_rate_, "metres a second he sinks") = 3;
  NR_FIELD_AS("glide_speed", float, glide_speed_, "metres a second forward with the brake off") = 6;
  NR_FIELD_AS("brake_speed", float, brake_speed_, "metres a second forward with the brake fully pulled") = 2;
  NR_FIELD_AS("turn_rate", float, turn_rate_, "degrees a second at full steer") = 60;
  NR_FIELD_AS("half_height", float, half_height_, "metres from his middle to his feet") = 0.9f;
  NR_FIELD_AS("radius", float, radius_, "his width for contacts, in metres") = 0.35f;
  NR_FIELD_AS("max_slope", float, max_slope_, "degrees: anything steeper met while gliding is a wall") = 50;
  NR_FIELD_AS("ground_mask", LayerMask, ground_mask_, "the layers he lands on") = LayerMask::default_raycast();
};

}  // namespace nr
