// PlayerName: the key of the body roster of the task-based levels.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/reflect/field_codec.h"

namespace nr::game {

enum class PlayerName : int32_t { none = 0, Jeep1 = 1, Jeep2 = 2, ParachuteSoldier = 3, FPS = 4 };

}  // namespace nr::game

template <>
struct nr::EnumNames<nr::game::PlayerName> {
  static const std::vector<std::pair<const char*, nr::game::PlayerName>>* names() {
    using P = nr::game::PlayerName;
    static const std::vector<std::pair<const char*, P>> n{
        {"none", P::none}, {"Jeep1", P::Jeep1}, {"Jeep2", P::Jeep2}, {"ParachuteSoldier", P::ParachuteSoldier}, {"FPS", P::FPS}};
    return &n;
  }
};

namespace nr::game {

// The name as scene data writes it ("Jeep1"), or "?" for a number outside the enum.
inline const char* player_name_text(PlayerName p) {
  for (const auto& [text, value] : *EnumNames<PlayerName>::names())
    if (value == p) return text;
  return "?";
}

}  // namespace nr::game
