// PlayerChange: the body switch, the enemy cameras and the death scenes.
//
// Sections: set-up · the switch · enemy cameras · death scenes.
#include "game/player/player_change.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/physics/rigidbody.h"
#include "game/audio/sound_controller.h"
#include "game/core/controller.h"
#include "game/core/game.h"
#include "game/core/general_controller.h"
#include "game/core/general_model.h"
#include "game/core/model.h"
#include "kits/fps/ai.h"
#include "kits/fps/fps_player.h"
#include "kits/fps/player_weapons.h"

namespace nr::game {

NR_REGISTER_COMPONENT(PlayerChange)

namespace {

// The first component of type T on the soldier or below him, hidden ones included (he is
// hidden whenever the player drives).
template <class T>
T& soldier_part(const GameObject& soldier, const char* what) {
  T* part = soldier.get_component_in_children<T>(true);
  if (!part) throw_scene_error(soldier.path() + " has no " + what + " (" + T::static_type_name() + ")");
  return *part;
}

void set_active_if(const Ref<GameObject>& o, bool active) {
  if (GameObject* g = o.get()) g->set_active(active);
}

}  // namespace

// ---- set-up

void PlayerChange::reflect(TypeBuilder<PlayerChange>& t) {
  using P = PlayerChange;
  t.op("ChangePlayer", &P::ChangePlayer);
  t.op("ActivateEnemies", &P::ActivateEnemies);
  t.op("ChangeCamera", &P::ChangeCamera);
  t.op("ActivateEnemyCamera", &P::ActivateEnemyCamera);
  t.op("DeathAnimationJason", &P::DeathAnimationJason);
  t.op("DeathAnimationDog", &P::DeathAnimationDog);
  t.op("DeathAnimationClown", &P::DeathAnimationClown);
  t.op("ChangeRigidbodyState", &P::ChangeRigidbodyState);
  t.op("ChangePlayerAgain", &P::ChangePlayerAgain);
}

GeneralModel& PlayerChange::general() const { return *game().model->general; }

GameObject& PlayerChange::Vehicle() const {
  const GeneralModel& g = general();
  if (g.player.empty()) return *at(Players, 0);
  return *at(g.player, g.selected_player);
}

void PlayerChange::on_enable() {
  soldier().set_active(true);
  invoke("ChangePlayerAgain", 2.0f);
}

void PlayerChange::ChangePlayerAgain() {
  // A switch to foot in the first seconds has made the soldier the player's body: he stays.
  if (SelectedPlayer == kOnFoot) return;
  ThirdPersonCam->set_active(true);
  soldier().set_active(false);
}

// ---- the switch

void PlayerChange::ChangePlayer() {
  GameObject& vehicle = Vehicle();
  if (vehicle.active_self())
    GetOut(vehicle);
  else
    GetIn(vehicle);
}

void PlayerChange::GetOut(GameObject& vehicle) {
  GameObject& man = soldier();
  auto& character = soldier_part<FPSPlayer>(man, "first-person character");
  Transform& body = character.object().transform();
  SetEnemiesTarget(character.object());
  Rigidbody& rb = soldier_part<Rigidbody>(man, "rigid body");
  rb.set_is_kinematic(true);

  const Vec3 at_car = vehicle.transform().position();
  const Quat car_rotation = vehicle.transform().rotation();
  body.set_position_and_rotation(at_car, car_rotation);
  soldier_part<PlayerWeapons>(man, "weapon inventory").object().transform().set_rotation(car_rotation);

  vehicle.set_active(false);
  man.set_active(true);
  // Again once he is live, a little above the car's spot so that he lands on his feet.
  body.set_position_and_rotation(at_car + Vec3{0, 1.0f, 0}, car_rotation);

  at(UI, kDriving)->set_active(false);
  at(UI, kOnFoot)->set_active(true);
  ThirdPersonCam->set_active(false);
  // GeneralModel.selected_player stays the car in use: only the switch records the body.
  SelectedPlayer = kOnFoot;
  invoke("ChangeRigidbodyState", 1.0f);
}

void PlayerChange::GetIn(GameObject& vehicle) {
  GameObject& man = soldier();
  ThirdPersonCam->set_active(true);
  SetEnemiesTarget(vehicle);
  man.set_active(false);
  vehicle.set_active(true);
  at(UI, kDriving)->set_active(true);
  at(UI, kOnFoot)->set_active(false);

  const Transform& body = soldier_part<FPSPlayer>(man, "first-person character").object().transform();
  const Vec3 at_man = body.position();
  Transform& car = vehicle.transform();
  car.set_position_and_rotation({at_man.x, car.position().y, at_man.z}, body.rotation());
  SelectedPlayer = kDriving;
}

void PlayerChange::ChangeRigidbodyState() { soldier_part<Rigidbody>(soldier(), "rigid body").set_is_kinematic(false); }

void PlayerChange::SetEnemiesTarget(GameObject& target) {
  // Every enemy, shown or not, so that one let loose later already chases the current body.
  for (size_t i = 0; i < Enemies.size(); ++i) {
    world().guarded(this, "SetEnemiesTarget", [&] {
      GameObject& enemy = *Enemies[i];
      AI* ai = enemy.get_component_in_children<AI>(true);
      if (!ai) throw_scene_error("Enemies[" + std::to_string(i) + "] " + enemy.path() + " has no AI");
      ai->set_chase_target(&target);
    });
  }
}

void PlayerChange::ActivateEnemies() {
  for (const auto& enemy : Enemies) set_active_if(enemy, true);
}

// ---- enemy cameras

void PlayerChange::ChangeCamera() {
  const bool e0 = at(Enemies, 0)->active_self();
  const bool e1 = at(Enemies, 1)->active_self();
  const bool e2 = at(Enemies, 2)->active_self();
  int& c = general().currentCamera;
  if (e0 && e1 && e2)
    c = c == 0 ? 1 : c == 1 ? 2 : 0;
  else if (e0 && e1)
    c = c == 0 ? 1 : 0;
  else if (e0 && e2)
    c = c == 0 ? 2 : 0;
  else if (e1 && e2)
    c = c == 1 ? 2 : 1;
  else if (e0)
    c = 0;
  else if (e1)
    c = 1;
  else if (e2)
    c = 2;
  ActivateEnemyCamera();
}

void PlayerChange::ActivateEnemyCamera() {
  const bool shown[3] = {at(Enemies, 0)->active_self(), at(Enemies, 1)->active_self(), at(Enemies, 2)->active_self()};
  const int count = int(shown[0]) + int(shown[1]) + int(shown[2]);
  if (count == 0) return;
  if (count >= 2) {
    const int current = general().currentCamera;
    for (size_t i = 0; i < EnemyCameras.size(); ++i) EnemyCameras[i]->set_active(int(i) == current);
    CameraScitchBtn->set_active(true);
    return;
  }
  const int only = shown[0] ? 0 : shown[1] ? 1 : 2;
  for (int i = 0; i < 3; ++i) at(EnemyCameras, i)->set_active(i == only);
  CameraScitchBtn->set_active(false);
}

// ---- death scenes

void PlayerChange::DeathAnimationJason(GameObject* target) { DeathAnimation(0, SoundController::kCaughtByJasonOrClown, target); }
void PlayerChange::DeathAnimationDog(GameObject* target) { DeathAnimation(1, SoundController::kCaughtByDog, target); }
void PlayerChange::DeathAnimationClown(GameObject* target) { DeathAnimation(2, SoundController::kCaughtByJasonOrClown, target); }

void PlayerChange::DeathAnimation(int entry, int sound_kind, GameObject* target) {
  const GeneralModel& g = general();
  // The level is taken once: a catch after the win or the loss plays nothing.
  if (g.isLevelComplete || g.isGameOver) return;
  static constexpr const char* kCaught[] = {"Jason caught you.", "The dog caught you.", "The clown caught you."};
  game().controller->general->RecordLossReason(kCaught[std::clamp(entry, 0, 2)]);
  // A broken death scene or sound must not keep the catch from losing the level.
  world().guarded(this, "DeathAnimations", [&] {
    GameObject& scene = *at(DeathAnimations, entry);
    if (target)
      scene.transform().set_position(target->transform().position());
    else
      log::warn("{}: a death scene without the catching enemy's placement plays where it stands", object().path());
    scene.set_active(true);
  });
  world().guarded(this, "LevelFail", [&] { game().controller->sound->LevelFail(sound_kind); });
  GameOver();
}

void PlayerChange::GameOver() {
  GeneralController& flow = *game().controller->general;
  flow.activatingPanels(GeneralController::kCutScenePanel);
  world().guarded(this, "GameOver", [&] {
    Vehicle().set_active(false);
    soldier().set_active(false);
    ThirdPersonCam->set_active(true);
  });
  flow.GameOver();
}

}  // namespace nr::game
