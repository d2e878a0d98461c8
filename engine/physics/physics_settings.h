// PhysicsSettings: the world's gravity and the layer collision matrix, from data/physics.json:
//
//   {"gravity": [0, -9.81, 0],
//    "ignore": [[10, 11], ["Player", "Water"], [2, 2]]}
//
// Each "ignore" entry names two layers (numbers 0..31 or names from layers.json) whose colliders
// pass through each other and do not trigger each other; a layer may be paired with itself. A
// missing file keeps the defaults: every layer meets every layer, gravity 9.81 down. A bad entry
// is skipped and reported (file, key, entry), the rest of the file still applies.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/vec3.h"

namespace nr {

class LayerTable;

class PhysicsSettings {
 public:
  PhysicsSettings();
  // Returns the problems, one line each; empty when the file is sound or absent.
  std::vector<std::string> load(const std::string& path, const LayerTable& layers);

  bool layers_collide(int a, int b) const;
  void set_layers_collide(int a, int b, bool collide);
  // The layers that layer `layer` meets, as bits.
  uint32_t collision_mask(int layer) const { return layer >= 0 && layer < 32 ? masks_[layer] : 0u; }

  Vec3 gravity{0, -9.81f, 0};

 private:
  uint32_t masks_[32];
};

}  // namespace nr
