// In the browser the preferences file lives in a folder the page keeps in IndexedDB; the
// folder is written back there after each commit, so a reload loses nothing committed.
#pragma once

namespace nr::web_storage {

// Starts writing the persistent folder back (once more after the write under way, if one is).
// Does nothing where the page mounted no persistent folder (under node).
void committed();

}  // namespace nr::web_storage
