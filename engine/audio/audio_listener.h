// AudioListener: the ear of the scene, usually on the main camera. 3D sources are heard from
// the position and right-hand side of the latest listener enabled. The listener's volume and
// pause are global to the world (static here, kept by the audio service): volume 0..1 scales
// every source; pause holds every voice while the audio clock runs on.
#pragma once

#include "engine/reflect/type_builder.h"

namespace nr {

class AudioSystem;

class AudioListener : public Component {
  NR_COMPONENT(AudioListener, Component)
 public:
  // Without an audio service the volume reads 1 and the pause false; setting them is logged.
  static float volume(const World& world);
  static void set_volume(World& world, float volume);
  static bool paused(const World& world);
  static void set_paused(World& world, bool paused);

  void on_enable() override;
  void on_disable() override;

 private:
  AudioSystem* system_ = nullptr;
  bool registered_ = false;
};

}  // namespace nr
