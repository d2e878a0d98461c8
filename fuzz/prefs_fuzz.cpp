// Fuzz target: a preferences file of random bytes. Opening it reads it, sets it aside as damaged
// or leaves a newer store alone; reads, a write and a commit then work on what was opened.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log/log.h"
#include "engine/prefs/preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  static const fs::path dir = [] {
    nr::log::set_stderr(false);
    // Memory-backed where there is one: each run writes a database.
    fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path d = base / ("nightrun-prefs-fuzz-" + std::to_string(getpid()));
    fs::create_directories(d);
    return d;
  }();
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) fs::remove(e.path(), ec);
  const std::string path = (dir / "prefs.sqlite3").string();
  {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  {
    auto p = nr::Preferences::open(path);
    (void)p->dump();
    (void)p->get_int("Level");
    (void)p->get_string("Cash");
    p->set_int("Level", 3);
    p->commit();
    if (p->get_int("Level") != 3) __builtin_trap();
  }
  nr::log::clear_recent();
  return 0;
}
