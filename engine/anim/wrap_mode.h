// WrapMode: what a clip does when its time runs past either end.
#pragma once

#include <utility>
#include <vector>

#include "engine/reflect/field_codec.h"

namespace nr {

enum class WrapMode {
  use_default,    // the Animation component's wrap_mode ("default" in data)
  once,           // stops at the end and rewinds to the start
  loop,           // starts over; time keeps counting
  ping_pong,      // runs back and forth; time keeps counting
  clamp_forever,  // holds the last pose and keeps playing; time keeps counting past the end
};

template <>
struct EnumNames<WrapMode> {
  static const std::vector<std::pair<const char*, WrapMode>>* names() {
    static const std::vector<std::pair<const char*, WrapMode>> n{{"default", WrapMode::use_default},
                                                                 {"once", WrapMode::once},
                                                                 {"loop", WrapMode::loop},
                                                                 {"ping_pong", WrapMode::ping_pong},
                                                                 {"clamp_forever", WrapMode::clamp_forever}};
    return &n;
  }
};

constexpr bool is_valid(WrapMode m) { return int(m) >= 0 && int(m) <= int(WrapMode::clamp_forever); }

}  // namespace nr
