// VehicleProperties: one entry of the body roster of a task-based scene.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/reflect/record.h"
#include "engine/reflect/ref_codec.h"
#include "game/player/player_name.h"

namespace nr {
class GameObject;
}

namespace nr::game {

struct VehicleProperties {
  NR_RECORD(VehicleProperties)
  NR_FIELD(PlayerName, m_playerName, "the key of this body in the roster") = PlayerName::none;
  NR_FIELD(Ref<GameObject>, VehicleObject, "the body: a jeep, the parachutist or the soldier on foot");
  // LockUIs only switches these on; the roster never switches them off by itself when another body
  // takes over.
  NR_FIELD(std::vector<Ref<GameObject>>, relatedUIs, "this body's controls, shown when it becomes current");
  // Copied to the SoundManager when LockVehicles shows the body, so a later change here has no
  // effect until then.
  NR_FIELD(bool, isPressureBrake, "this body plays the pressure-brake sound") = false;
};

}  // namespace nr::game
