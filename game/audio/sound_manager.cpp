// SoundManager: singleton, stored volumes over the two registries, sliders and switches, mute
// groups, and the named effects with their engine, press and jingle rules.
#include "game/audio/sound_manager.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/prefs/preferences.h"
#include "engine/random/random.h"
#include "engine/scene/layer_table.h"
#include "engine/ui/slider.h"
#include "game/core/pref_keys.h"

namespace nr::game {

// Applies two stored volumes to two lists of audio sources and plays named effects and level-end
// jingles on sources that the scene assigns. A slider change is written to the preferences first
// and then spread over the matching list, each entry scaled by its own maximum. Volume and mute
// are handled apart: the jingles mute the lists and leave the stored volumes alone. awake()
// settles which manager is the shared instance, and start() fills in missing preferences before it
// applies them. Effects whose source is absent are skipped, while a music entry must have one.
NR_REGISTER_COMPONENT(SoundManager)

Ref<SoundManager> SoundManager::instance;

namespace {
// At or below this sound volume the sources on the "Audio" layer are switched off.
constexpr float kAudioLayerThreshold = 0.2f;
}  // namespace

// Operations with two parameters, such as PlayTankEngineSound, are not registered here and are
// reached from code only.
void SoundManager::reflect(TypeBuilder<SoundManager>& t) {
  using S = SoundManager;
  t.op("setAudio", &S::setAudio);
  t.op("OnSoundValueChanged", &S::OnSoundValueChanged);
  t.op("OnMusicValueChanged", &S::OnMusicValueChanged);
  t.op("TurnOnSounds", &S::TurnOnSounds);
  t.op("TurnOffSounds", &S::TurnOffSounds);
  t.op("TurnOnMusic", &S::TurnOnMusic);
  t.op("TurnOffMusic", &S::TurnOffMusic);
  t.op("MuteSounds", &S::MuteSounds);
  t.op("MuteMusicSounds", &S::MuteMusicSounds);
  t.op("PlayIndicatorSound", &S::PlayIndicatorSound);
  t.op("PlayTreeCuttingSound", &S::PlayTreeCuttingSound);
  t.op("PlayDrillingSound", &S::PlayDrillingSound);
  t.op("PlayPressureSound", &S::PlayPressureSound);
  t.op("PlayCraneOperateSound", &S::PlayCraneOperateSound);
  t.op("PlayCarEngineSound", &S::PlayCarEngineSound);
  t.op("PlayTruckEngineSound", &S::PlayTruckEngineSound);
  t.op("CarCrusherSound", &S::CarCrusherSound);
  t.op("AttackJeepSound", &S::AttackJeepSound);
  t.op("StopCompressionHydraulicPress", &S::StopCompressionHydraulicPress);
  t.op("SetHandBrakeSound", &S::SetHandBrakeSound);
  t.op("SetAchievementSound", &S::SetAchievementSound);
  t.op("SetGunTransitionSound", &S::SetGunTransitionSound);
  t.op("PlayBottleBreakSound", &S::PlayBottleBreakSound);
  t.op("PlayPlayerDieSound", &S::PlayPlayerDieSound);
  t.op("SetLevelCompleteSound", &S::SetLevelCompleteSound);
  t.op("SetLevelFailSound", &S::SetLevelFailSound);
  t.op("SetTimesUpSound", &S::SetTimesUpSound);
}

// setMusic() and MuteMusicSounds() use each music source without a null check, so an entry that
// names none is reported here. Effects entries need no such check, since their loops skip a null
// source.
void SoundManager::check_data(std::vector<std::string>& problems) const {
  for (size_t i = 0; i < _MusicAudioSources.size(); ++i)
    if (!_MusicAudioSources[i].m_AudioSource.was_set())
      problems.push_back("_MusicAudioSources[" + std::to_string(i) + "]: every music entry must name a source");
}

// ---------------------------------------------------------------------------------------------
// Singleton and first frame

void SoundManager::awake() { MakeSingleton(false, true); }

// A current manager already waiting to be destroyed counts as gone, so the new one simply takes
// its place. Otherwise the first flag decides which of the two goes, and the whole game object
// goes with it, not just this component. awake() passes false and true: the newcomer wins and is
// left to end with its scene.
void SoundManager::MakeSingleton(bool shouldUsePreviousObject, bool shouldDestroyOnLoad) {
  SoundManager* current = instance.get();
  if (!current || current->destroy_pending()) {
    instance = this;
  } else if (current != this) {
    if (shouldUsePreviousObject) {
      // The newcomer gives way and must return here: going on would mark an object about to be
      // destroyed as one to keep across scene loads.
      world().destroy(object());
      return;
    }
    world().destroy(current->object());
    instance = this;
  }
  if (!shouldDestroyOnLoad) world().dont_destroy_on_load(object());
}

void SoundManager::start() {
  Preferences& p = prefs();
  // Only a missing key gets the default, so a stored 0 stays silent. This has to come before
  // setAudio() and setMusic(), which read the keys without checking that they exist.
  if (!p.has_key(keys::kSoundVolume)) p.set_float(keys::kSoundVolume, 1.0f);
  if (!p.has_key(keys::kMusicVolume)) p.set_float(keys::kMusicVolume, 1.0f);
  setAudio();
  setMusic();
  // Sliders are optional at start, hence the tests on the references; the value-changed and on/off
  // operations go straight to slider_of() and need them assigned.
  if (SoundsSlider) slider_of(SoundsSlider, "SoundsSlider").set_value(p.get_float(keys::kSoundVolume));
  if (MusicSlider) slider_of(MusicSlider, "MusicSlider").set_value(p.get_float(keys::kMusicVolume));
}

Preferences& SoundManager::prefs() const {
  return Preferences::of(world());
}

// The field name goes into the error so that it points at the scene field to correct. The
// reference itself must be set, because the object is used at once.
Slider& SoundManager::slider_of(const Ref<GameObject>& object, const char* field) {
  Slider* s = object->get_component<Slider>();
  if (!s) throw_scene_error(std::string(field) + ": " + object->path() + " carries no Slider");
  return *s;
}

// ---------------------------------------------------------------------------------------------
// Volumes

void SoundManager::setAudio() {
  const int audio_layer = world().layers().layer("Audio");
  const float v = prefs().get_float(keys::kSoundVolume);
  for (const SoundConfig& entry : _AudioSources) {
    AudioSource* source = entry.m_AudioSource.get();
    if (!source) continue;  // registered once, since destroyed
    // A negative index means there is no "Audio" layer, and then every source is scaled. On that
    // layer the comparison is strict: a volume of 0.2 switches the source off, 0.3 switches it on,
    // and its own volume stays untouched.
    if (audio_layer >= 0 && source->object().layer() == audio_layer)
      source->set_enabled(v > kAudioLayerThreshold);  // switched, not scaled
    else
      source->set_volume(v * entry.maxVolume);
  }
}

void SoundManager::setMusic() {
  const float v = prefs().get_float(keys::kMusicVolume);
  for (const SoundConfig& entry : _MusicAudioSources) entry.m_AudioSource->set_volume(v * entry.maxVolume);
}

void SoundManager::register_source(AudioSource& source) {
  // The volume is read as the maximum before setAudio() scales it, so a source should arrive at
  // its full volume and be registered once. With a stored volume of 0.5, a source at 0.8 drops to
  // 0.4; a second registration would record 0.4 as its maximum and leave it at 0.2.
  _AudioSources.push_back(SoundConfig{Ref<AudioSource>(source), source.volume()});
  setAudio();
}

void SoundManager::OnSoundValueChanged() {
  // Stored before it is applied, because setAudio() takes its volume from the preferences and not
  // from the slider.
  prefs().set_float(keys::kSoundVolume, slider_of(SoundsSlider, "SoundsSlider").value());
  setAudio();
}

void SoundManager::OnMusicValueChanged() {
  prefs().set_float(keys::kMusicVolume, slider_of(MusicSlider, "MusicSlider").value());
  setMusic();
}

// Moves the slider and then runs the change handler itself, so storing and applying do not depend
// on the slider's event being wired. The earlier volume is not remembered: off and on again ends
// at 1.
void SoundManager::TurnOnSounds() {
  slider_of(SoundsSlider, "SoundsSlider").set_value(1);
  OnSoundValueChanged();
}

void SoundManager::TurnOffSounds() {
  slider_of(SoundsSlider, "SoundsSlider").set_value(0);
  OnSoundValueChanged();
}

void SoundManager::TurnOnMusic() {
  slider_of(MusicSlider, "MusicSlider").set_value(1);
  OnMusicValueChanged();
}

void SoundManager::TurnOffMusic() {
  slider_of(MusicSlider, "MusicSlider").set_value(0);
  OnMusicValueChanged();
}

// ---------------------------------------------------------------------------------------------
// Mutes and playback

void SoundManager::MuteSounds(bool shouldMute) {
  for (const SoundConfig& entry : _AudioSources)
    if (AudioSource* s = entry.m_AudioSource.get()) s->set_mute(shouldMute);
}

void SoundManager::MuteMusicSounds(bool shouldMute) {
  for (const SoundConfig& entry : _MusicAudioSources) entry.m_AudioSource->set_mute(shouldMute);
}

// Sets one source against the rest: _source gets shouldMute and every other effects source gets
// the opposite. With false, _source is heard and the others fall silent. If _source is null or not
// in the list, nothing matches and the whole list gets the opposite value.
void SoundManager::MuteSound(AudioSource* _source, bool shouldMute) {
  for (const SoundConfig& entry : _AudioSources)
    if (AudioSource* s = entry.m_AudioSource.get()) s->set_mute(s == _source ? shouldMute : !shouldMute);
}

void SoundManager::MuteMusic(AudioSource* _source, bool shouldMute) {
  for (const SoundConfig& entry : _MusicAudioSources)
    if (AudioSource* s = entry.m_AudioSource.get()) s->set_mute(s == _source ? shouldMute : !shouldMute);
}

// A null source is an error here, unlike in PlaySound(), which ignores it. effect() tests the
// source first, so the named effects never reach the error.
void SoundManager::playOneShot(AudioSource* _audioSource, const ClipRef& _clip) {
  if (!_audioSource) throw_scene_error("playOneShot: no audio source");
  _audioSource->play_one_shot(_clip);
}

void SoundManager::PlaySound(AudioSource* _source, bool shouldPlay) {
  if (!_source) return;
  if (shouldPlay) {
    // Callers may repeat the request while the sound should last; a source already playing is not
    // restarted.
    if (!_source->is_playing()) _source->play();
  } else {
    _source->stop();
  }
}

void SoundManager::SetObjectActive(GameObject* m_object, bool shouldSetActive) {
  if (m_object) m_object->set_active(shouldSetActive);
}

// ---------------------------------------------------------------------------------------------
// Named effects

void SoundManager::PlayIndicatorSound(bool shouldPlay) { PlaySound(IndicatorAudioSource.get(), shouldPlay); }
void SoundManager::PlayTreeCuttingSound(bool shouldPlay) { PlaySound(TreeCuttingAudioSource.get(), shouldPlay); }
void SoundManager::PlayDrillingSound(bool shouldPlay) { PlaySound(DrillerAudioSource.get(), shouldPlay); }
// Uses the same source as PlayHydraulicPressOperateSound() and leaves pitch and volume alone, so
// it plays with whatever that call set last.
void SoundManager::PlayPressureSound(bool shouldPlay) { PlaySound(HydraulicPressAudioSource.get(), shouldPlay); }
void SoundManager::PlayCraneOperateSound(bool shouldPlay) { PlaySound(CraneOperatingAudioSource.get(), shouldPlay); }
void SoundManager::PlayCarEngineSound(bool shouldPlay) { PlaySound(CarEngineAudioSource.get(), shouldPlay); }
void SoundManager::PlayTruckEngineSound(bool shouldPlay) { PlaySound(TruckEngineAudioSource.get(), shouldPlay); }
void SoundManager::CarCrusherSound(bool shouldPlay) { PlaySound(CarCrushingAudioSource.get(), shouldPlay); }
void SoundManager::AttackJeepSound(bool shouldPlay) { PlaySound(AttackJeepAudioSource.get(), shouldPlay); }

// From a pitch of 1.0 it takes about 100 undriven calls to reach 0. The step is per call, not per
// second, so the speed of the fall depends on how often the caller runs.
void SoundManager::windDown(AudioSource& source, bool shouldPlay, float pitch) {
  // The engine keeps running; while it is not driven its pitch sinks a little per call, down
  // to a standstill (a pitch below 0 would play the loop backwards).
  if (shouldPlay)
    source.set_pitch(pitch);
  else if (source.pitch() > 0)
    source.set_pitch(std::max(0.0f, source.pitch() - 0.01f));
  // Passes true even when shouldPlay is false: here the flag only chooses between setting the
  // pitch and lowering it, and never stops the source.
  PlaySound(&source, true);
}

// A scene without a source for a sound leaves that sound out (the operations run from vehicles
// and scene wiring that do not know which sources the scene has).
void SoundManager::PlayTankEngineSound(bool shouldPlay, float pitch) {
  if (AudioSource* engine = TankEngineAudioSource.get()) windDown(*engine, shouldPlay, pitch);
}

void SoundManager::PlayCowboyWalkSound(bool shouldPlay, float pitch) {
  if (AudioSource* steps = CowboyWalkAudioSource.get()) windDown(*steps, shouldPlay, pitch);
}

void SoundManager::PlayHydraulicPressOperateSound(bool shouldPlay, float ratio) {
  AudioSource* press = HydraulicPressAudioSource.get();
  if (!press) return;
  // Clamped first, so pitch stays between 0.25 and 1.7 and volume between 0 and 1. A ratio of 0.5
  // gives a pitch of 0.975 and a volume of 0.5; a ratio of 0 is silent even while the source
  // plays.
  const float r = std::clamp(ratio, 0.0f, 1.0f);
  press->set_pitch(0.25f + (1.7f - 0.25f) * r);
  press->set_volume(r);
  PlaySound(press, shouldPlay);
  press->set_loop(true);
}

void SoundManager::StopCompressionHydraulicPress() {
  AudioSource* release = HydraulicPressureAudioSource.get();
  if (release && !release->is_playing()) release->play_one_shot(HydraullicPressureClip);
}

void SoundManager::SetHandBrakeSound() {
  AudioSource* brake = PressureBrakeAudioSource.get();
  // isPressureBrake starts out false, so the brake stays silent until the flag is set from outside
  // for a vehicle that has one.
  if (brake && !brake->is_playing() && isPressureBrake) brake->play_one_shot(PressureBrakeClip);
}

void SoundManager::SetAchievementSound() { effect(SoundAudioSource, AchievementSound); }
void SoundManager::SetGunTransitionSound() { effect(SoundAudioSource, GunTransitionClip); }
void SoundManager::PlayBottleBreakSound() { effect(SoundAudioSource, BottleBreakClip); }
void SoundManager::PlayPlayerDieSound() { effect(CowboyWalkAudioSource, playerDieClip); }

void SoundManager::effect(const Ref<AudioSource>& source, const ClipRef& clip) {
  if (AudioSource* s = source.get()) playOneShot(s, clip);
}

// Takes a pointer so that null can stand for no clip while the mutes still run.
void SoundManager::jingle(const ClipRef* clip) {
  if (clip) effect(SoundAudioSource, *clip);
  // Music is muted first and the jingle's source unmuted last, so a source listed in both
  // registries ends up audible. Nothing here lifts the mutes afterwards; MuteSounds(false) and
  // MuteMusicSounds(false) do that.
  MuteMusicSounds(true);
  MuteSound(SoundAudioSource.get(), false);
}

void SoundManager::SetLevelCompleteSound() {
  if (LevelCompleteClips.empty()) {
    // Nothing to pick from: the jingle is left out, the mutes still happen.
    log::warn("{}: SoundManager has no LevelCompleteClips; the level-won jingle is left out", object().path());
    jingle(nullptr);
    return;
  }
  // The empty list has returned by now, so there is at least one clip to choose from.
  const int i = world().random().range(0, int(LevelCompleteClips.size()));
  jingle(&at(LevelCompleteClips, i));
}

void SoundManager::SetLevelFailSound() {
  const AudioClip* resolved = LevelFailClip.get();
  // Logs the name held by the reference if it has one, else the name of the resolved clip, else an
  // empty text, so a missing clip does not break the log line.
  log::info("More no: {}", !LevelFailClip.name().empty() ? LevelFailClip.name() : resolved ? resolved->name() : "");
  jingle(&LevelFailClip);
}

void SoundManager::SetTimesUpSound() { jingle(&TimesUpClip); }

}  // namespace nr::game
