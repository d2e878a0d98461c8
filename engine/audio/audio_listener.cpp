// AudioListener: registration with the audio service and the global volume and pause.
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

namespace nr {

// Hands the static volume and pause calls to the world's AudioSystem, which holds the values, and
// puts enabled components on that service's listener list, whose last entry is the ear for 3D
// sources.
NR_REGISTER_COMPONENT(AudioListener)

namespace {
AudioSystem* need_system(World& world, const char* what) {
  AudioSystem* s = AudioSystem::of(world);
  if (!s) log::warn("AudioListener {}: this world has no audio service", what);
  return s;
}
}  // namespace

float AudioListener::volume(const World& world) {
  AudioSystem* s = AudioSystem::of(world);
  return s ? s->listener_volume() : 1.0f;
}

void AudioListener::set_volume(World& world, float volume) {
  if (AudioSystem* s = need_system(world, "volume")) s->set_listener_volume(volume);
}

bool AudioListener::paused(const World& world) {
  AudioSystem* s = AudioSystem::of(world);
  return s && s->listener_paused();
}

void AudioListener::set_paused(World& world, bool paused) {
  if (AudioSystem* s = need_system(world, "pause")) s->set_listener_paused(paused);
}

void AudioListener::on_enable() {
  // The lookup is repeated at each enable until it finds a service, so a listener enabled too
  // early registers at a later enable.
  if (!system_) system_ = AudioSystem::of(world());
  if (system_ && !registered_) {
    // Registration appends, so disabling and enabling a listener again makes it the ear.
    system_->add_listener(*this);
    registered_ = true;
  }
}

void AudioListener::on_disable() {
  if (system_ && registered_) {
    system_->remove_listener(*this);
    registered_ = false;
  }
}

}  // namespace nr
