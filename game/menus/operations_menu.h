// OperationsMenu: the screen that lists the soldier's operations. Operation k is open when k is 1
// or the stored "LevelsUnlocked" is at least k; choosing an open one makes it the navigator's
// level and opens the weapon selection.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/clip_ref.h"
#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"

namespace nr {
class AudioSource;
class Button;
}  // namespace nr

namespace nr::game {

// On the operations screen's root object. Button k - 1 of `operations` calls ChooseOperation(k);
// `locks` holds, in the same order, what is shown over a closed operation (entries may be empty).
class OperationsMenu : public Component {
  NR_COMPONENT(OperationsMenu, Component)
 public:
  NR_FIELD(std::vector<Ref<Button>>, operations, "the operation buttons, operation 1 first");
  NR_FIELD(std::vector<Ref<GameObject>>, locks, "per operation, what is shown while it is closed (optional entries)");
  NR_FIELD(Ref<AudioSource>, ad, "plays the click (optional)");
  NR_FIELD(ClipRef, btnclick, "the click");

  static void reflect(TypeBuilder<OperationsMenu>& t);
  void check_data(std::vector<std::string>& problems) const override;
  void start() override;

  bool is_open(int operation) const;
  void ChooseOperation(int operation);
  // Back to the mission screen.
  void Back();

 private:
  void click();
};

}  // namespace nr::game
