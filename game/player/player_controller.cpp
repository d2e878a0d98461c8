// PlayerController: roster look-ups, the current body, its placement, its controls.
#include "game/player/player_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/scene_error.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "game/audio/sound_manager.h"

namespace nr::game {

NR_REGISTER_COMPONENT(PlayerController)

void PlayerController::reflect(TypeBuilder<PlayerController>& t) {
  using P = PlayerController;
  t.op("SetPlayer", &P::set_player_number);
  t.op("SetVehicle", &P::set_vehicle_number);
  t.op("SetPlayerStartingPoint", &P::SetPlayerStartingPoint);
  t.op("LockVehicles", &P::LockVehicles);
  t.op("LockUIs", &P::LockUIs);
}

void PlayerController::check_data(std::vector<std::string>& problems) const {
  for (size_t i = 0; i < Vehicles.size(); ++i)
    if (!Vehicles[i].VehicleObject.was_set()) problems.push_back("Vehicles[" + std::to_string(i) + "].VehicleObject: not set");
}

const VehicleProperties* PlayerController::current() const {
  // The sign is tested before the cast to size_t. With three entries, 0 to 2 give an entry, while
  // -1 and 3 give null.
  if (currentVehicleNo < 0 || size_t(currentVehicleNo) >= Vehicles.size()) return nullptr;
  return &Vehicles[size_t(currentVehicleNo)];
}

bool PlayerController::has_body(const char* operation) const {
  if (current()) return true;
  log::warn("{} (PlayerController): {}: no current body (entry {} of {} in the roster); nothing done", object().path(),
            operation, currentVehicleNo, Vehicles.size());
  return false;
}

GameObject* PlayerController::m_player() const {
  const VehicleProperties* c = current();
  return c ? c->VehicleObject.get() : nullptr;
}

void PlayerController::set_m_player(GameObject* body) {
  if (!has_body("m_player")) return;
  // Only the object is swapped; the entry keeps its name, controls and brake flag, so lookups by
  // name now lead to the new body.
  Vehicles[size_t(currentVehicleNo)].VehicleObject = body;
}

int PlayerController::getVehicleIndex(PlayerName playerName) const {
  // With two entries of the same name the one with the lower index wins, and the later one can't
  // be reached by name.
  for (size_t i = 0; i < Vehicles.size(); ++i)
    if (Vehicles[i].m_playerName == playerName) return int(i);
  return -1;
}

GameObject* PlayerController::getVehicle(PlayerName playerName, bool) const {
  const int i = getVehicleIndex(playerName);
  return i < 0 ? nullptr : Vehicles[size_t(i)].VehicleObject.get();
}

bool PlayerController::isPlayerEqualTo(PlayerName playerName, bool) const {
  const VehicleProperties* c = current();
  // With no current body this is false for every name, PlayerName::none included.
  return c && c->m_playerName == playerName;
}

// A miss stores -1 instead of keeping the previous entry. Nothing is shown or hidden here; that
// takes a call to LockVehicles.
void PlayerController::SetPlayer(PlayerName _playerName) { currentVehicleNo = getVehicleIndex(_playerName); }

void PlayerController::SetVehicle(PlayerName _playerName) {
  SetPlayer(_playerName);
  LockVehicles();
}

void PlayerController::SetPlayerStartingPoint(GameObject* newPlayerTransform) {
  // This test comes before the null check, so with no current body a null starting point is only
  // logged, while with a current body it is a scene error.
  if (!has_body("SetPlayerStartingPoint")) return;
  if (!newPlayerTransform) throw_scene_error("SetPlayerStartingPoint: no starting point given");
  newTransform = newPlayerTransform;
  const Transform& spot = newPlayerTransform->transform();
  const VehicleProperties& c = *current();
  // Position and heading are copied once; the body is not attached to the spot and won't follow it
  // later.
  c.VehicleObject->transform().set_position_and_rotation(spot.position(), spot.rotation());
}

void PlayerController::LockVehicles() {
  if (!has_body("LockVehicles")) return;
  // A body already in play stays as it is, controls and all, even if others are shown too.
  if (Vehicles[size_t(currentVehicleNo)].VehicleObject->active_in_hierarchy()) return;
  // By index: hiding or showing a body runs its own steps, which may touch the roster.
  for (size_t i = 0; i < Vehicles.size(); ++i) {
    // With entry 1 current out of three, entry 0 is hidden, then entry 1 gets its controls and is
    // shown, then entry 2 is hidden. The current number is read again on each pass, so a change
    // made by a body's own steps takes effect from the next entry on.
    if (int(i) != currentVehicleNo) {
      if (GameObject* other = Vehicles[i].VehicleObject.get()) other->set_active(false);
      continue;
    }
    // The controls are switched on before the body, so they are already active when the body's own
    // enable steps run.
    LockUIs();
    Vehicles[i].VehicleObject->set_active(true);
    if (SoundManager* sounds = SoundManager::instance.get())
      sounds->isPressureBrake = Vehicles[i].isPressureBrake;
    else
      log::warn("{} (PlayerController): no SoundManager in the scene; the pressure-brake sound is not set", object().path());
  }
}

void PlayerController::LockUIs() {
  if (!has_body("LockUIs")) return;
  // The previous body's controls are left alone: those inside its object hide with it.
  for (const Ref<GameObject>& ui : Vehicles[size_t(currentVehicleNo)].relatedUIs)
    if (GameObject* widget = ui.get()) widget->set_active(true);
}

void PlayerController::SetCharacters(const std::vector<LevelCharacters>& characters) {
  for (const LevelCharacters& c : characters) {
    const int i = getVehicleIndex(c);
    if (i < 0) {
      log::warn("{} (PlayerController): SetCharacters: no body {} in the roster; skipped", object().path(),
                player_name_text(c.m_playerName));
      continue;
    }
    // Characters are shown in addition to what is already visible: the current entry doesn't
    // change, no other body is hidden, and no controls are switched on.
    Vehicles[size_t(i)].VehicleObject->set_active(true);
  }
}

}  // namespace nr::game
