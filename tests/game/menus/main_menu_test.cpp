// The main menu on its scene: the button table, the steering choice, the volume sliders and
// their defaults, the mute switches, and the consent step.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "game/menus/consent_agreement.h"
#include "game/menus/main_menu.h"
#include "menus_fixture.h"

namespace nr::game::test {
namespace {

// The tests load the real menu scene, act on it and read the outcome from scene objects, stored
// preferences, the platform's records and the number of sounding voices. Preferences that the menu
// should find at start-up are set before start(), because start() already runs the first frame.
// Input takes one of two routes: BtnEvents(name) calls the menu component directly and bypasses
// the UI, while press() and drag() go through the UI system, which can refuse them. Tests that
// need the menu without its consent step store the consent key first. Calling start() twice in one
// test stands for a later visit, since world and preferences live on.
constexpr const char* kMenu = "Menu";
// The path prefixes end in a slash so that an object name can be appended directly.
const std::string kPanels = "Menu/Panels/";
const std::string kSettings = "Menu/Panels/Settings/Window/";
const std::string kConsent = "Menu/Consent/Window/";
// The order is the panel numbering: shown_panel() returns an index into this list, and the button
// table uses the same numbers, so 1 is Settings and 3 is Privacy.
const char* const kPanelNames[] = {"Main", "Settings", "Exit", "Privacy", "Info"};

class MainMenuTest : public MenusTest {
 protected:
  MainMenu& menu() { return get<MainMenu>(kMenu); }
  // The click and effects source sits on the same object as the menu component, while the music
  // source is on the camera. Muting one therefore leaves the other alone.
  AudioSource& effects() { return get<AudioSource>(kMenu); }
  AudioSource& music() { return get<AudioSource>("Main Camera"); }
  // Gives the index of the visible panel, or -1 when none is. A panel counts when it and all its
  // parents are active. Two visible panels fail the test but do not stop it, and the later index
  // is returned.
  int shown_panel() {
    int shown = -1;
    for (int i = 0; i < 5; ++i)
      if (active(kPanels + kPanelNames[i])) {
        EXPECT_EQ(shown, -1) << "two panels shown";
        shown = i;
      }
    return shown;
  }
  std::string steering_picture(const char* button) { return get<Image>(kSettings + "Steer/" + button).sprite().name(); }
};

// Walks the buttons under the menu, those on hidden panels included, and compares the argument
// wired in the scene with the object's name. Handlers aimed at other components are skipped. A
// renamed object or a mistyped argument would otherwise give a button that merely clicks.
TEST_F(MainMenuTest, EveryMenuButtonSendsItsOwnNameToBtnEvents) {
  start("MainMenu");
  std::set<std::string> names;
  for (Button* b : at(kMenu).get_components_in_children<Button>(true)) {
    for (const EventHandler& h : b->on_click().entries()) {
      if (h.component != "MainMenu") continue;
      EXPECT_EQ(h.operation, "BtnEvents") << b->object().path();
      // The mute switches are named apart from the volume sliders beside them.
      std::string name = b->object().name();
      // Removes the six letters of "Switch", so "MusicSwitch" must send "Music".
      if (name.ends_with("Switch")) name.resize(name.size() - 6);
      EXPECT_EQ(h.argument.s, name) << b->object().path();
      names.insert(h.argument.s);
    }
  }
  // A set, so a name used on several panels, such as "Cross", counts once. The comparison is
  // exact: a name missing from the scene fails, and so does one added to it.
  const std::set<std::string> expected{"Play",  "RateUs", "MoreApp",  "Game1",   "Game2", "Game3", "Settings",
                                       "Exit",  "Yes",    "No",       "Cross",   "Tilt",  "Steering", "Buttons",
                                       "Sounds", "Music", "Share",    "PPOK",    "Info"};
  EXPECT_EQ(names, expected);
}

// One row of the button table: the panel shown before the press and what the press must lead to.
struct ButtonCase {
  const char* name;
  int panel_before;
  int panel_after;  // -1: the panel does not change
  int ad_breaks;
  const char* next_scene;  // the scene after the frame, or null for the menu itself
};

class MainMenuButtons : public MainMenuTest, public ::testing::WithParamInterface<ButtonCase> {};

// Runs one row. The counters are read after the starting panel is set, so the differences belong
// to the press alone.
TEST_P(MainMenuButtons, ClickThenTheNamedActionInTableOrder) {
  const ButtonCase& c = GetParam();
  // With consent already stored the menu starts without the consent step.
  prefs->set_int(keys::kConsent, 1);
  start("MainMenu");
  menu().activatingPanels(c.panel_before);
  const int ads_before = interstitial_requests();
  const int voices_before = voices();

  menu().BtnEvents(c.name);

  EXPECT_EQ(voices() - voices_before, 1) << "each press plays its click";
  // A row with -1 expects the starting panel again: "Tilt" starts on 1 and must still show 1.
  EXPECT_EQ(shown_panel(), c.panel_after < 0 ? c.panel_before : c.panel_after);
  // No ad fills in this fixture, so an ad break is seen as one more interstitial request.
  EXPECT_EQ(interstitial_requests() - ads_before, c.ad_breaks);
  // Has to come after the panel check: this steps the world, and after "Play" the menu's panels
  // are gone, so looking them up would throw.
  EXPECT_EQ(scene_after_frame(), c.next_scene ? c.next_scene : "MainMenu");
  // "Yes", the button that quits, is not in the table and has its own test.
  EXPECT_FALSE(world.quit_requested());
}

INSTANTIATE_TEST_SUITE_P(Table, MainMenuButtons,
                         ::testing::Values(ButtonCase{"Play", 0, -1, 1, "MissionSelection"},
                                           ButtonCase{"Settings", 0, 1, 0, nullptr},
                                           ButtonCase{"Exit", 0, 2, 1, nullptr},
                                           ButtonCase{"No", 2, 0, 0, nullptr},
                                           ButtonCase{"Cross", 1, 0, 0, nullptr},
                                           ButtonCase{"Cross", 4, 0, 0, nullptr},
                                           ButtonCase{"PPOK", 0, 3, 1, nullptr},
                                           ButtonCase{"Info", 0, 4, 1, nullptr},
                                           ButtonCase{"Tilt", 1, -1, 0, nullptr},
                                           ButtonCase{"RateUs", 0, -1, 0, nullptr},
                                           ButtonCase{"MoreApp", 0, -1, 0, nullptr},
                                           ButtonCase{"Game2", 0, -1, 0, nullptr},
                                           ButtonCase{"Share", 0, -1, 0, nullptr},
                                           // Compared exactly: other names only click.
                                           ButtonCase{"play", 0, -1, 0, nullptr},
                                           ButtonCase{"Exit ", 0, -1, 0, nullptr},
                                           ButtonCase{"", 3, -1, 0, nullptr}),
                         [](const auto& info) {
                           // Test names must be unique, and the index sees to that: the two
                           // "Cross" rows become "4_Cross" and "5_Cross", and the empty name
                           // becomes "15_".
                           std::string n = std::to_string(info.index) + "_";
                           // Drops characters that GoogleTest does not accept in a name, such as
                           // the space in "Exit ". The cast is needed because isalnum is undefined
                           // for negative char values.
                           for (char ch : std::string(info.param.name))
                             if (std::isalnum(static_cast<unsigned char>(ch))) n += ch;
                           return n;
                         });

TEST_F(MainMenuTest, LinksGoThroughThePlatformAndTheGameTilesOpenNothing) {
  prefs->set_int(keys::kConsent, 1);
  start("MainMenu");
  CorvaneMonetization& hub = *CorvaneMonetization::instance;

  menu().BtnEvents("MoreApp");
  menu().BtnEvents("RateUs");
  menu().BtnEvents("Game1");
  menu().BtnEvents("Game3");
  // An ASSERT, because the next lines index the list. Four presses leave two links, in the order
  // pressed.
  ASSERT_EQ(platform->opened_links().size(), 2u) << "the empty links of the game tiles are refused";
  EXPECT_EQ(platform->opened_links()[0], hub.More_Apps_Link_Android);
  EXPECT_EQ(platform->opened_links()[1], CorvaneMonetization::store_page_link("com.nightrun.game") + "&hl=en");

  menu().BtnEvents("Share");
  world.step();  // the share sheet opens at the end of the frame
  EXPECT_FALSE(platform->android().calls().empty());
}

// Consent is not stored here. That does not matter, as BtnEvents is called directly and not
// through the UI.
TEST_F(MainMenuTest, YesQuitsTheGame) {
  start("MainMenu");
  menu().BtnEvents("Yes");
  EXPECT_TRUE(platform->quit_requested());
  EXPECT_TRUE(world.quit_requested());
}

TEST_F(MainMenuTest, SettingsHighlightsTheStoredSteeringAndEachModeButtonStoresItsMode) {
  prefs->set_int(keys::kConsent, 1);
  start("MainMenu");
  ASSERT_TRUE(press(kPanels + "Main/Settings"));
  // The fallback is -1, so reading 0 proves that the key has really been written by now and is not
  // just missing.
  EXPECT_EQ(prefs->get_int(keys::kSteer, -1), 0) << "nothing stored: the steering wheel";
  EXPECT_EQ(steering_picture("Steering"), "menu/steer_selected_0");
  EXPECT_EQ(steering_picture("Buttons"), "menu/steer_buttons");
  EXPECT_EQ(steering_picture("Tilt"), "menu/steer_tilt");

  struct Mode {
    const char* button;
    int steer;
  };
  // Wheel steering is selected at this point, so in this order each press changes the mode, and
  // the last one returns to 0.
  for (Mode m : {Mode{"Tilt", 2}, Mode{"Buttons", 1}, Mode{"Steering", 0}}) {
    SCOPED_TRACE(m.button);
    ASSERT_TRUE(press(kSettings + "Steer/" + m.button));
    EXPECT_EQ(prefs->get_int(keys::kSteer), m.steer);
    // Listed by stored value, so that the index can be compared with the mode: after "Tilt" stores
    // 2, just the entry at index 2 may be highlighted.
    const char* buttons[] = {"Steering", "Buttons", "Tilt"};
    for (int i = 0; i < 3; ++i) {
      const std::string picture = steering_picture(buttons[i]);
      EXPECT_EQ(picture.size() > 6 && picture.starts_with("menu/steer_selected_"), i == m.steer) << buttons[i] << ": " << picture;
      // The chosen one also stands out by its colour, the others are dimmed.
      const Color c = get<Image>(kSettings + "Steer/" + buttons[i]).color();
      EXPECT_EQ(c, i == m.steer ? menu().selectedColor : menu().unselectedColor) << buttons[i];
    }
  }

  // Opening the settings again redraws the highlight from the stored value, which is why the key
  // is changed first.
  prefs->set_int(keys::kSteer, 7);  // a mode the menu does not have: no button is highlighted
  menu().BtnEvents("Settings");
  for (const char* b : {"Steering", "Buttons", "Tilt"}) EXPECT_FALSE(steering_picture(b).starts_with("menu/steer_selected_")) << b;
}

// What the preferences hold before the menu starts and the volume it must start with. The two
// "missing" markers keep an absent key apart from a stored 0.
struct VolumeCase {
  const char* name;
  int moved;        // the "Start...Volume" flag; -1: missing
  float stored;     // the stored volume; NaN: missing
  float expected;
};

class MenuVolumes : public MainMenuTest, public ::testing::WithParamInterface<VolumeCase> {};

// Music and sound get the same stored state, so one expected value covers both sliders and both
// audio sources.
TEST_P(MenuVolumes, StartUsesTheStoredVolumeOnlyOnceASliderWasMoved) {
  const VolumeCase& c = GetParam();
  for (auto [flag, volume] : {std::pair{keys::kStartMusicVolume, keys::kMusicVolume},
                              std::pair{keys::kStartSoundVolume, keys::kSoundVolume}}) {
    if (c.moved >= 0) prefs->set_int(flag, c.moved);
    // NaN compares unequal even to itself, so the marker has to be tested with isnan.
    if (!std::isnan(c.stored)) prefs->set_float(volume, c.stored);
  }
  start("MainMenu");
  EXPECT_FLOAT_EQ(get<Slider>(kSettings + "Musics").value(), c.expected);
  EXPECT_FLOAT_EQ(music().volume(), c.expected);
  EXPECT_FLOAT_EQ(get<Slider>(kSettings + "Sounds").value(), c.expected);
  EXPECT_FLOAT_EQ(effects().volume(), c.expected);
}

// The flag decides, not the stored number: 0.9 with flag 0 still gives the default 0.5, while a
// stored 0.0 with flag 1 stays silent. With flag 1 and no stored volume the result is 0, not the
// default.
INSTANTIATE_TEST_SUITE_P(Table, MenuVolumes,
                         ::testing::Values(VolumeCase{"FreshInstall", -1, NAN, 0.5f},
                                           VolumeCase{"StoredButNeverMoved", 0, 0.9f, 0.5f},
                                           VolumeCase{"Moved", 1, 0.8f, 0.8f},
                                           VolumeCase{"MovedToSilence", 1, 0.0f, 0.0f},
                                           VolumeCase{"MovedNothingStored", 1, NAN, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainMenuTest, DraggingASliderStoresItsVolumeAndFlagSoTheNextVisitUsesIt) {
  prefs->set_int(keys::kConsent, 1);
  start("MainMenu");
  menu().activatingPanels(MainMenu::kSettingsPanel);
  ASSERT_TRUE(drag(kSettings + "Musics", 0.0f));
  ASSERT_TRUE(drag(kSettings + "Sounds", 0.25f));
  EXPECT_EQ(prefs->get_int(keys::kStartMusicVolume), 1);
  // The fallback of -1 tells a stored silence from a key that was never written.
  EXPECT_FLOAT_EQ(prefs->get_float(keys::kMusicVolume, -1), 0.0f);
  EXPECT_FLOAT_EQ(music().volume(), 0.0f);
  EXPECT_EQ(prefs->get_int(keys::kStartSoundVolume), 1);
  EXPECT_FLOAT_EQ(prefs->get_float(keys::kSoundVolume), 0.25f);
  EXPECT_FLOAT_EQ(effects().volume(), 0.25f);

  // The preferences belong to the world, which outlives the scene, so the reloaded menu finds the
  // values just dragged.
  start("MainMenu");  // a later visit
  EXPECT_FLOAT_EQ(get<Slider>(kSettings + "Musics").value(), 0.0f);
  EXPECT_FLOAT_EQ(music().volume(), 0.0f);
  EXPECT_FLOAT_EQ(effects().volume(), 0.25f);
}

TEST_F(MainMenuTest, MuteSwitchesToggleTheirKeyAndSourceAndLeaveOtherValuesAlone) {
  prefs->set_int(keys::kConsent, 1);
  start("MainMenu");
  EXPECT_FALSE(effects().mute());

  // Counted before the press: the click must still sound although the same press mutes its source.
  const int v0 = voices();
  menu().BtnEvents("Sounds");
  EXPECT_EQ(voices() - v0, 1) << "the click plays before the mute";
  EXPECT_EQ(prefs->get_int(keys::kSoundSystem), 1);
  EXPECT_TRUE(effects().mute());
  menu().BtnEvents("Sounds");
  EXPECT_EQ(prefs->get_int(keys::kSoundSystem), 0);
  EXPECT_FALSE(effects().mute());

  menu().BtnEvents("Music");
  EXPECT_EQ(prefs->get_int(keys::kMusicSystem), 1);
  EXPECT_TRUE(music().mute());
  EXPECT_FALSE(effects().mute());

  // The toggle knows 0 and 1. With 5 stored, neither the key nor the source may change.
  prefs->set_int(keys::kSoundSystem, 5);
  menu().BtnEvents("Sounds");
  EXPECT_EQ(prefs->get_int(keys::kSoundSystem), 5);
  EXPECT_FALSE(effects().mute());
}

// The switches' labels say what plays now: stored mutes are not applied at start-up, so both
// read "on" until a toggle mutes their source.
TEST_F(MainMenuTest, StoredMutesAreNotAppliedAtStartUpAndTheSwitchesShowWhatPlays) {
  // One key is stored as muted and the other as not, so the same start shows that neither value
  // reaches its source.
  prefs->set_int(keys::kSoundSystem, 1);
  prefs->set_int(keys::kMusicSystem, 0);
  start("MainMenu");
  EXPECT_FALSE(effects().mute());
  EXPECT_FALSE(music().mute());
  auto label = [&](const char* sw) { return get<Text>(kSettings + sw + "/Label").text(); };
  EXPECT_EQ(label("SoundsSwitch"), "Sounds: on");
  EXPECT_EQ(label("MusicSwitch"), "Music: on");
  menu().BtnEvents("Music");  // stored 0: mutes the music
  EXPECT_TRUE(music().mute());
  EXPECT_EQ(label("MusicSwitch"), "Music: off");
  menu().BtnEvents("Music");
  EXPECT_EQ(label("MusicSwitch"), "Music: on");
  // The toggle works from the stored value, not from what is heard: 1 becomes 0 and the sound,
  // never muted, goes on. It takes the next press, from 0 to 1, to mute it.
  menu().BtnEvents("Sounds");  // stored 1: unmutes what already plays
  EXPECT_EQ(label("SoundsSwitch"), "Sounds: on");
  menu().BtnEvents("Sounds");
  EXPECT_TRUE(effects().mute());
  EXPECT_EQ(label("SoundsSwitch"), "Sounds: off");
}

// Consent is deliberately not stored, so the step lies over the main panel.
TEST_F(MainMenuTest, ConsentButtonWorksOnlyWithTheSliderAtItsEnd) {
  start("MainMenu");
  EXPECT_TRUE(active("Menu/Consent"));
  EXPECT_EQ(shown_panel(), MainMenu::kMainPanel);
  Button& ok = get<Button>(kConsent + "Okbtn");
  EXPECT_FALSE(ok.interactable());
  // The press is refused because the button is not interactable.
  EXPECT_FALSE(press(kConsent + "Okbtn"));

  struct Step {
    float value;
    bool ok;
  };
  // 0.999 is still not enough, and going back from 1.0 to 0.9 disables the button again, so the
  // state follows the slider and does not latch.
  for (Step s : {Step{0.5f, false}, Step{0.999f, false}, Step{1.0f, true}, Step{0.9f, false}, Step{1.0f, true}}) {
    ASSERT_TRUE(drag(kConsent + "Agree", s.value));
    EXPECT_EQ(ok.interactable(), s.ok) << s.value;
  }
  EXPECT_EQ(prefs->get_int(keys::kConsent), 0) << "agreeing is not confirming";

  ASSERT_TRUE(press(kConsent + "Okbtn"));
  EXPECT_EQ(prefs->get_int(keys::kConsent), 1);
  EXPECT_FALSE(active("Menu/Consent"));
  EXPECT_EQ(shown_panel(), MainMenu::kMainPanel);

  start("MainMenu");  // every later run skips the step
  EXPECT_FALSE(active("Menu/Consent"));
  EXPECT_EQ(shown_panel(), MainMenu::kMainPanel);
}

TEST_F(MainMenuTest, TheFirstMainMenuKeepsTheAdHubAndCoversItselfWithTheLoadingOverlay) {
  start("MainMenu");
  // The address is kept to check after the second start that the hub is the same object and not a
  // replacement.
  CorvaneMonetization* hub = CorvaneMonetization::instance.get();
  ASSERT_NE(hub, nullptr);
  EXPECT_TRUE(hub->is_ads);
  EXPECT_TRUE(active("LoadingCanvas/CustomLoadingPanel"));
  ASSERT_TRUE(hub->largeBannerAd);
  world.run_seconds(4.1);
  // Hidden objects are searched too, so a null result means the overlay is gone from the scene,
  // not just switched off.
  EXPECT_EQ(world.find_path("LoadingCanvas/CustomLoadingPanel", true), nullptr);
  EXPECT_FALSE(hub->largeBannerAd->visible());

  start("MainMenu");  // back to the menu: the first hub stays
  EXPECT_EQ(CorvaneMonetization::instance.get(), hub);
  // Inactive hubs count as well, so a second one left switched off by the reload would fail here.
  EXPECT_EQ(world.find_objects_of_type<CorvaneMonetization>(true).size(), 1u);
  EXPECT_EQ(world.error_count(), 0u);
}

}  // namespace
}  // namespace nr::game::test
