// Binding: one source of a named control ("Steer", "Fire"): a key, a gamepad axis or button, or
// the pointer. A control reads the strongest of its sources (see Input for the rule).
#pragma once

#include <string>
#include <string_view>

namespace nr {

struct Binding {
  enum class Source { key, pad_axis, pad_button, pointer };

  Source source = Source::key;
  std::string name;        // key, axis or button name (unused for the pointer)
  float scale = 1.0f;      // digital sources: the value while held; an axis: its multiplier
  float dead_zone = 0.0f;  // an axis: magnitudes below it read 0, the rest is rescaled to [0, 1]

  static Binding key(std::string_view name, float value = 1.0f) {
    return {Source::key, std::string(name), value, 0.0f};
  }
  static Binding pad_button(std::string_view name, float value = 1.0f) {
    return {Source::pad_button, std::string(name), value, 0.0f};
  }
  static Binding pad_axis(std::string_view name, float scale = 1.0f, float dead_zone = 0.15f) {
    return {Source::pad_axis, std::string(name), scale, dead_zone};
  }
  static Binding pointer(float value = 1.0f) { return {Source::pointer, {}, value, 0.0f}; }

  bool operator==(const Binding&) const = default;
};

}  // namespace nr
