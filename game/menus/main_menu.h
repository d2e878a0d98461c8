// MainMenu: the main menu's panels, buttons, volume sliders, mute switches and steering choice.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/clip_ref.h"
#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/reflect/field_decl.h"
#include "engine/reflect/type_builder.h"
#include "engine/ui/sprite.h"

namespace nr {
class AudioSource;
class Slider;
class Text;
}  // namespace nr

namespace nr::game {

// On the menu's root object, next to ConsentAgreement.
//   panels            the five panels, one shown at a time: 0 main, 1 settings, 2 exit
//                     confirmation, 3 the panel "PPOK" opens, 4 information
//   steeringControls  the three steering buttons by mode (0 wheel, 1 buttons, 2 tilt); each has
//                     an Image and a Button, whose disabled-state picture marks a mode not chosen
//   ad, ac            the menu's sound-effect source and its click
//   pressedSprites    the highlighted picture of each steering button
//   musics, sounds    the music and sound-effect volume sliders (0..1); bind their value change
//                     to onMusicVolumeChange / onSoundVolumeChange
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

  std::vector<Ref<GameObject>> panels;
  std::vector<Ref<GameObject>> steeringControls;
  Ref<AudioSource> ad;
  ClipRef ac;
  std::vector<Sprite> pressedSprites;
  Ref<Slider> musics;
  Ref<Slider> sounds;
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
