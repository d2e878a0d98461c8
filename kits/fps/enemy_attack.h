// EnemyAttack: what an enemy's AI calls when it closes in on its target. The game's own attack
// component implements it and sits on the same object as the AI.
#pragma once

namespace nr {

class EnemyAttack {
 public:
  virtual ~EnemyAttack() = default;
  // Starts a burst at the place the AI last saw its target.
  virtual void Fire() = 0;
};

}  // namespace nr
