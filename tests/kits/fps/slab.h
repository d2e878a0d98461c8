// A static box for the kit's physics tests: ground, roofs, walls and ramps.
#pragma once

#include <string>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"

namespace nr::test {

inline GameObject& slab(World& world, const std::string& name, Vec3 pos, Vec3 size, Quat rot = {}) {
  GameObject& g = world.create_object(name);
  g.transform().set_rotation(rot);
  g.transform().set_position(pos);
  g.add_component<BoxCollider>().set_size(size);
  return g;
}

}  // namespace nr::test
