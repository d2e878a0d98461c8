/*
 * Gives the menu screens shared access to the preferences, the navigator and the camera's music
 * source. It also applies the stored volumes when a screen opens. Music and sounds go through the
 * same rule in menu_volume, each with its own flag and volume key.
 */
#include "game/menus/menu_support.h"

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/prefs/preferences.h"
#include "game/core/pref_keys.h"
#include "game/menus/scene_controller.h"

namespace nr::game {

SceneController* run_navigator(const Component& screen, const char* step) {
  SceneController* nav = SceneController::instance.get();
  if (!nav) log::warn("{} ({}): {}: no SceneController in this run; nothing done", screen.object().path(), screen.type().name, step);
  return nav;
}

Preferences& menu_prefs(const World& world) {
  return Preferences::of(world);
}

// A flag of 1 with a stored 0.8 gives 0.8; any other flag value gives kUntouchedVolume.
float menu_volume(const Preferences& prefs, const char* moved_flag_key, const char* volume_key) {
  return prefs.get_int(moved_flag_key) == 1 ? prefs.get_float(volume_key) : keys::kUntouchedVolume;
}

AudioSource* main_camera_source(const World& world) {
  GameObject* camera = world.main_camera();
  return camera ? camera->get_component<AudioSource>() : nullptr;
}

// Either source may be null and is then skipped, without affecting the other.
void apply_menu_volumes(const World& world, AudioSource* screen_source) {
  const Preferences& prefs = menu_prefs(world);
  if (AudioSource* music = main_camera_source(world))
    music->set_volume(menu_volume(prefs, keys::kStartMusicVolume, keys::kMusicVolume));
  if (screen_source) screen_source->set_volume(menu_volume(prefs, keys::kStartSoundVolume, keys::kSoundVolume));
}

}  // namespace nr::game
