// The thrown grenade's fuse.
#include "kits/fps/grenade_projectile.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/time/time.h"
#include "kits/fps/damage_receiver.h"
#include "kits/fps/object_pool.h"

namespace nr {

// light() stores an absolute end time and update() compares the clock with it, so lighting a
// burning grenade again simply restarts its fuse.
NR_REGISTER_COMPONENT(GrenadeProjectile)

void GrenadeProjectile::light(float fuse) {
  // Zero, negative, infinite and NaN fuses all become 0.2 seconds.
  fuseTimeAmt = std::isfinite(fuse) && fuse > 0 ? fuse : 0.2f;
  ends_ = time().time + fuseTimeAmt;
  burning_ = true;
}

void GrenadeProjectile::update() {
  if (!burning_ || time().time < ends_) return;
  // Cleared before the damage goes out, so one lighting ends only once.
  burning_ = false;
  ++ended_;
  if (DamageReceiver* boom = DamageReceiver::on(object(), DamageKind::explosive)) {
    Damage d;
    d.amount = fatalDamage;
    d.is_player = true;
    boom->ApplyDamage(d);
    return;
  }
  if (auto* pool = world().find_object_of_type<ObjectPool>()) pool->RecyclePooledObj(objectPoolIndex, &object());
}

}  // namespace nr
