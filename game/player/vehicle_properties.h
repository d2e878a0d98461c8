// VehicleProperties: one entry of the body roster; LevelCharacters names a body of a level.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/reflect/record.h"
#include "engine/reflect/ref_codec.h"
#include "game/player/player_name.h"

namespace nr::game {

struct VehicleProperties {
  NR_RECORD(VehicleProperties)
  NR_FIELD(PlayerName, m_playerName,
           "which body: \"Jeep1\", \"Jeep2\", \"ParachuteSoldier\" or \"FPS\"") = PlayerName::none;
  NR_FIELD(Ref<GameObject>, VehicleObject, "the body's object");
  NR_FIELD(std::vector<Ref<GameObject>>, relatedUIs, "its controls, shown with it");
  NR_FIELD(bool, isPressureBrake, "it has a pressure brake") = false;
};

struct LevelCharacters {
  NR_RECORD(LevelCharacters)
  NR_FIELD(PlayerName, m_playerName,
           "which body: \"Jeep1\", \"Jeep2\", \"ParachuteSoldier\" or \"FPS\"") = PlayerName::none;
};

}  // namespace nr::game
