// The world a fuzz target runs its inputs in: the game's own data, a fixed seed, and no log on
// stderr (a million runs of refusals would drown the fuzzer's own report).
#pragma once

#include <utility>

#include "engine/core/world.h"
#include "engine/log/log.h"

namespace nr::fuzz {

inline World* new_world() {
  log::set_stderr(false);
  WorldOptions o;
  o.data_dir = NR_DATA_DIR_FOR_FUZZ;
  o.seed = 1;
  return new World(std::move(o));  // kept for the whole run, like the fuzzer's own state
}

}  // namespace nr::fuzz
