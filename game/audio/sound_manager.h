// SoundManager: a scene's general sound hub, reachable through its static instance. It keeps
// two registries of audio sources (effects and music, each entry with its own maximum volume),
// applies the player's stored sound and music volumes to them, drives the two volume sliders
// and their on/off switches, mutes groups of sources for the level-end jingles, and offers named
// effect operations (engines, machines, jingles) for scene wiring. Components made at run time
// register their sources with register_source() so the player's sound volume reaches them too.
// A newer manager replaces an older one; each goes with its scene.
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
  NR_FIELD(std::vector<SoundConfig>, _AudioSources,
           "effects: source and maxVolume; sources on the \"Audio\" layer switch on above a sound volume of 0.2, not "
           "scaled");
  NR_FIELD(std::vector<SoundConfig>, _MusicAudioSources, "music: source and maxVolume; every entry must name a source");
  NR_FIELD(Ref<GameObject>, SoundsSlider, "the object carrying the sound volume slider");
  NR_FIELD(Ref<GameObject>, MusicSlider, "the object carrying the music volume slider");
  NR_FIELD(ClipRef, AchievementSound, "jingle: a medal earned");
  NR_FIELD_N(std::vector<ClipRef>, LevelCompleteClips, 1, "jingles of a won level, one picked (at least one)");
  NR_FIELD(ClipRef, LevelFailClip, "jingle: a lost level");
  NR_FIELD(ClipRef, TimesUpClip, "jingle: the time is up");
  NR_FIELD(ClipRef, BottleBreakClip, "effect: a bottle breaks");
  NR_FIELD(ClipRef, playerDieClip, "effect: the player's death");
  NR_FIELD(ClipRef, enemyDieClip, "effect: an enemy's death");
  NR_FIELD(ClipRef, PressureBrakeClip, "effect: a truck's pressure brake");
  NR_FIELD(ClipRef, GunTransitionClip, "effect: a change of weapon");
  NR_FIELD(ClipRef, CarCrusherOn, "effect: the car crusher starts");
  NR_FIELD(Ref<AudioSource>, CraneOperatingAudioSource, "loop: the crane");
  NR_FIELD(ClipRef, CraneMove, "effect: the crane moves");
  NR_FIELD(Ref<AudioSource>, HydraulicPressAudioSource, "loop: the hydraulic press");
  NR_FIELD(Ref<AudioSource>, HydraulicPressureAudioSource, "plays the hydraulic pressure effect");
  NR_FIELD(ClipRef, HydraullicPressureClip, "effect: hydraulic pressure");
  NR_FIELD(Ref<AudioSource>, CarEngineAudioSource, "loop: the car's engine");
  NR_FIELD(Ref<AudioSource>, TruckEngineAudioSource, "loop: the truck's engine");
  NR_FIELD(Ref<AudioSource>, CarCrushingAudioSource, "loop: a car being crushed");
  NR_FIELD(Ref<AudioSource>, SoundAudioSource, "plays the jingles and one-shots");
  NR_FIELD(Ref<AudioSource>, IndicatorAudioSource, "loop: the indicator");
  NR_FIELD(Ref<AudioSource>, TreeCuttingAudioSource, "loop: tree cutting");
  NR_FIELD(Ref<AudioSource>, DrillerAudioSource, "loop: the driller");
  NR_FIELD(Ref<AudioSource>, PressureBrakeAudioSource, "plays the pressure brake");
  NR_FIELD(Ref<AudioSource>, TankEngineAudioSource, "loop: the tank's engine");
  NR_FIELD(Ref<AudioSource>, CowboyWalkAudioSource, "footsteps and the player's death");
  NR_FIELD(Ref<AudioSource>, AttackJeepAudioSource, "loop: the attack jeep's engine");
  NR_FIELD(bool, isPressureBrake, "set by the vehicle roster for the current vehicle") = false;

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
  // A one-shot on `source`; nothing when the scene gives it none.
  void effect(const Ref<AudioSource>& source, const ClipRef& clip);
  Preferences& prefs() const;
  static Slider& slider_of(const Ref<GameObject>& object, const char* field);
};

}  // namespace nr::game
