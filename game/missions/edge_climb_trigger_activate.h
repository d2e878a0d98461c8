// EdgeClimbTriggerActivate: arms a second trigger volume (a climb edge, a loft) when anything
// enters its own volume.
//
// In a scene: on an object with a trigger collider. triggerToActivate is the box volume to
// switch on; it is left on for good.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"

namespace nr {
class BoxCollider;
}

namespace nr::game {

class EdgeClimbTriggerActivate : public Component {
  NR_COMPONENT(EdgeClimbTriggerActivate, Component)
 public:
  NR_REQUIRED(Ref<BoxCollider>, triggerToActivate,
              "the box volume switched on (for good) when anything enters this one");

  void on_trigger_enter(Collider& other) override;
};

}  // namespace nr::game
