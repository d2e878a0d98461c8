// UITextTypeWriter: reveals a text widget's text one character at a time.
#pragma once

#include <string>

#include "engine/sequence/sequence.h"
#include "game/core/game_elements.h"

namespace nr {
class Text;
}

namespace nr::game {

// On a caption object, next to its text widget. Each time the object is shown, the text the
// widget holds is typed out again from the start; hiding it stops the typing where it is.
class UITextTypeWriter : public Component {
  NR_COMPONENT(UITextTypeWriter, Component)
 public:
  // Seconds per character at slowness 1.
  static constexpr float kSecondsPerCharacter = 0.055f;

  NR_REQUIRED(Ref<Text>, txt, "the text widget typed into");
  NR_FIELD(std::string, story, "written by the game: the text being typed");
  NR_FIELD(float, slow, "slowness: each character takes slow × 0.055 s (1 by default)") = 1.0f;

  void on_enable() override;
  void on_disable() override;

 private:
  Sequence PlayText();
};

}  // namespace nr::game
