// Reading and writing the values tracks and motions move.
#include "engine/anim/property_binding.h"

namespace nr {

namespace {

// Resolves a property once, in bind(), to a transform or to one component, then moves values
// through that link. Transform properties go straight to the object, while colours and numbers go
// through the Animatable interface. Each read or write tests the references again, so a target
// destroyed since binding gives false.
bool is_transform(AnimatedProperty p) {
  return p == AnimatedProperty::local_position || p == AnimatedProperty::local_rotation ||
         p == AnimatedProperty::local_scale;
}

// Whether `a` has the property: its read succeeds.
bool offers(const Animatable& a, AnimatedProperty p, std::string_view name) {
  // Scratch for the probe; only whether the read succeeds matters. Both color and color_alpha take
  // the colour path.
  Color c;
  float f;
  if (p == AnimatedProperty::value) return a.animated_value(name, f);
  return a.animated_color(name, c);
}

}  // namespace

bool PropertyBinding::bind(GameObject& target, AnimatedProperty property, std::string_view name, std::string* problem) {
  // Drops the earlier link first, so a failed rebind cannot leave the old component in use.
  reset();
  property_ = property;
  name_ = name;
  object_ = &target;
  // No component is searched for here, so component_ stays empty for transform properties.
  if (is_transform(property)) return true;
  for (const auto& c : target.components()) {
    auto* a = dynamic_cast<Animatable*>(c.get());
    if (a && offers(*a, property, name)) {
      // Both point at the same component. The raw pointer cannot tell when that component is
      // destroyed, so animatable() hands it out only while component_ is still set.
      component_ = c.get();
      animatable_ = a;
      return true;
    }
  }
  if (problem) {
    *problem = "\"" + target.path() + "\" has nothing with ";
    *problem += property == AnimatedProperty::value ? "a value" : "a colour";
    *problem += " \"" + std::string(name.empty() ? "main colour" : name) + "\"";
  }
  // Makes bound(), read() and write() all answer false after a failed bind.
  object_.reset();
  return false;
}

void PropertyBinding::reset() {
  object_.reset();
  component_.reset();
  animatable_ = nullptr;
}

bool PropertyBinding::bound() const {
  if (!object_) return false;
  // A colour or value needs its component alive as well as the object.
  return is_transform(property_) || component_;
}

Animatable* PropertyBinding::animatable() const { return component_ ? animatable_ : nullptr; }

bool PropertyBinding::read(AnimValue& out) const {
  GameObject* o = object_.get();
  if (!o) return false;
  const Transform& t = o->transform();
  switch (property_) {
    case AnimatedProperty::local_position:
      out = AnimValue(t.local_position());
      return true;
    case AnimatedProperty::local_rotation:
      // Rotations travel as three Euler angles here; read_rotation() gives the quaternion instead.
      out = AnimValue(t.local_euler_angles());
      return true;
    case AnimatedProperty::local_scale:
      out = AnimValue(t.local_scale());
      return true;
    default:
      break;
  }
  Animatable* a = animatable();
  if (!a) return false;
  if (property_ == AnimatedProperty::value) {
    float f = 0;
    if (!a->animated_value(name_, f)) return false;
    out = AnimValue(f);
    return true;
  }
  Color c;
  if (!a->animated_color(name_, c)) return false;
  // color_alpha yields one number, the colour's alpha, where color yields the whole colour.
  out = property_ == AnimatedProperty::color ? AnimValue(c) : AnimValue(c.a);
  return true;
}

bool PropertyBinding::write(const AnimValue& v) {
  GameObject* o = object_.get();
  if (!o) return false;
  Transform& t = o->transform();
  switch (property_) {
    case AnimatedProperty::local_position:
      t.set_local_position(v.vec3());
      return true;
    case AnimatedProperty::local_rotation:
      t.set_local_euler_angles(v.vec3());
      return true;
    case AnimatedProperty::local_scale:
      t.set_local_scale(v.vec3());
      return true;
    default:
      break;
  }
  Animatable* a = animatable();
  if (!a) return false;
  if (property_ == AnimatedProperty::value) return a->set_animated_value(name_, v.scalar());
  if (property_ == AnimatedProperty::color) return a->set_animated_color(name_, v.color());
  // Alpha has no setter of its own, so the current colour is read and written back with only a
  // changed: (1, 0.5, 0, 1) with v at 0.25 becomes (1, 0.5, 0, 0.25).
  Color c;
  if (!a->animated_color(name_, c)) return false;
  c.a = v.scalar();
  return a->set_animated_color(name_, c);
}

bool PropertyBinding::read_rotation(Quat& out) const {
  GameObject* o = object_.get();
  if (!o || property_ != AnimatedProperty::local_rotation) return false;
  out = o->transform().local_rotation();
  return true;
}

bool PropertyBinding::write_rotation(const Quat& q) {
  GameObject* o = object_.get();
  if (!o || property_ != AnimatedProperty::local_rotation) return false;
  o->transform().set_local_rotation(q);
  return true;
}

}  // namespace nr
