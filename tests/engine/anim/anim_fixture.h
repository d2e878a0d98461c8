// Small helpers for the animation tests: clips built in code, scene text loaded into a world,
// and a component with a colour, standing in for a renderer or a widget.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animatable.h"
#include "engine/anim/animation_clip.h"
#include "engine/core/world.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/scene_loader.h"

namespace nr::test {

// A clip of `length` seconds; with `x_to` it moves the object's local x from 0 to x_to.
inline AnimationClip clip(const std::string& name, float length, WrapMode mode = WrapMode::use_default,
                          float x_to = 0) {
  AnimationClip c;
  c.name = name;
  c.length = length;
  c.wrap_mode = mode;
  if (x_to != 0) {
    AnimationTrack t;
    t.property = AnimatedProperty::local_position;
    t.keys = {{0, AnimValue(Vec3{0, 0, 0})}, {length, AnimValue(Vec3{x_to, 0, 0})}};
    c.tracks.push_back(t);
  }
  return c;
}

// Loads scene text into the world; the test fails with the problems when it does not load.
inline void load_scene(World& world, const std::string& json) {
  auto r = SceneLoader(world).load_text(json, "test");
  std::string problems;
  for (auto& p : r.problems) problems += p.to_string() + "\n";
  ASSERT_TRUE(r.ok()) << problems;
  world.adopt(std::move(r.roots));
}

// Something with a colour, as a widget or a renderer offers it.
class Tint : public Component, public Animatable {
  NR_COMPONENT(Tint, Component)
 public:
  Color color = Color::white();
  static void reflect(TypeBuilder<Tint>& t) { t.field("color", &Tint::color); }
  bool animated_color(std::string_view property, Color& out) const override {
    if (!property.empty() && property != "color") return false;
    out = color;
    return true;
  }
  bool set_animated_color(std::string_view property, const Color& value) override {
    if (!property.empty() && property != "color") return false;
    color = value;
    return true;
  }
};

}  // namespace nr::test
