// The visible body: shown in third person, following the stance.
#include "kits/fps/visible_body.h"

#include "engine/core/game_object.h"
#include "kits/fps/camera_control.h"
#include "kits/fps/fps_rigid_body_walker.h"

namespace nr {

NR_REGISTER_COMPONENT(VisibleBody)

void VisibleBody::awake() {
  if (!walker) walker = object().get_component_in_parent<FPSRigidBodyWalker>(true);
}

void VisibleBody::late_update() {
  GameObject* model = bodyModel.get();
  if (!model) return;
  // Taken once, before the first squat is applied. Reading the scale again later would multiply
  // one squat by another and shrink the model.
  if (!rest_taken_) {
    rest_scale_ = model->transform().local_scale();
    rest_taken_ = true;
  }
  CameraControl* cam = view.get();
  const bool show = cam && cam->thirdPersonActive;
  if (model->active_self() != show) model->set_active(show);
  if (!show) return;
  const FPSRigidBodyWalker* w = walker.get();
  // Prone is tested first, so it wins if both flags are set. A model with a rest height scale of 2
  // gets 1.3 crouched and 0.6 prone.
  const float squat = !w ? 1.0f : w->prone ? 0.3f : w->crouched ? 0.65f : 1.0f;
  model->transform().set_local_scale({rest_scale_.x, rest_scale_.y * squat, rest_scale_.z});
}

}  // namespace nr
