// SpawnAmmoPickups: the pick-up matching the starting weapon, at the spawn points in turn.
#include "game/combat/spawn_ammo_pickups.h"

#include "engine/core/game_object.h"
#include "engine/core/scene_error.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "game/combat/levels_ui_manager.h"
#include "game/core/game_controller.h"

namespace nr::game {

// Drops one copy of the ammunition template that matches the level's starting weapon, at one child
// of this object per call. The weapon number comes from the LevelsUIManager instance and indexes
// ammoPrefabs of the game controller, so a spawn has to come after the starting weapon is chosen.
// A weapon not chosen yet is only logged and changes nothing; a table, template or set of children
// that cannot serve the request raises a scene error.
NR_REGISTER_COMPONENT(SpawnAmmoPickups)

void SpawnAmmoPickups::reflect(TypeBuilder<SpawnAmmoPickups>& t) { t.op("SpawnPickup", &SpawnAmmoPickups::SpawnPickup); }

void SpawnAmmoPickups::check_data(std::vector<std::string>& problems) const {
  if (object().child_count() == 0) problems.push_back("has no spawn points (its children are the spawn points)");
}

void SpawnAmmoPickups::awake() { gameControllerInstance = GameController::instance; }

void SpawnAmmoPickups::SpawnPickup() {
  LevelsUIManager* ui = LevelsUIManager::instance.get();
  const int weapon = ui ? ui->start_weapon_number() : -1;
  if (weapon < 0) {
    log::warn("{} (SpawnAmmoPickups): no starting weapon chosen yet; no pick-up spawned", object().path());
    return;
  }
  if (!gameControllerInstance) gameControllerInstance = GameController::instance;
  const std::vector<TemplateRef>& templates = gameControllerInstance->ammoPrefabs;
  if (size_t(weapon) >= templates.size())
    throw_scene_error("GameController.ammoPrefabs has no pick-up for weapon " + std::to_string(weapon) + " (" +
                      std::to_string(templates.size()) + " templates)");
  const GameObject* pickup = templates[size_t(weapon)].get(world());
  if (!pickup) throw_scene_error("GameController.ammoPrefabs[" + std::to_string(weapon) + "]: no such template");
  if (pickup == &object()) return;
  const int points = int(object().child_count());
  if (points == 0) throw_scene_error("no spawn points (children) to drop a pick-up at");
  // The index moves on before it is used: with three children a new component visits 1, 2, 0, 1.
  // The second modulo lifts a negative stored index back into range.
  spawnIndex = ((spawnIndex + 1) % points + points) % points;
  const Transform& spot = object().child(size_t(spawnIndex))->transform();
  // Placed before it first wakes, so its own first steps see where it lies.
  GameObject& copy = world().instantiate(*pickup, {.active = false});
  copy.transform().set_position_and_rotation(spot.position(), spot.rotation());
  copy.set_active(true);
}

}  // namespace nr::game
