// ObjectPool: copies of effect objects (spent cases, projectiles, bullet marks) made when the
// scene loads and handed out again and again, so steady firing creates nothing. Each pool
// index has an original (an inactive scene object, usually a child of the pool) and a count of
// copies; a pool whose copies are all out hands out its oldest one again.
//
// The game relies on: SpawnPooledObj(index, position, rotation) and RecyclePooledObj(index,
// object); pool indices are checked by the weapons' scene checks through pool_count().
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/quat.h"
#include "engine/math/vec3.h"
#include "engine/reflect/type_builder.h"

namespace nr {

class ObjectPool : public Component {
  NR_COMPONENT(ObjectPool, Component)
 public:
  NR_FIELD(std::vector<Ref<GameObject>>, pooledObjects, "the original of each pool index (inactive scene objects)");
  NR_FIELD(std::vector<int>, poolSizes, "copies made of each original (missing: 8)");

  void start() override;
  void check_data(std::vector<std::string>& problems) const override;

  // A copy of the original at `index`, active, at that placement; null for an index the pool
  // does not have (logged once per index).
  GameObject* SpawnPooledObj(int index, Vec3 position, Quat rotation);
  // Puts a copy back: inactive, under the pool again.
  void RecyclePooledObj(int index, GameObject* obj);

  int pool_count() const { return int(pooledObjects.size()); }
  // Copies of pool `index` out in the scene now, and copies made in all.
  int active_count(int index) const;
  int copies(int index) const;

 private:
  struct Pool {
    std::vector<Ref<GameObject>> items;
    size_t next = 0;
  };
  void warm();
  std::vector<Pool> pools_;
  std::vector<int> warned_;
  bool warmed_ = false;
};

}  // namespace nr
