// LevelCharacters: names a body of the roster that a level shows besides the player's.
#pragma once

#include "engine/reflect/record.h"
#include "game/player/player_name.h"

namespace nr::game {

struct LevelCharacters {
  NR_RECORD(LevelCharacters)
  NR_FIELD(PlayerName, m_playerName, "the body to show") = PlayerName::none;
};

}  // namespace nr::game
