// Transform: an object's placement. Local position, rotation and scale are stored; world values
// are derived through the parent chain (scale applies to children's positions, as in the common
// engine; a rotated non-uniform parent scale is approximated).
#pragma once

#include <cstdint>

#include "engine/math/quat.h"
#include "engine/math/vec3.h"

namespace nr {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  Vec3 local_position() const { return local_position_; }
  Quat local_rotation() const { return local_rotation_; }
  Vec3 local_scale() const { return local_scale_; }
  void set_local_position(Vec3 p);
  void set_local_rotation(Quat q);
  void set_local_scale(Vec3 s);
  Vec3 local_euler_angles() const { return local_rotation_.to_euler(); }
  void set_local_euler_angles(Vec3 e) { set_local_rotation(Quat::euler(e)); }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossy_scale() const;
  void set_position(Vec3 p);
  void set_rotation(Quat q);
  Vec3 euler_angles() const { return rotation().to_euler(); }
  void set_euler_angles(Vec3 e) { set_rotation(Quat::euler(e)); }
  // Copies a whole placement (world position and rotation), as the game's operations do.
  void set_position_and_rotation(Vec3 p, Quat q);

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }

  void translate(Vec3 world_delta) { set_position(position() + world_delta); }
  void rotate(Vec3 local_euler_degrees) { set_local_rotation(local_rotation_ * Quat::euler(local_euler_degrees)); }
  void look_at(Vec3 world_target, Vec3 up = Vec3::up());

  Vec3 transform_point(Vec3 local) const;
  Vec3 inverse_transform_point(Vec3 world) const;
  Vec3 transform_direction(Vec3 local) const { return rotation() * local; }
  Vec3 inverse_transform_direction(Vec3 world) const { return rotation().inverse() * world; }

  GameObject& object() const { return owner_; }
  // Moves on whenever any transform of the world changes, so that physics can resync cheaply.
  static uint64_t epoch() { return epoch_; }

 private:
  friend class GameObject;
  friend class World;
  static void touch() { ++epoch_; }
  GameObject& owner_;
  Vec3 local_position_{};
  Quat local_rotation_{};
  Vec3 local_scale_{1, 1, 1};
  static inline uint64_t epoch_ = 1;
};

}  // namespace nr
