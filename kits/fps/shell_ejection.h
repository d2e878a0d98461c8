// ShellEjection: a spent case thrown from a weapon's ejection port, on every pooled shell. The
// weapon links it and calls InitializeShell(); the case then flies as a rigid body, and after
// lifetime seconds goes back to its pool (RBPoolIndex).
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"

namespace nr {

class FPSPlayer;
class Rigidbody;

class ShellEjection : public Component {
  NR_COMPONENT(ShellEjection, Component)
 public:
  NR_FIELD(float, lifetime, "seconds a case lies before it goes back to the pool") = 5;
  Ref<GameObject> playerObj, gunObj;
  bool dzAiming = false;
  Ref<Rigidbody> PlayerRigidbodyComponent, RigidbodyComponent;
  Ref<Component> WeaponBehaviorComponent;
  Ref<FPSPlayer> FPSPlayerComponent;
  int RBPoolIndex = 0;

  static void reflect(TypeBuilder<ShellEjection>& t);
  void InitializeShell();
  void update() override;

 private:
  double until_ = -1;
};

}  // namespace nr
