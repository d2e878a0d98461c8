#include "game/core/sound_model.h"

#include "engine/audio/audio_source.h"

namespace nr::game {

NR_REGISTER_COMPONENT(SoundModel)

void SoundModel::reflect(TypeBuilder<SoundModel>& t) {
  using M = SoundModel;
  t.field("CameraSource", &M::CameraSource);
  t.field("PanelsSource", &M::PanelsSource);
  t.field("LevelsSource", &M::LevelsSource);
  t.field("ButtonSource", &M::ButtonSource);
  t.field("OtherSource1", &M::OtherSource1);
  t.field("OtherSource2", &M::OtherSource2);
  t.field("GamePlay", &M::GamePlay);
  t.field("PauseMenu", &M::PauseMenu);
  t.field("LevelComplete", &M::LevelComplete);
  t.field("LevelFailed", &M::LevelFailed);
  t.field("LevelFailedJason", &M::LevelFailedJason);
  t.field("LevelFailedDog", &M::LevelFailedDog);
  t.field("ButtonClick", &M::ButtonClick);
  t.field("ObjectiveMenu", &M::ObjectiveMenu);
  t.field("OtherClip1", &M::OtherClip1);
  t.field("OtherClip2", &M::OtherClip2);
}

}  // namespace nr::game
