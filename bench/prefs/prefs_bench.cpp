// The preferences store against raw SQLite doing the same work: a frame of writes committed at
// the frame's end (one transaction, prepared upsert, WAL with synchronous=NORMAL), and reads.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/prefs/preferences.h"

namespace {

// SQLite allocates and frees large buffers around each commit. With glibc's default, adaptive
// thresholds the heap top can be trimmed and grown again many times per commit (page faults
// dominate), and whether that happens depends on the heap's layout, not on the code measured.
// Fixed thresholds keep both sides of the comparison on equal terms.
const bool kMallocTuned = [] {
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  return true;
}();

class ScratchDir {
 public:
  ScratchDir() {
    char pattern[] = "/tmp/nr-prefs-bench-XXXXXX";
    path_ = mkdtemp(pattern);
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string file() const { return path_ + "/prefs.sqlite3"; }

 private:
  std::string path_;
};

std::vector<std::string> make_keys(int n) {
  std::vector<std::string> keys;
  for (int i = 0; i < n; ++i) keys.push_back("Star" + std::to_string(i));
  return keys;
}

constexpr int kKeys = 50;  // about as many keys as the game keeps

// The same layout, journal and statements the store uses, driven by hand.
struct RawStore {
  sqlite3* db = nullptr;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* select = nullptr;

  explicit RawStore(const std::string& path) {
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL CHECK (type IN (0, 1, 2)),"
                 " value ANY) STRICT, WITHOUT ROWID;",
                 nullptr, nullptr, nullptr);
    auto prep = [&](const char* sql, sqlite3_stmt** out) {
      sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
    };
    prep("BEGIN IMMEDIATE", &begin);
    prep("COMMIT", &commit);
    prep(
        "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
        &upsert);
    prep("SELECT type, value FROM prefs WHERE key = ?1", &select);
  }
  ~RawStore() {
    for (sqlite3_stmt* s : {begin, commit, upsert, select}) sqlite3_finalize(s);
    sqlite3_close(db);
  }
  void write(const std::string& key, int value) {
    sqlite3_bind_text(upsert, 1, key.data(), int(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert, 2, 0);
    sqlite3_bind_int(upsert, 3, value);
    sqlite3_step(upsert);
    sqlite3_reset(upsert);
  }
  void run(sqlite3_stmt* s) {
    sqlite3_step(s);
    sqlite3_reset(s);
  }
};

void BM_PrefsFrameWrites(benchmark::State& state) {
  ScratchDir dir;
  auto keys = make_keys(kKeys);
  auto prefs = nr::Preferences::open(dir.file());
  for (const std::string& k : keys) prefs->set_int(k, 0);
  prefs->commit();
  const int writes = int(state.range(0));
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (int i = 0; i < writes; ++i) prefs->set_int(keys[size_t(i)], frame + i);  // new values: real work
    prefs->commit();
  }
  state.SetItemsProcessed(state.iterations() * writes);
}
BENCHMARK(BM_PrefsFrameWrites)->Arg(1)->Arg(8);

void BM_RawSqliteFrameWrites(benchmark::State& state) {
  ScratchDir dir;
  auto keys = make_keys(kKeys);
  RawStore raw(dir.file());
  raw.run(raw.begin);
  for (const std::string& k : keys) raw.write(k, 0);
  raw.run(raw.commit);
  const int writes = int(state.range(0));
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    raw.run(raw.begin);
    for (int i = 0; i < writes; ++i) raw.write(keys[size_t(i)], frame + i);
    raw.run(raw.commit);
  }
  state.SetItemsProcessed(state.iterations() * writes);
}
BENCHMARK(BM_RawSqliteFrameWrites)->Arg(1)->Arg(8);

// A frame in which nothing was written: the end-of-frame commit has nothing to do.
void BM_PrefsIdleFrame(benchmark::State& state) {
  ScratchDir dir;
  auto prefs = nr::Preferences::open(dir.file());
  prefs->set_int("Level", 1);
  prefs->commit();
  for (auto _ : state) benchmark::DoNotOptimize(prefs->commit());
}
BENCHMARK(BM_PrefsIdleFrame);

void BM_PrefsRead(benchmark::State& state) {
  ScratchDir dir;
  auto keys = make_keys(kKeys);
  auto prefs = nr::Preferences::open(dir.file());
  for (size_t i = 0; i < keys.size(); ++i) prefs->set_int(keys[i], int(i));
  prefs->commit();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(prefs->get_int(keys[i]));
    i = (i + 7) % keys.size();
  }
}
BENCHMARK(BM_PrefsRead);

void BM_RawSqliteRead(benchmark::State& state) {
  ScratchDir dir;
  auto keys = make_keys(kKeys);
  RawStore raw(dir.file());
  raw.run(raw.begin);
  for (size_t i = 0; i < keys.size(); ++i) raw.write(keys[i], int(i));
  raw.run(raw.commit);
  size_t i = 0;
  for (auto _ : state) {
    const std::string& k = keys[i];
    sqlite3_bind_text(raw.select, 1, k.data(), int(k.size()), SQLITE_STATIC);
    int value = 0;
    if (sqlite3_step(raw.select) == SQLITE_ROW) value = sqlite3_column_int(raw.select, 1);
    sqlite3_reset(raw.select);
    benchmark::DoNotOptimize(value);
    i = (i + 7) % keys.size();
  }
}
BENCHMARK(BM_RawSqliteRead);

}  // namespace
