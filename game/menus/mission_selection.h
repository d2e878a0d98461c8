// MissionSelection: the screen between the main menu and the level choosers. It leads to the
// level map and, once the task-based scenes are in the build, to their weapon selection.
#pragma once

#include <string>

#include "engine/audio/clip_ref.h"
#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"

namespace nr {
class AudioSource;
}  // namespace nr

namespace nr::game {

// On the mission screen's root object.
// Bind the buttons to BtnEvents with their names: "Levels" opens the level map, "Missions" the
// task-based set (through the run's SceneController), "Back" the main menu.
class MissionSelection : public Component {
  NR_COMPONENT(MissionSelection, Component)
 public:
  NR_REQUIRED(Ref<AudioSource>, ad, "plays the button click");
  NR_REQUIRED(ClipRef, btnclick, "the button click");

  static void reflect(TypeBuilder<MissionSelection>& t);
  void start() override;
  void BtnEvents(const std::string& name);
};

}  // namespace nr::game
