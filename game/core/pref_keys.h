// Every key the game keeps in the preferences store, defined once. Composed keys are a prefix
// followed by a level or vehicle number in plain decimal ("Star3", "Time10", "Car4").
#pragma once

#include <string>

#include "kits/menukit/option_keys.h"

namespace nr::game::keys {

// Progress
inline constexpr const char* kLevel = "Level";                    // int: highest unlocked level, 0..9
inline constexpr const char* kCash = "Cash";                      // int: the player's cash
inline constexpr const char* kStarPrefix = "Star";                // int per level: best medal count 1..3
inline constexpr const char* kTimePrefix = "Time";                // int per level: best time, whole seconds
inline constexpr const char* kCarPrefix = "Car";                  // flag per vehicle: owned
inline constexpr const char* kLastUnlocked = "LastUnlocked";      // int: the vehicle bought last
inline constexpr const char* kLevelsUnlocked = "LevelsUnlocked";  // int: highest task-based level, from 1
inline constexpr const char* kFirstCycle = "FirstCycle";          // flag: a level has been started

// Settings
inline constexpr const char* kSoundVolume = "SoundVolume";            // float 0..1
inline constexpr const char* kMusicVolume = "MusicVolume";            // float 0..1
inline constexpr const char* kStartSoundVolume = "StartSoundVolume";  // flag: a sound slider was moved
inline constexpr const char* kStartMusicVolume = "StartMusicVolume";  // flag: a music slider was moved
inline constexpr const char* kSoundSystem = "SoundSystem";            // flag: menu sound effects muted
inline constexpr const char* kMusicSystem = "MusicSystem";            // flag: menu music muted
inline constexpr const char* kSteer = "Steer";                        // int: 0 wheel, 1 buttons, 2 tilt
inline constexpr const char* kRateUs = "RateUs";                      // flag: agreed to rate the game
inline constexpr const char* kConsent = "Consent";                    // flag: consent accepted

// Graphics options (written by the menu kit's options screen, read when the options component
// is created); the kit names them.
inline constexpr const char* kUMPQuality = OptionKeys::quality;
inline constexpr const char* kUMPAnisoStropic = OptionKeys::anisotropic;
inline constexpr const char* kUMPAntiAliasing = OptionKeys::anti_aliasing;
inline constexpr const char* kUMPBlendWeight = OptionKeys::blend_weight;
inline constexpr const char* kUMPVSync = OptionKeys::vsync;
inline constexpr const char* kUMPVolumen = OptionKeys::volume;
inline constexpr const char* kUMPResolution = OptionKeys::resolution;
inline constexpr const char* kUMPFullScreen = OptionKeys::full_screen;

// Before the player first moves a slider, menus use this volume instead of the stored one.
inline constexpr float kUntouchedVolume = 0.5f;

inline std::string Star(int level) { return kStarPrefix + std::to_string(level); }
inline std::string Time(int level) { return kTimePrefix + std::to_string(level); }
inline std::string Car(int vehicle) { return kCarPrefix + std::to_string(vehicle); }

}  // namespace nr::game::keys
