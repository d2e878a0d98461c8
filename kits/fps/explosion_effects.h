// ExplosionEffects: what a blast looks like, beside the impact-effects service on the player's
// character (WeaponEffects::ExplosionEffect hands each blast to it). A burst is a flash that
// swells and fades, a light that lights the surroundings for a moment, debris thrown up and out
// that falls back under gravity, and a scorch mark left on the ground below the blast, fading
// after scorch_time. Bursts come from a pool filled when the service starts, so a blast creates
// nothing; past the pool's size the oldest burst is reused.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vec3.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/primitive_mesh.h"

namespace nr {

class ExplosionEffects : public Component {
  NR_COMPONENT(ExplosionEffects, Component)
 public:
  NR_FIELD(int, pool_size, "bursts on screen at once; the oldest is reused past that") = 4;
  NR_FIELD(float, flash_size, "width of the flash at its largest, in metres") = 4;
  NR_FIELD(float, flash_time, "seconds the flash lasts") = 0.35f;
  NR_FIELD(float, light_intensity, "brightness of the blast's light at its start") = 10;
  NR_FIELD(float, light_range, "how far the blast's light reaches, in metres") = 20;
  NR_FIELD(float, light_time, "seconds the light takes to die out") = 0.6f;
  NR_FIELD(int, debris_count, "pieces of debris thrown by each blast") = 10;
  NR_FIELD(float, debris_speed, "metres a second the debris leaves the blast at, at most") = 11;
  NR_FIELD(float, debris_time, "seconds the debris flies before it disappears") = 1.8f;
  NR_FIELD(float, scorch_size, "width of the scorch mark, in metres") = 3.5f;
  NR_FIELD(float, scorch_time, "seconds the scorch mark stays before it fades out") = 20;
  NR_FIELD(float, scorch_reach, "the ground is looked for this far below the blast") = 4;

  void start() override;
  void update() override;

  // A burst at `position`.
  void Explode(Vec3 position);

  uint64_t explosions_shown() const { return shown_; }
  // Bursts whose flash or light still shows, debris pieces in the air, scorch marks left.
  int flashes_showing() const;
  int debris_flying() const;
  int scorches_showing() const;

 private:
  struct Piece {
    Ref<GameObject> obj;
    Vec3 velocity{};
    Vec3 spin{};
  };
  struct Burst {
    Ref<GameObject> flash, light, scorch;
    std::vector<Piece> debris;
    double born = -1;
    float floor = 0;  // where the debris comes to rest
  };
  void warm();
  GameObject& make_piece(const char* name, PrimitiveShape shape, Color color);
  void place_scorch(Burst& b, Vec3 position);
  std::vector<Burst> bursts_;
  size_t next_ = 0;
  uint64_t shown_ = 0;
  bool warmed_ = false;
};

}  // namespace nr
