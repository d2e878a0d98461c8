// PlayMode: which other clips a play or a cross-fade stops.
#pragma once

namespace nr {

enum class PlayMode {
  stop_same_layer,  // the other clips of the played clip's layer
  stop_all,         // every other clip
};

}  // namespace nr
