// What the menu screens share: the preferences store, the run's ad breaks, the menu volume rule
// and the music source on the main camera.
#pragma once

#include "engine/core/world.h"
#include "game/services/ad_breaks.h"

namespace nr {
class AudioSource;
class Component;
class Preferences;
}  // namespace nr

namespace nr::game {

class SceneController;

// The run's navigator; null, with a warning naming `step` and the screen, when the screen was
// opened without one (straight from the command line, in a test).
SceneController* run_navigator(const Component& screen, const char* step);

// The world's preferences store; a scene error when the program has none.
Preferences& menu_prefs(const World& world);

// Until the player has once moved the matching slider (its flag is 1), screens play at 0.5
// rather than the stored volume.
float menu_volume(const Preferences& prefs, const char* moved_flag_key, const char* volume_key);

// The audio source of the scene's main camera, which plays the music; null when there is none.
AudioSource* main_camera_source(const World& world);

// Applies the menu volume rule to the music on the main camera and to a screen's own source.
void apply_menu_volumes(const World& world, AudioSource* screen_source);

}  // namespace nr::game
