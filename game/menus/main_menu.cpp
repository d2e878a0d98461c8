/*
 * Drives the main menu: start restores the volumes and shows the main panel, and BtnEvents turns a
 * button's name into a scene load, a panel change, a service call or a setting. Settings go to the
 * preferences store as they change, and the music source is looked up on the main camera each time
 * it is needed. In the panel and steering lists the position is the meaning, so an index picks the
 * one shown or highlighted. Mute labels are built from the sources' current state, so they must be
 * refreshed after a toggle.
 */
#include "game/menus/main_menu.h"

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/prefs/preferences.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/core/pref_keys.h"
#include "game/menus/menu_support.h"

namespace nr::game {

NR_REGISTER_COMPONENT(MainMenu)

void MainMenu::reflect(TypeBuilder<MainMenu>& t) {
  using M = MainMenu;
  t.op("BtnEvents", &M::BtnEvents);
  t.op("activatingPanels", &M::activatingPanels);
  t.op("SteerControlsSet", &M::SteerControlsSet);
  t.op("onMusicVolumeChange", &M::onMusicVolumeChange);
  t.op("onSoundVolumeChange", &M::onSoundVolumeChange);
}

void MainMenu::check_data(std::vector<std::string>& problems) const {
  for (size_t i = 0; i < steeringControls.size(); ++i) {
    GameObject* b = steeringControls[i].get();
    if (b && (!b->get_component<Image>() || !b->get_component<Button>()))
      problems.push_back("steeringControls[" + std::to_string(i) + "]: needs an Image and a Button");
  }
}

void MainMenu::start() {
  const Preferences& prefs = menu_prefs(world());
  AudioSource* music = main_camera_source(world());
  // Both flags are read before any slider is set, so the branches below work from one snapshot. 1
  // restores the stored volume, 0 gives the untouched one, and any other value leaves source and
  // slider as they were.
  const int music_moved = prefs.get_int(keys::kStartMusicVolume);
  const int sound_moved = prefs.get_int(keys::kStartSoundVolume);
  if (music_moved == 1) {
    const float v = prefs.get_float(keys::kMusicVolume);
    if (music) music->set_volume(v);
    musics->set_value(v);
  }
  if (sound_moved == 1) {
    const float v = prefs.get_float(keys::kSoundVolume);
    ad->set_volume(v);
    sounds->set_value(v);
  }
  if (music_moved == 0) {
    if (music) music->set_volume(keys::kUntouchedVolume);
    musics->set_value(keys::kUntouchedVolume);
  }
  if (sound_moved == 0) {
    ad->set_volume(keys::kUntouchedVolume);
    sounds->set_value(keys::kUntouchedVolume);
  }
  // The stored mute switches act only when the player toggles them.
  activatingPanels(kMainPanel);
  ShowSwitchStates();
}

void MainMenu::ShowSwitchStates() {
  auto show = [](Text* label, const char* what, const AudioSource* source) {
    if (!label) return;
    std::string& s = label->edit_text();
    s = what;
    // The && binds tighter than the ?:, so a missing source counts as not muted and reads ": on".
    s += source && source->mute() ? ": off" : ": on";
  };
  show(musicSwitchText.get(), "Music", main_camera_source(world()));
  show(soundSwitchText.get(), "Sounds", ad.get());
}

// The click plays before the name is compared, so a name that matches no branch still clicks and
// does nothing more.
void MainMenu::BtnEvents(const std::string& name) {
  ad->play_one_shot(ac);
  World& w = world();
  if (name == "Play") {
    ShowInterstitial(w);
    w.scenes().load("MissionSelection");
  } else if (name == "RateUs") {
    with_ads(w, "RateUs", [](CorvaneMonetization& a) { a.RateUs(); });
  } else if (name == "MoreApp") {
    with_ads(w, "MoreApps", [](CorvaneMonetization& a) { a.MoreApps(); });
  } else if (name == "Game1" || name == "Game2" || name == "Game3") {
    // These tiles carry no page yet: the platform refuses the empty link and nothing opens.
    if (auto* platform = w.service<Platform>()) platform->open_link("");
  } else if (name == "Settings") {
    // Applies the stored mode again so that the right button is highlighted before the panel
    // appears.
    SteerControlsSet(menu_prefs(w).get_int(keys::kSteer));
    activatingPanels(kSettingsPanel);
  } else if (name == "Exit") {
    activatingPanels(kExitPanel);
    ShowInterstitial(w);
  } else if (name == "Yes") {
    if (auto* platform = w.service<Platform>()) platform->quit();
    w.request_quit();
  } else if (name == "No" || name == "Cross") {
    activatingPanels(kMainPanel);
  } else if (name == "Tilt") {
    SteerControlsSet(2);
  } else if (name == "Steering") {
    SteerControlsSet(0);
  } else if (name == "Buttons") {
    SteerControlsSet(1);
  } else if (name == "Sounds") {
    ToggleMute(keys::kSoundSystem, &*ad);
    ShowSwitchStates();
  } else if (name == "Music") {
    ToggleMute(keys::kMusicSystem, main_camera_source(w));
    ShowSwitchStates();
  } else if (name == "Share") {
    with_ads(w, "OnAndroidTextSharingClick", [](CorvaneMonetization& a) { a.OnAndroidTextSharingClick(); });
  } else if (name == "PPOK") {
    activatingPanels(kPrivacyPanel);
    ShowInterstitial(w);
  } else if (name == "Info") {
    activatingPanels(kInfoPanel);
    ShowInterstitial(w);
  }
}

void MainMenu::ToggleMute(const char* key, AudioSource* source) {
  Preferences& prefs = menu_prefs(world());
  const int state = prefs.get_int(key);
  if (state != 0 && state != 1) return;
  // A stored 1 stands for muted. The stored value flips even when source is null, as with a camera
  // that has no audio source.
  const bool mute = state == 0;
  prefs.set_int(key, mute ? 1 : 0);
  if (source) source->set_mute(mute);
}

// An index outside the list hides every panel, because none matches.
void MainMenu::activatingPanels(int val) {
  for (size_t i = 0; i < panels.size(); ++i) panels[i]->set_active(int(i) == val);
}

// Stores the mode, then redraws the steering buttons from the value read back. Mode 2 gives button
// 2 its pressed picture and selectedColor, while 0 and 1 get their disabled-state picture and
// unselectedColor; a mode with no button leaves them all unselected.
void MainMenu::SteerControlsSet(int val) {
  Preferences& prefs = menu_prefs(world());
  prefs.set_int(keys::kSteer, val);
  const int steer = prefs.get_int(keys::kSteer);
  for (size_t i = 0; i < steeringControls.size(); ++i) {
    GameObject& control = *steeringControls[i];
    auto* image = control.get_component<Image>();
    auto* button = control.get_component<Button>();
    if (!image || !button) throw_scene_error("steeringControls[" + std::to_string(i) + "] needs an Image and a Button");
    image->set_sprite(int(i) == steer ? at(pressedSprites, long(i)) : button->sprite_state().disabled_sprite);
    image->set_color(int(i) == steer ? selectedColor : unselectedColor);
  }
}

void MainMenu::onMusicVolumeChange() {
  Preferences& prefs = menu_prefs(world());
  const float v = musics->value();
  // Marks the slider as moved; without this flag start and menu_volume would ignore the volume
  // stored below.
  prefs.set_int(keys::kStartMusicVolume, 1);
  if (AudioSource* music = main_camera_source(world())) music->set_volume(v);
  prefs.set_float(keys::kMusicVolume, v);
}

void MainMenu::onSoundVolumeChange() {
  Preferences& prefs = menu_prefs(world());
  const float v = sounds->value();
  prefs.set_int(keys::kStartSoundVolume, 1);
  ad->set_volume(v);
  prefs.set_float(keys::kSoundVolume, v);
}

}  // namespace nr::game
