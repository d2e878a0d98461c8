// MainMenu: the main menu's panels, buttons, volume sliders, mute switches and steering choice.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/clip_ref.h"
#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/reflect/type_builder.h"
#include "engine/ui/sprite.h"

namespace nr {
class AudioSource;
class Slider;
class Text;
}  // namespace nr

namespace nr::game {

// On the menu's root object, next to ConsentAgreement.
// Bind every menu button to BtnEvents with its name ("Play", "Settings", "Sounds", ...). The
// music plays from the audio source on the main camera. The mute switches' labels say what
// plays now ("Music: on"); the chosen steering button is drawn in selectedColor, the others in
// unselectedColor.
class MainMenu : public Component {
  NR_COMPONENT(MainMenu, Component)
 public:
  static constexpr int kMainPanel = 0;
  static constexpr int kSettingsPanel = 1;
  static constexpr int kExitPanel = 2;
  static constexpr int kPrivacyPanel = 3;
  static constexpr int kInfoPanel = 4;

  NR_FIELD_N(std::vector<Ref<GameObject>>, panels, 5,
           "the five panels, one shown at a time: 0 main, 1 settings, 2 exit confirmation, 3 the panel \"PPOK\" opens, "
           "4 information");
  NR_FIELD_N(std::vector<Ref<GameObject>>, steeringControls, 3,
           "the three steering buttons by mode (0 wheel, 1 buttons, 2 tilt); each has an Image and a Button, whose "
           "disabled-state picture marks a mode not chosen");
  NR_REQUIRED(Ref<AudioSource>, ad, "plays the button click");
  NR_REQUIRED(ClipRef, ac, "the button click");
  NR_FIELD_N(std::vector<Sprite>, pressedSprites, 3, "the pictures of the chosen steering buttons");
  NR_REQUIRED(Ref<Slider>, musics, "the music volume slider");
  NR_REQUIRED(Ref<Slider>, sounds, "the sound volume slider");
  NR_FIELD(Ref<Text>, musicSwitchText, "the Music switch's label: \"Music: on\" or \"Music: off\", as it plays now");
  NR_FIELD(Ref<Text>, soundSwitchText, "the Sounds switch's label: \"Sounds: on\" or \"Sounds: off\"");
  NR_FIELD(Color, selectedColor, "the chosen steering button's colour") = Color::white();
  NR_FIELD(Color, unselectedColor, "the colour of the steering buttons not chosen") = Color::white();

  // Declared for the menus' scripts; nothing reads or writes them.
  static inline float musicVolume = 0;
  static inline float soundVolume = 0;

  static void reflect(TypeBuilder<MainMenu>& t);
  void start() override;
  void check_data(std::vector<std::string>& problems) const override;

  void BtnEvents(const std::string& name);
  void activatingPanels(int val);
  void SteerControlsSet(int val);
  void onMusicVolumeChange();
  void onSoundVolumeChange();

 private:
  // A mute switch: a stored 0 becomes 1 and mutes `source`, a 1 becomes 0 and unmutes it; any
  // other stored value is left alone.
  void ToggleMute(const char* key, AudioSource* source);
  // The switches' labels from what plays now (the stored mutes are applied only by a toggle).
  void ShowSwitchStates();
};

}  // namespace nr::game
