/*
 * Copies Emscripten's in-memory files out to the browser's persistent storage, one sync at a time.
 */
#include <emscripten/emscripten.h>

#include "engine/prefs/web_storage.h"

namespace nr::web_storage {

namespace {

// Three calls during a running sync set `again` once, so one further sync covers them.
EM_JS(void, nr_sync_storage, (), {
  const s = Module.nrStorage;
  if (!s) return;
  if (s.busy) { s.again = true; return; }
  s.busy = true;
  const run = () => FS.syncfs(false, (err) => {
    if (err) console.error("preferences: the browser's storage refused the write", err);
    if (s.again) { s.again = false; run(); } else { s.busy = false; }
  });
  run();
});

}  // namespace

void committed() { nr_sync_storage(); }

}  // namespace nr::web_storage
