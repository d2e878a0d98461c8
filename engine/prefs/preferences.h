// Preferences: the persistent key-value store of the game's progress and settings. Each key
// holds one int32, float32 or string; the store lives in an SQLite database in the user's data
// folder and is stepped by the world as a service.
//
// The rules it keeps:
// - Reads come from memory, never from SQL. A missing key reads as the caller's default (0,
//   0.0, ""). A key holds one type: writing it with another type replaces value and type, and
//   reading it with the wrong type returns the default, as if the key were missing.
// - Writes change memory at once and become durable at the end of the frame that made them:
//   end_frame() commits all of the frame's writes in one transaction (WAL journal,
//   synchronous=NORMAL), so a crash of the process loses at most the current frame's writes.
//   flush() commits at once and also checkpoints the journal into the database file, which
//   syncs it: a flushed write survives a power loss too. Destroying the store commits.
// - A damaged file (not a database, corrupted, or not laid out as a preferences store) is never
//   deleted: open() renames it to "<path>.damaged-<UTC time>" (a numeric suffix when taken),
//   reports it in the log and through set_aside_path(), and starts a fresh store at the path.
//   A store written by a newer version of the game is left untouched: what this build can read
//   of it is shown, and changes stay in memory for the session.
// - A store that can be read but not written (a read-only file or folder, a disk too full for
//   its journal) is still read: the session logs that its changes will not be kept, and the next
//   commits try again.
// - The store never fails visibly. A commit that cannot be written (disk full, file or folder
//   removed, location unusable) is logged once, the values stay in memory and the next commit
//   tries again; a file removed under the store is created anew with every value in memory.
// - Keys are any byte strings, case-sensitive, always passed to SQLite as bound parameters.
// - Single-threaded: the main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/service.h"
#include "engine/json/json_value.h"

namespace nr {

class Preferences final : public Service {
 public:
  // Opens the store at `path`, creating its folders and the file when missing; ":memory:" keeps
  // a private in-memory database (tests). Never null: when the location cannot be used the
  // store keeps its values in memory, logs why, and tries again at each commit.
  static std::unique_ptr<Preferences> open(const std::string& path);
  // $XDG_DATA_HOME/nightrun/prefs.sqlite3, else $HOME/.local/share/nightrun/prefs.sqlite3.
  static std::string default_path();
  // The world's store; a scene error when the program runs without one.
  static Preferences& of(const World& world);

  ~Preferences() override;
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  const char* service_name() const override { return "Preferences"; }
  void end_frame(World&) override { commit(); }

  int32_t get_int(std::string_view key, int32_t def = 0) const;
  float get_float(std::string_view key, float def = 0.0f) const;
  std::string get_string(std::string_view key, std::string_view def = {}) const;
  void set_int(std::string_view key, int32_t value);
  void set_float(std::string_view key, float value);
  void set_string(std::string_view key, std::string_view value);
  bool has_key(std::string_view key) const;
  void delete_key(std::string_view key);
  void delete_all();

  // The end-of-frame commit: writes every change since the last commit in one transaction.
  // Returns true when nothing is left pending.
  bool commit();
  // Commits now and syncs the database file to disk. Returns true when nothing is left pending.
  bool flush();

  // Every key and its value, sorted by key (floats as their shortest decimal form).
  JsonValue dump() const;

  const std::string& path() const { return path_; }
  // Where open() moved a damaged file, or empty.
  const std::string& set_aside_path() const { return set_aside_path_; }
  // Whether changes are waiting for a commit (the last one may have failed).
  bool has_pending() const { return wipe_ || !dirty_.empty() || !deleted_.empty(); }

 private:
  struct Entry {
    std::variant<int32_t, float, std::string> value;
    bool dirty = false;  // changed since the last successful commit
  };
  using Map = std::map<std::string, Entry, std::less<>>;
  using Node = Map::value_type;
  struct Store;  // the connection and its prepared statements

  explicit Preferences(std::string path);
  Node& node_for(std::string_view key, bool& inserted);
  void mark_dirty(Node& node);
  bool connect();
  int write_pending(std::string& error);
  void report_failure(const std::string& what);

  std::string path_;
  std::string set_aside_path_;
  Map values_;
  std::vector<Node*> dirty_;          // map nodes are stable: no copy of the key per write
  std::vector<std::string> deleted_;  // keys deleted since the last commit
  bool wipe_ = false;                 // delete_all() since the last commit
  bool connected_once_ = false;
  bool newer_layout_ = false;     // a newer build's store: read, never written
  bool failing_ = false;          // a failure has been logged; silent until a commit succeeds
  std::unique_ptr<Store> store_;  // null while the file cannot be used
};

}  // namespace nr
