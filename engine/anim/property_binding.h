// PropertyBinding: the link from a track or a motion to the value it moves on one object: a
// transform's local position, rotation or scale, or a colour or number of the first component
// on that object that offers it (see Animatable). Bound once; a target destroyed since reads as
// unbound and is skipped.
#pragma once

#include <string>
#include <string_view>

#include "engine/anim/anim_value.h"
#include "engine/anim/animatable.h"
#include "engine/anim/animated_property.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/quat.h"

namespace nr {

class PropertyBinding {
 public:
  // Binds to `target`; false, with the reason in `problem`, when nothing there has the property.
  bool bind(GameObject& target, AnimatedProperty property, std::string_view name, std::string* problem);
  void reset();

  bool bound() const;
  AnimatedProperty property() const { return property_; }
  GameObject* target() const { return object_.get(); }

  // False when unbound (never bound, or the target is gone).
  bool read(AnimValue& out) const;
  bool write(const AnimValue& value);
  // A local rotation as a quaternion (clips blend rotations this way); false for other properties.
  bool read_rotation(Quat& out) const;
  bool write_rotation(const Quat& q);

 private:
  Animatable* animatable() const;

  Ref<GameObject> object_;
  Ref<Component> component_;  // the Animatable one, for colours and values
  Animatable* animatable_ = nullptr;
  AnimatedProperty property_ = AnimatedProperty::local_position;
  std::string name_;
};

}  // namespace nr
