// SoundManager: a scene's general sound hub, reachable through its static instance. It keeps
// two registries of audio sources (effects and music, each entry with its own maximum volume),
// applies the player's stored sound and music volumes to them, drives the two volume sliders
// and their on/off switches, mutes groups of sources for the level-end jingles, and offers named
// effect operations (engines, machines, jingles) for scene wiring. Components made at run time
// register their sources with register_source() so the player's sound volume reaches them too.
// A newer manager replaces an older one; each goes with its scene.
//
// Scene fields: _AudioSources (effects: source and maxVolume; sources on the layer named "Audio"
// are switched on above a sound volume of 0.2 and off at or below it, not scaled),
// _MusicAudioSources (music; every entry must name a source), SoundsSlider and MusicSlider
// (objects carrying a Slider), the jingle and effect clips (AchievementSound, LevelCompleteClips
// with at least one clip, LevelFailClip, TimesUpClip, BottleBreakClip, playerDieClip,
// PressureBrakeClip, GunTransitionClip, HydraullicPressureClip, ...) and the sources the named
// effects play on (SoundAudioSource for the jingles and one-shots, CowboyWalkAudioSource for
// footsteps and the player's death, the engine and machine loops).
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/clip_ref.h"
#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"
#include "game/audio/sound_config.h"

namespace nr {
class Preferences;
class Slider;
}  // namespace nr

namespace nr::game {

class SoundManager : public Component {
  NR_COMPONENT(SoundManager, Component)
 public:
  static Ref<SoundManager> instance;
  std::vector<SoundConfig> _AudioSources;
  std::vector<SoundConfig> _MusicAudioSources;
  Ref<GameObject> SoundsSlider;
  Ref<GameObject> MusicSlider;
  ClipRef AchievementSound;
  std::vector<ClipRef> LevelCompleteClips;
  ClipRef LevelFailClip;
  ClipRef TimesUpClip;
  ClipRef BottleBreakClip;
  ClipRef playerDieClip;
  ClipRef enemyDieClip;
  ClipRef PressureBrakeClip;
  ClipRef GunTransitionClip;
  ClipRef CarCrusherOn;
  Ref<AudioSource> CraneOperatingAudioSource;
  ClipRef CraneMove;
  Ref<AudioSource> HydraulicPressAudioSource;
  Ref<AudioSource> HydraulicPressureAudioSource;
  ClipRef HydraullicPressureClip;
  Ref<AudioSource> CarEngineAudioSource;
  Ref<AudioSource> TruckEngineAudioSource;
  Ref<AudioSource> CarCrushingAudioSource;
  Ref<AudioSource> SoundAudioSource;
  Ref<AudioSource> IndicatorAudioSource;
  Ref<AudioSource> TreeCuttingAudioSource;
  Ref<AudioSource> DrillerAudioSource;
  Ref<AudioSource> PressureBrakeAudioSource;
  Ref<AudioSource> TankEngineAudioSource;
  Ref<AudioSource> CowboyWalkAudioSource;
  Ref<AudioSource> AttackJeepAudioSource;
  bool isPressureBrake = false;  // set by the vehicle roster for the current vehicle

  static void reflect(TypeBuilder<SoundManager>& t);
  void awake() override;
  void start() override;
  void check_data(std::vector<std::string>& problems) const override;

  // Registry and volumes
  void MakeSingleton(bool shouldUsePreviousObject, bool shouldDestroyOnLoad);
  void setAudio();
  void OnSoundValueChanged();
  void OnMusicValueChanged();
  void TurnOnSounds();
  void TurnOffSounds();
  void TurnOnMusic();
  void TurnOffMusic();
  void MuteSounds(bool shouldMute);
  void MuteMusicSounds(bool shouldMute);
  void MuteSound(AudioSource* _source, bool shouldMute);
  void MuteMusic(AudioSource* _source, bool shouldMute);
  void playOneShot(AudioSource* _audioSource, const ClipRef& _clip);
  void PlaySound(AudioSource* _source, bool shouldPlay);
  // Adds a source made at run time to the effects registry, its current volume as its maximum,
  // and applies the player's sound volume to it.
  void register_source(AudioSource& source);

  // Named effects, for scene wiring
  void PlayIndicatorSound(bool shouldPlay);
  void PlayTreeCuttingSound(bool shouldPlay);
  void PlayDrillingSound(bool shouldPlay);
  void PlayPressureSound(bool shouldPlay);
  void PlayCraneOperateSound(bool shouldPlay);
  void PlayCarEngineSound(bool shouldPlay);
  void PlayTruckEngineSound(bool shouldPlay);
  void CarCrusherSound(bool shouldPlay);
  void AttackJeepSound(bool shouldPlay);
  void PlayTankEngineSound(bool shouldPlay, float pitch);
  void PlayCowboyWalkSound(bool shouldPlay, float pitch);
  void PlayHydraulicPressOperateSound(bool shouldPlay, float ratio);
  void StopCompressionHydraulicPress();
  void SetHandBrakeSound();
  void SetAchievementSound();
  void SetGunTransitionSound();
  void PlayBottleBreakSound();
  void PlayPlayerDieSound();
  void SetLevelCompleteSound();
  void SetLevelFailSound();
  void SetTimesUpSound();

 private:
  void setMusic();
  void SetObjectActive(GameObject* m_object, bool shouldSetActive);
  void windDown(AudioSource& source, bool shouldPlay, float pitch);
  void jingle(const ClipRef* clip);
  Preferences& prefs() const;
  static Slider& slider_of(const Ref<GameObject>& object, const char* field);
};

}  // namespace nr::game
