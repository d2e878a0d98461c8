// SoundController: the level's sound states, clicks, ambience and the two volume rules.
#include "game/audio/sound_controller.h"

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/slider.h"
#include "game/core/game.h"
#include "game/core/model.h"
#include "game/core/pref_keys.h"
#include "game/core/sound_model.h"
#include "game/core/ui_model.h"

namespace nr::game {

// Runs a level's sound as a set of states and keeps two volume groups in step with the stored
// preferences and their sliders. A state call puts its clip on one source, plays it and stops the
// sources of the other states, while the two ambience sources are only muted. A volume travels
// from the slider to the preferences and from there to the sources, and start() applies the stored
// values once. The model, with its sounds and its sliders, must be in place by then, because
// sources and sliders are reached through it.
NR_REGISTER_COMPONENT(SoundController)

void SoundController::reflect(TypeBuilder<SoundController>& t) {
  using S = SoundController;
  t.op("SetVolumeOfSounds", &S::SetVolumeOfSounds);
  t.op("SetVolumeOfMusic", &S::SetVolumeOfMusic);
  t.op("onSoundVolumeChange", &S::onSoundVolumeChange);
  t.op("onMusicVolumeChange", &S::onMusicVolumeChange);
  t.op("ObjectiveMenu", &S::ObjectiveMenu);
  t.op("GamePlay", &S::GamePlay);
  t.op("PauseMenu", &S::PauseMenu);
  t.op("LevelComplete", &S::LevelComplete);
  t.op("LevelFail", &S::LevelFail);
  t.op("ButtonClick", &S::ButtonClick);
  t.op("OtherSource1", &S::OtherSource1);
  t.op("OtherSource2", &S::OtherSource2);
  t.op("OtherSource2Stop", &S::OtherSource2Stop);
  t.op("StopConstructionSound", &S::StopConstructionSound);
  t.op("PlayCarsSounds", &S::PlayCarsSounds);
  t.op("StopCarsSounds", &S::StopCarsSounds);
  t.op("ChangeSoundSetting", &S::ChangeSoundSetting);
}

SoundModel& SoundController::sounds() const { return *game().model->sounds; }

Preferences& SoundController::prefs() const {
  return Preferences::of(world());
}

void SoundController::start() {
  SetVolumeOfSounds();
  SetVolumeOfMusic();
}

// ---------------------------------------------------------------- volumes

float SoundController::chosen_volume(const char* flag_key, const char* volume_key) const {
  Preferences& p = prefs();
  // The flag tells a choice from a default: SoundManager writes 1.0 under the same volume keys
  // when they are missing, and that must not pass for the player's setting. A stored 0 with the
  // flag at 1 is a chosen silence and comes back as 0.
  return p.get_int(flag_key) == 1 ? p.get_float(volume_key) : keys::kUntouchedVolume;
}

// Takes the value from the preferences, not from the slider, so start() and a slider change share
// one path. The slider is set as well, to show the volume in use.
void SoundController::SetVolumeOfSounds() {
  float v = chosen_volume(keys::kStartSoundVolume, keys::kSoundVolume);
  game().model->ui->sounds->set_value(v);
  SoundModel& s = sounds();
  s.LevelsSource->set_volume(v);
  s.ButtonSource->set_volume(v);
  s.OtherSource1->set_volume(v);
  s.OtherSource2->set_volume(v);
}

void SoundController::SetVolumeOfMusic() {
  float v = chosen_volume(keys::kStartMusicVolume, keys::kMusicVolume);
  game().model->ui->musics->set_value(v);
  SoundModel& s = sounds();
  s.CameraSource->set_volume(v);
  s.PanelsSource->set_volume(v);
}

void SoundController::onSoundVolumeChange() {
  Preferences& p = prefs();
  // Flag and value are stored before the refresh, which reads them back. Without the flag the
  // refresh would fall back to 0.5 and pull the slider there too. With the slider at 0.8, 0.8 is
  // stored, read back and given to the four sound sources.
  p.set_int(keys::kStartSoundVolume, 1);
  p.set_float(keys::kSoundVolume, game().model->ui->sounds->value());
  SetVolumeOfSounds();
}

void SoundController::onMusicVolumeChange() {
  Preferences& p = prefs();
  p.set_int(keys::kStartMusicVolume, 1);
  p.set_float(keys::kMusicVolume, game().model->ui->musics->value());
  SetVolumeOfMusic();
}

// ---------------------------------------------------------------- sound states

void SoundController::mute_ambience(bool mute) {
  SoundModel& s = sounds();
  s.OtherSource1->set_mute(mute);
  s.OtherSource2->set_mute(mute);
}

void SoundController::ObjectiveMenu() {
  SoundModel& s = sounds();
  s.PanelsSource->set_clip(s.ObjectiveMenu);
  s.PanelsSource->play();
  s.CameraSource->stop();
  s.LevelsSource->stop();
  mute_ambience(true);
  s.ButtonSource->stop();
}

void SoundController::GamePlay() {
  SoundModel& s = sounds();
  s.CameraSource->set_clip(s.GamePlay);
  s.CameraSource->play();
  // No other state here lifts the ambience mute, so play has to come back through this call after
  // a panel.
  mute_ambience(false);
  s.PanelsSource->stop();
  s.LevelsSource->stop();
  s.ButtonSource->stop();
}

// Shares PanelsSource with ObjectiveMenu(), so one panel's clip replaces the other's. The gameplay
// music is stopped, not paused, and needs GamePlay() to start it again.
void SoundController::PauseMenu() {
  SoundModel& s = sounds();
  s.PanelsSource->set_clip(s.PauseMenu);
  s.PanelsSource->play();
  s.CameraSource->stop();
  s.LevelsSource->stop();
  mute_ambience(true);
  s.ButtonSource->stop();
}

// The jingle sits on LevelsSource, so it follows the sound volume and not the music volume.
void SoundController::LevelComplete() {
  SoundModel& s = sounds();
  s.LevelsSource->set_clip(s.LevelComplete);
  s.LevelsSource->play();
  s.CameraSource->stop();
  s.PanelsSource->stop();
  mute_ambience(true);
  s.ButtonSource->stop();
}

void SoundController::LevelFail(int index) {
  SoundModel& s = sounds();
  // Index 0 picks the Jason clip and 1 the dog clip; 2 and any other number fall through to the
  // general clip, so an unknown kind still has a jingle.
  const ClipRef& clip = index == kCaughtByJasonOrClown ? s.LevelFailedJason
                        : index == kCaughtByDog        ? s.LevelFailedDog
                                                       : s.LevelFailed;
  s.LevelsSource->set_clip(clip);
  s.LevelsSource->play();
  s.CameraSource->stop();
  s.PanelsSource->stop();
  mute_ambience(true);
  s.ButtonSource->stop();
}

// ---------------------------------------------------------------- clicks and ambience

void SoundController::ButtonClick() {
  SoundModel& s = sounds();
  s.ButtonSource->set_clip(s.ButtonClick);
  // A one-shot, so a quick second tap overlaps the first click instead of cutting it.
  s.ButtonSource->play_one_shot(s.ButtonSource->clip());
}

// Leaves the mute as it is: a channel started while a panel or result shows stays silent until
// GamePlay() lifts the mute.
void SoundController::OtherSource1() {
  SoundModel& s = sounds();
  s.OtherSource1->set_clip(s.OtherClip1);
  s.OtherSource1->play();
}

void SoundController::OtherSource2() {
  SoundModel& s = sounds();
  s.OtherSource2->set_clip(s.OtherClip2);
  s.OtherSource2->play();
}

void SoundController::OtherSource2Stop() { sounds().OtherSource2->stop(); }

// Stops the same channel as OtherSource2Stop(), whatever clip it is playing.
void SoundController::StopConstructionSound() { sounds().OtherSource2->stop(); }

}  // namespace nr::game
