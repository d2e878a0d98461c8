// PlayerController: the body roster of a task-based scene, keyed by PlayerName. It makes one
// body the current one, places it at a task's starting point, shows its controls and hides the
// other bodies.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"
#include "game/player/level_characters.h"
#include "game/player/vehicle_properties.h"

namespace nr::game {

// In a scene: one, held by the GameController as m_playerController. Every body a task's
// PlayerConfig names needs an entry in Vehicles (the checker reports a name the roster lacks).
// A lookup that finds nothing leaves currentVehicleNo at -1: then there is no current body, and
// the operations that act on it log one line and do nothing.
class PlayerController : public Component {
  NR_COMPONENT(PlayerController, Component)
 public:
  NR_FIELD(std::vector<VehicleProperties>, Vehicles, "the roster, searched from the first entry");
  NR_FIELD(std::vector<VehicleProperties>, VehiclePrefabs, "a second list of bodies (not read by the game)");
  NR_FIELD(int, currentVehicleNo, "state: the entry of the current body; -1 after a lookup that found nothing") = 0;
  NR_FIELD(float, startingPoint, "a setting (not read by the game)") = 5000.0f;
  NR_FIELD(int, bumpsCrossed, "not used") = 0;
  NR_FIELD(Ref<GameObject>, newTransform, "state: the last starting point handed over");

  static void reflect(TypeBuilder<PlayerController>& t);
  void check_data(std::vector<std::string>& problems) const override;

  // The current body's object; none when there is no current body. Writing replaces the current
  // entry's body (with no current body it is logged and nothing changes).
  GameObject* m_player() const;
  void set_m_player(GameObject* body);

  int getVehicleIndex(PlayerName playerName) const;
  int getVehicleIndex(const LevelCharacters& player) const { return getVehicleIndex(player.m_playerName); }
  GameObject* getVehicle(PlayerName playerName, bool shouldMove = false) const;
  GameObject* getVehicle(const LevelCharacters& player) const { return getVehicle(player.m_playerName); }
  bool isPlayerEqualTo(PlayerName playerName, bool canMove = false) const;

  void SetPlayer(PlayerName _playerName);
  void SetVehicle(PlayerName _playerName);
  void SetPlayerStartingPoint(GameObject* newPlayerTransform);
  void LockVehicles();
  void LockUIs();
  void SetCharacters(const std::vector<LevelCharacters>& characters);

  // The current entry; null for no current body (-1, an empty roster, a number past its end).
  const VehicleProperties* current() const;

 private:
  // Scene wiring passes a body's number.
  void set_player_number(int name) { SetPlayer(PlayerName(name)); }
  void set_vehicle_number(int name) { SetVehicle(PlayerName(name)); }
  bool has_body(const char* operation) const;
};

}  // namespace nr::game
