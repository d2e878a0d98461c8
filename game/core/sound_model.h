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
  NR_REQUIRED(Ref<AudioSource>, CameraSource, "plays the music on the camera");
  NR_REQUIRED(Ref<AudioSource>, PanelsSource, "plays the panel jingles");
  NR_REQUIRED(Ref<AudioSource>, LevelsSource, "plays the level sounds");
  NR_REQUIRED(Ref<AudioSource>, ButtonSource, "plays the button clicks");
  NR_REQUIRED(Ref<AudioSource>, OtherSource1, "spare source");
  NR_REQUIRED(Ref<AudioSource>, OtherSource2, "spare source");
  NR_FIELD(ClipRef, GamePlay, "music in play");
  NR_FIELD(ClipRef, PauseMenu, "music while paused");
  NR_FIELD(ClipRef, LevelComplete, "jingle: a won level");
  NR_FIELD(ClipRef, LevelFailed, "jingle: a lost level");
  NR_FIELD(ClipRef, LevelFailedJason, "jingle: caught by Jason");
  NR_FIELD(ClipRef, LevelFailedDog, "jingle: caught by the dog");
  NR_FIELD(ClipRef, ButtonClick, "the button click");
  NR_FIELD(ClipRef, ObjectiveMenu, "music on the objective panel");
  NR_FIELD(ClipRef, OtherClip1, "spare clip");
  NR_FIELD(ClipRef, OtherClip2, "spare clip");
};

}  // namespace nr::game
