// In the browser, the page can ask the running game what it shows: the scene and where a widget
// is on the canvas. Tests and tools of the page use it to tap what a player would tap.
#pragma once

namespace nr {

class World;

namespace page_queries {

// The world the page's questions are about (null: none). The window's runner sets it.
void attach(World* world);

}  // namespace page_queries
}  // namespace nr
