// SoundModel: the level's six audio sources and ten clips, used by the gameplay sound
// controller for the objective, gameplay, pause, win and loss states.
#pragma once

#include "engine/audio/clip_ref.h"
#include "game/core/game_elements.h"

namespace nr {
class AudioSource;
}

namespace nr::game {

class SoundModel : public GameElements {
  NR_COMPONENT(SoundModel, GameElements)
 public:
  Ref<AudioSource> CameraSource;
  Ref<AudioSource> PanelsSource;
  Ref<AudioSource> LevelsSource;
  Ref<AudioSource> ButtonSource;
  Ref<AudioSource> OtherSource1;
  Ref<AudioSource> OtherSource2;
  ClipRef GamePlay;
  ClipRef PauseMenu;
  ClipRef LevelComplete;
  ClipRef LevelFailed;
  ClipRef LevelFailedJason;
  ClipRef LevelFailedDog;
  ClipRef ButtonClick;
  ClipRef ObjectiveMenu;
  ClipRef OtherClip1;
  ClipRef OtherClip2;
  static void reflect(TypeBuilder<SoundModel>& t);
};

}  // namespace nr::game
