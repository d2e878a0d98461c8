// GrenadeProjectile: a thrown grenade. It bounces as a rigid body while its fuse burns
// (fuseTimeAmt seconds, set by the throw); when the fuse ends it deals fatal damage to its own
// explosive object (the explosive damage receiver on it, which makes the blast) and, with none,
// simply goes back to its pool.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"

namespace nr {

class GrenadeProjectile : public Component {
  NR_COMPONENT(GrenadeProjectile, Component)
 public:
  NR_FIELD(float, fuseTimeAmt, "state: seconds left on the fuse when thrown") = 2;
  NR_FIELD(int, objectPoolIndex, "the pool it goes back to after a fuse without an explosive") = 0;
  NR_FIELD(float, fatalDamage, "damage the fuse deals to its own explosive object") = 100000;

  // The throw: the fuse starts burning.
  void light(float fuse);
  void update() override;

  bool burning() const { return burning_; }
  double fuse_ends_at() const { return ends_; }
  int fuses_ended() const { return ended_; }

 private:
  bool burning_ = false;
  double ends_ = 0;
  int ended_ = 0;
};

}  // namespace nr
