// VehicleProperties: one entry of the body roster; LevelCharacters names a body of a level.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/reflect/record.h"
#include "engine/reflect/ref_codec.h"
#include "game/player/player_name.h"

namespace nr::game {

struct VehicleProperties {
  PlayerName m_playerName = PlayerName::none;
  Ref<GameObject> VehicleObject;
  std::vector<Ref<GameObject>> relatedUIs;
  bool isPressureBrake = false;

  static void reflect(RecordBuilder<VehicleProperties>& r) {
    r.field("m_playerName", &VehicleProperties::m_playerName);
    r.field("VehicleObject", &VehicleProperties::VehicleObject);
    r.field("relatedUIs", &VehicleProperties::relatedUIs);
    r.field("isPressureBrake", &VehicleProperties::isPressureBrake);
  }
};

struct LevelCharacters {
  PlayerName m_playerName = PlayerName::none;
  static void reflect(RecordBuilder<LevelCharacters>& r) { r.field("m_playerName", &LevelCharacters::m_playerName); }
};

}  // namespace nr::game
