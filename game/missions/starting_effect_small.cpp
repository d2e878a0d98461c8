// StartingEffectSmall: a two-camera shot with typed captions.
#include "game/missions/starting_effect_small.h"

#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/core/game.h"
#include "game/core/general_model.h"
#include "game/core/model.h"
#include "game/missions/ui_text_type_writer.h"

namespace nr::game {

// Enabling the object sets the main light, types the first caption and books ChangeCamera by name;
// that call swaps caption and camera, and disabling hides the caption widget. The first two do
// nothing once isForceStopped is set. The typing runs in the widget's UITextTypeWriter, which
// starts over each time the widget is enabled.
NR_REGISTER_COMPONENT(StartingEffectSmall)

void StartingEffectSmall::reflect(TypeBuilder<StartingEffectSmall>& t) {
  using S = StartingEffectSmall;
  t.op("ChangeCamera", &S::ChangeCamera);
}

void StartingEffectSmall::check_data(std::vector<std::string>& problems) const {
  if (const GameObject* caption = TextShow.get(); caption && !caption->get_component<UITextTypeWriter>())
    problems.push_back("TextShow: " + caption->path() + " has no UITextTypeWriter");
}

void StartingEffectSmall::ShowCaption(const std::string& caption, float slowness) {
  GameObject& show = *TextShow;
  auto* writer = show.get_component<UITextTypeWriter>();
  if (!writer) throw_scene_error("TextShow " + show.path() + " has no UITextTypeWriter");
  // Text and slowness go in before activation: the typewriter's on_enable takes the widget's text
  // as its story, blanks it and starts typing.
  writer->txt->set_text(caption);
  writer->slow = slowness;
  show.set_active(true);
}

void StartingEffectSmall::on_enable() {
  if (isForceStopped) return;
  // A scene without a main light still plays its shots.
  world().guarded(this, "MyDirectionalLight",
                  [this] { game().model->general->MyDirectionalLight->set_active(!isLightOff); });
  ShowCaption(obj1, objective_speed1);
  // A switch still pending from an earlier showing of this shot would cut this one short.
  cancel_invoke("ChangeCamera");
  invoke("ChangeCamera", camTime);
}

void StartingEffectSmall::ChangeCamera() {
  // The delayed call can arrive after the shot has been hidden, and would then bring the caption
  // back.
  if (isForceStopped || !object().active_in_hierarchy()) return;
  // Hiding first makes the activation inside ShowCaption a fresh enable; a widget left active
  // would not restart its typing.
  TextShow->set_active(false);
  ShowCaption(obj2, objective_speed2);
  cam1->set_active(false);
  cam2->set_active(true);
}

void StartingEffectSmall::on_disable() {
  if (GameObject* show = TextShow.get()) show->set_active(false);
}

}  // namespace nr::game
