// The object pool: copies made at load, handed out and taken back.
#include "kits/fps/object_pool.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

namespace nr {

// Copies are instantiated inactive under the pool object, and a copy's own active flag is the only
// record of whether it is free. Spawning looks for an inactive copy, places it and activates it;
// recycling deactivates it, and so does any other code that switches it off. Each pool's next
// index moves round the copies so that they are used in turn.
NR_REGISTER_COMPONENT(ObjectPool)

namespace {
constexpr int kDefaultSize = 8;
}

void ObjectPool::check_data(std::vector<std::string>& problems) const {
  for (size_t i = 0; i < pooledObjects.size(); ++i)
    if (!pooledObjects[i].was_set()) problems.push_back("pooledObjects[" + std::to_string(i) + "]: not set");
  for (size_t i = 0; i < poolSizes.size(); ++i)
    if (poolSizes[i] < 1) problems.push_back("poolSizes[" + std::to_string(i) + "]: needs at least 1 copy");
}

void ObjectPool::start() { warm(); }

void ObjectPool::warm() {
  // Spawning calls this too, so a spawn that comes before start() still finds its copies.
  if (warmed_) return;
  warmed_ = true;
  pools_.resize(pooledObjects.size());
  for (size_t i = 0; i < pooledObjects.size(); ++i) {
    GameObject* original = pooledObjects[i].get();
    // A missing original leaves an empty pool, so the indices after it keep their meaning.
    if (!original) continue;
    const int n = i < poolSizes.size() ? std::max(1, poolSizes[i]) : kDefaultSize;
    for (int k = 0; k < n; ++k) {
      GameObject& copy = world().instantiate(*original, InstantiateOptions{.parent = &object(), .active = false});
      pools_[i].items.emplace_back(&copy);
    }
  }
}

GameObject* ObjectPool::SpawnPooledObj(int index, Vec3 position, Quat rotation) {
  warm();
  if (index < 0 || size_t(index) >= pools_.size() || pools_[size_t(index)].items.empty()) {
    if (std::find(warned_.begin(), warned_.end(), index) == warned_.end()) {
      warned_.push_back(index);
      log::warn("{}: no pool {} ({} pools); nothing spawned", object().path(), index, pools_.size());
    }
    return nullptr;
  }
  Pool& p = pools_[size_t(index)];
  // A free copy first; with all of them out, the oldest handed out goes again.
  GameObject* pick = nullptr;
  // The search starts at next and wraps: with 4 copies, next at 2 and copy 2 out, a free copy 3 is
  // picked and next becomes 0.
  for (size_t k = 0; k < p.items.size() && !pick; ++k) {
    GameObject* o = p.items[(p.next + k) % p.items.size()].get();
    if (o && !o->active_self()) {
      pick = o;
      p.next = (p.next + k + 1) % p.items.size();
    }
  }
  if (!pick) {
    // Copies that no longer exist are skipped; if none is left, the spawn returns null.
    for (size_t k = 0; k < p.items.size() && !pick; ++k) {
      pick = p.items[p.next].get();
      p.next = (p.next + 1) % p.items.size();
    }
    if (!pick) return nullptr;
    // Switched off first so that the activation below is a real change of state for the reused
    // copy.
    pick->set_active(false);
  }
  // Reparented before it is placed, so the position and rotation set next are final.
  if (pick->parent() != &object()) pick->set_parent(&object(), false);
  pick->transform().set_position_and_rotation(position, rotation);
  pick->set_active(true);
  return pick;
}

void ObjectPool::RecyclePooledObj(int index, GameObject* obj) {
  (void)index;
  if (!obj) return;
  obj->set_active(false);
  if (obj->parent() != &object()) obj->set_parent(&object(), false);
}

int ObjectPool::active_count(int index) const {
  if (index < 0 || size_t(index) >= pools_.size()) return 0;
  int n = 0;
  for (auto& o : pools_[size_t(index)].items)
    if (o && o->active_self()) ++n;
  return n;
}

int ObjectPool::copies(int index) const {
  return index >= 0 && size_t(index) < pools_.size() ? int(pools_[size_t(index)].items.size()) : 0;
}

}  // namespace nr
