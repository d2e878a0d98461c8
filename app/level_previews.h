// The level previews of the list menu: each level of the gameplay scene seen from its starting
// point, from behind and above the car's place, without the widgets, made small and written as
// PNG pictures (data/sprites/preview/levelN.png). `nightrun --write-previews DIR` runs it after
// the town or a level's start changes; the pictures are committed.
#pragma once

#include <string>

namespace nr::app {

class GameApp;

// 0 when every preview was written; 1 (logged) when the window or a file failed.
int write_level_previews(GameApp& app, const std::string& folder);

}  // namespace nr::app
