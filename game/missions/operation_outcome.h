// OperationOutcome: how an operation ends for the player. The win (every task done) shows the win
// panel once the level controller has recorded it, with the time since the first task began; the
// loss (the soldier's hit points at 0) shows the loss panel. The first outcome stands: a soldier
// hit after the last task is still a winner, and tasks finished after his death win nothing.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/reflect/ref_codec.h"
#include "engine/reflect/type_builder.h"

namespace nr {
class FPSPlayer;
class Text;
}  // namespace nr

namespace nr::game {

class LevelsController;

// In a scene: one, in a task-based gameplay scene, beside its panels. Its buttons: "Next
// operation" calls NextOperation (hidden after the last operation), "Operations" Operations,
// "Retry" Retry.
class OperationOutcome : public Component {
  NR_COMPONENT(OperationOutcome, Component)
 public:
  enum class Outcome { playing, won, lost };

  NR_REQUIRED(Ref<LevelsController>, levels, "the level controller of the operations");
  NR_FIELD(Ref<FPSPlayer>, soldier, "the soldier: the operation is lost when his hit points reach 0");
  NR_REQUIRED(Ref<GameObject>, winPanel, "shown once the win is recorded");
  NR_FIELD(Ref<Text>, winTime, "on the win panel: the time since the first task began");
  NR_FIELD(Ref<GameObject>, nextButton, "on the win panel: \"Next operation\", hidden after the last one");
  NR_REQUIRED(Ref<GameObject>, lossPanel, "shown when the soldier falls");

  static void reflect(TypeBuilder<OperationOutcome>& t);
  void update() override;

  Outcome outcome() const { return outcome_; }
  // Seconds from the first task's start to the last task's end (0 before the win).
  double time_taken() const { return taken_; }

  void NextOperation();
  void Operations();
  void Retry();

 private:
  void show_win();
  Outcome outcome_ = Outcome::playing;
  double started_ = -1;
  double taken_ = 0;
  bool win_shown_ = false;
  std::string text_;
};

}  // namespace nr::game
