// CrashController: turns a vehicle or prop that an explosion hits into a wreck.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/ref_codec.h"
#include "engine/reflect/type_builder.h"
#include "engine/sequence/sequence.h"

namespace nr::game {

// On a vehicle or prop that explosions can wreck (physics layer 10 or 13, so that an explosive
// object's blast finds it).
// Crash() runs the sequence once per call; the waits are game time, so a paused game holds it.
class CrashController : public Component {
  NR_COMPONENT(CrashController, Component)
 public:
  NR_FIELD(Ref<GameObject>, body,
           "optional: the part left behind as the wreck; it breaks loose (becomes a top-level object where it stands) "
           "0.05 s after the blast");
  NR_FIELD(
      Ref<GameObject>, fire,
      "parent of the fire and smoke effects, all inactive until the crash; every child is switched on with the break");
  NR_FIELD(bool, shouldDestroyGameObject, "the rest of the object is removed 1 s after the break") = true;

  void Crash();
  // Crash() has been called: a wreck, which a reset does not put back on the road.
  bool crashed() const { return crashed_; }

  static void reflect(TypeBuilder<CrashController>& t);

 private:
  Sequence Crashing();
  bool crashed_ = false;
};

}  // namespace nr::game
