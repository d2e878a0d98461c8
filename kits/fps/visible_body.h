// VisibleBody: the soldier's own body as others would see it, on the movement controller's
// visible body object. It is shown in third-person view only (in first person the camera sits
// inside it), squats while he crouches and lies down while he is prone; weaponModel is the
// weapon in its hands, where spent cases leave from in third person.
#pragma once

#include "engine/core/component.h"
#include "engine/math/vec3.h"
#include "engine/reflect/type_builder.h"

namespace nr {

class FPSRigidBodyWalker;
class CameraControl;

class VisibleBody : public Component {
  NR_COMPONENT(VisibleBody, Component)
 public:
  NR_REQUIRED(Ref<GameObject>, bodyModel, "the body's model, shown in third person");
  NR_FIELD(Ref<GameObject>, weaponModel, "the weapon model in the body's hands; optional");
  NR_FIELD(Ref<FPSRigidBodyWalker>, walker, "the movement controller it follows (null: the one above it)");
  NR_FIELD(Ref<CameraControl>, view, "the camera controller whose third-person view shows it");

  void awake() override;
  void late_update() override;

 private:
  Vec3 rest_scale_{1, 1, 1};
  bool rest_taken_ = false;
};

}  // namespace nr
