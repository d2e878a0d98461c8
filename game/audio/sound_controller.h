// SoundController: the soundtrack of a scene-hub level — its sound states, the button clicks,
// the two ambience channels and the player's music and sound volumes.
#pragma once

#include "game/core/game_elements.h"

namespace nr {
class Preferences;
}

namespace nr::game {

class SoundModel;

// In a scene: one per level, controller.sound of the hub. It has no fields of its own: it drives
// the six sources and ten clips of SoundModel and the two sliders of UIModel. Music group:
// CameraSource (gameplay), PanelsSource (objective and pause panels). Sound group: LevelsSource
// (win and loss jingles), ButtonSource (clicks), OtherSource1 and OtherSource2 (ambience; 2 is
// the danger areas' warning). Until the player first moves a slider both volumes are 0.5.
// Wire the sliders' value-changed events to onMusicVolumeChange / onSoundVolumeChange, buttons
// to ButtonClick.
class SoundController : public GameElements {
  NR_COMPONENT(SoundController, GameElements)
 public:
  // The loss kinds the callers pass to LevelFail.
  static constexpr int kCaughtByJasonOrClown = 0;
  static constexpr int kCaughtByDog = 1;
  static constexpr int kTimeUp = 2;

  static void reflect(TypeBuilder<SoundController>& t);
  void start() override;

  // Volumes
  void SetVolumeOfSounds();
  void SetVolumeOfMusic();
  void onSoundVolumeChange();
  void onMusicVolumeChange();

  // Sound states
  void ObjectiveMenu();
  void GamePlay();
  void PauseMenu();
  void LevelComplete();
  void LevelFail(int index);

  // Clicks and ambience
  void ButtonClick();
  void OtherSource1();
  void OtherSource2();
  void OtherSource2Stop();
  void StopConstructionSound();

  // Kept for scene wiring; they do nothing.
  void PlayCarsSounds() {}
  void StopCarsSounds() {}
  void ChangeSoundSetting(float _value) { (void)_value; }

 private:
  SoundModel& sounds() const;
  Preferences& prefs() const;
  // The stored volume when the player has moved that slider (flag key = 1), else 0.5.
  float chosen_volume(const char* flag_key, const char* volume_key) const;
  // A panel or a result is showing: the ambience keeps its place but falls silent.
  void mute_ambience(bool mute);
};

}  // namespace nr::game
