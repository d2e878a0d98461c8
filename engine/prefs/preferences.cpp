// Preferences: the in-memory map the game reads, and its SQLite file, committed once per frame.
//
// Sections: layout and damage checks · opening and setting aside · reads and writes · commits.
#include "engine/prefs/preferences.h"

#ifdef __EMSCRIPTEN__
#include "engine/prefs/web_storage.h"
#endif

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/prefs/sqlite_database.h"

namespace nr {

Preferences& Preferences::of(const World& world) {
  auto* p = world.service<Preferences>();
  if (!p) throw_scene_error("the game has no preferences store");
  return *p;
}

namespace fs = std::filesystem;

// ---- layout and damage checks ------------------------------------------------------------

namespace {

// Marks the file as ours ("NRPF") so that another program's database is never mistaken for it.
constexpr int64_t kApplicationId = 0x4E525046;
constexpr int64_t kLayoutVersion = 1;

// One row per key; the type column says how to read the value (0 int32, 1 float32, 2 string).
// STRICT keeps every value in the storage class it was written with. SQLite stores a NaN float
// as NULL, so a NULL float reads back as NaN.
constexpr const char* kCreateSql =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS prefs ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  type INTEGER NOT NULL CHECK (type IN (0, 1, 2)),"
    "  value ANY"
    ") STRICT, WITHOUT ROWID;"
    "PRAGMA application_id = 1314017350;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
static_assert(kApplicationId == 1314017350);

constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;
constexpr int kTypeString = 2;

// A busy file (another copy of the game writing) is waited for briefly, then retried next frame.
constexpr int kBusyTimeoutMs = 250;

constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// newer: a newer build's layout, read where its table still has our columns, never written.
enum class Health { fresh, ok, damaged, failed, newer };

struct Row {
  std::string key;
  std::variant<int32_t, float, std::string> value;
};

bool is_damage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The integrity check lists every fault on lines of its own; the log gets the first few.
std::string one_line(std::string_view text) {
  constexpr size_t kMax = 160;
  std::string out;
  for (char c : text.substr(0, kMax)) out += c == '\n' ? ' ' : c;
  if (text.size() > kMax) out += "...";
  return out;
}

bool query_int(SqliteDatabase& db, std::string_view sql, int64_t& out, int& rc) {
  SqliteStatement stmt = db.prepare(sql);
  if (!stmt) {
    rc = db.error_code();
    return false;
  }
  rc = stmt.step();
  if (rc != SQLITE_ROW) return false;
  out = stmt.column_int(0);
  return true;
}

// A stored float is a double that came from a float; an edited file may hold anything.
float to_float(double d) {
  if (std::isfinite(d) && std::fabs(d) > double(FLT_MAX)) return d > 0 ? INFINITY : -INFINITY;
  return float(d);
}

bool read_row(const SqliteStatement& select, Row& row) {
  using CT = SqliteStatement::ColumnType;
  row.key = std::string(select.column_text(0));
  CT ct = select.column_type(2);
  switch (select.column_int(1)) {
    case kTypeInt: {
      int64_t v = select.column_int(2);
      if (ct != CT::integer || v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return false;
      row.value = int32_t(v);
      return true;
    }
    case kTypeFloat:
      if (ct == CT::null)
        row.value = std::numeric_limits<float>::quiet_NaN();
      else if (ct == CT::real || ct == CT::integer)
        row.value = to_float(select.column_double(2));
      else
        return false;
      return true;
    case kTypeString:
      if (ct != CT::text) return false;
      row.value = std::string(select.column_text(2));
      return true;
    default:
      return false;
  }
}

// Looks at the file before SQLite does: SQLite drops a journal it cannot use beside a file it
// cannot read, and such a journal is part of what is set aside. A file that does not start as
// an SQLite database, or an empty file beside a journal, is damaged.
bool damaged_before_opening(const std::string& path, std::string& reason) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;  // missing (a fresh store) or for SQLite to judge
  const uintmax_t size = fs::file_size(path, ec);
  if (ec) return false;
  if (size == 0) {
    for (const char* suffix : kCompanions) {
      uintmax_t journal = fs::file_size(path + suffix, ec);
      if (!ec && journal > 0) {
        reason = "empty file beside a journal";
        return true;
      }
    }
    return false;
  }
  static constexpr char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
  char head[sizeof kMagic] = {};
  std::ifstream in(path, std::ios::binary);
  in.read(head, sizeof head);
  if (!in) return false;  // unreadable now: opening will say why, and the file stays
  if (std::memcmp(head, kMagic, sizeof kMagic) != 0) {
    reason = "file is not a database";
    return true;
  }
  return false;
}

// Checks an opened file and reads its rows. A file SQLite calls not-a-database or corrupt, a
// failed integrity check, or a layout other than ours is damaged; any other error (busy, I/O,
// permissions) is a failure to use it now, and the file is left alone.
Health examine(SqliteDatabase& db, std::vector<Row>& rows, std::string& reason) {
  auto fail = [&](int rc) {
    reason = db.error_message();
    return is_damage(rc) ? Health::damaged : Health::failed;
  };
  {
    SqliteStatement check = db.prepare("PRAGMA quick_check");
    if (!check) return fail(db.error_code());
    int rc = check.step();
    if (rc != SQLITE_ROW) return fail(rc);
    if (check.column_text(0) != "ok") {
      reason = "integrity check: " + one_line(check.column_text(0));
      return Health::damaged;
    }
  }
  int64_t app_id = 0, version = 0, objects = 0;
  int rc = SQLITE_OK;
  if (!query_int(db, "PRAGMA application_id", app_id, rc) || !query_int(db, "PRAGMA user_version", version, rc) ||
      !query_int(db, "SELECT count(*) FROM sqlite_schema", objects, rc))
    return fail(rc);
  if (objects == 0 && (app_id == 0 || app_id == kApplicationId)) return Health::fresh;
  if (app_id != kApplicationId) {
    reason = "not a preferences database";
    return Health::damaged;
  }
  const bool newer = version > kLayoutVersion;
  if (!newer && version != kLayoutVersion) {
    reason = "unknown layout version " + std::to_string(version);
    return Health::damaged;
  }
  std::string columns =
      db.query_text("SELECT group_concat(name, ',') FROM (SELECT name FROM pragma_table_info('prefs') ORDER BY cid)");
  if (newer) {
    // A newer build's store is not damaged: leave it for that build, and show what this build
    // can read of it.
    reason =
        "it was written by a newer version of the game (layout " + std::to_string(version) + ") and is left as it is";
    if (!columns.starts_with("key,type,value")) return Health::newer;
  } else if (columns != "key,type,value") {
    reason = "unexpected table layout";
    return Health::damaged;
  }
  SqliteStatement select = db.prepare("SELECT key, type, value FROM prefs");
  if (!select) return fail(db.error_code());
  Row row;
  while ((rc = select.step()) == SQLITE_ROW) {
    if (read_row(select, row))
      rows.push_back(std::move(row));
    else
      log::warn("preferences: ignoring the unreadable stored value of key \"{}\"", row.key);
  }
  if (rc != SQLITE_DONE) {
    if (newer) return Health::newer;
    return fail(rc);
  }
  return newer ? Health::newer : Health::ok;
}

// Reads the rows of a store that cannot be opened for writing (a read-only folder or file, a
// disk too full for the journal): first as a plain reader, then ignoring the journal's shared
// memory. Returns whether the rows were read.
bool read_only_rows(const std::string& path, std::vector<Row>& rows) {
  for (bool immutable : {false, true}) {
    SqliteDatabase db;
    rows.clear();
    std::string reason;
    if (db.open_read_only(path, immutable) != SQLITE_OK) continue;
    Health h = examine(db, rows, reason);
    if (h == Health::ok || h == Health::newer) return true;
  }
  rows.clear();
  return false;
}

// ---- opening and setting aside -----------------------------------------------------------

std::string utc_stamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

bool name_taken(const std::string& name) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(name, ec))) return true;
  for (const char* suffix : kCompanions)
    if (fs::exists(fs::symlink_status(name + suffix, ec))) return true;
  return false;
}

// Renames a damaged file (and its journal files) to "<path>.damaged-<UTC time>[-n]"; never
// overwrites anything. Returns the new name, or empty when it could not be moved.
std::string set_aside(const std::string& path) {
  const std::string base = path + ".damaged-" + utc_stamp();
  std::string target = base;
  for (int n = 1; name_taken(target); ++n) target = base + "-" + std::to_string(n);

  // Journal files first: one left beside the fresh store would be replayed into it.
  std::vector<std::string> moved;
  auto undo = [&] {
    std::error_code ignored;
    for (const std::string& suffix : moved) fs::rename(target + suffix, path + suffix, ignored);
  };
  std::error_code ec;
  for (const char* suffix : kCompanions) {
    if (!fs::exists(fs::symlink_status(path + suffix, ec))) continue;
    fs::rename(path + suffix, target + suffix, ec);
    if (ec) {
      undo();
      return {};
    }
    moved.emplace_back(suffix);
  }
  fs::rename(path, target, ec);
  if (ec) {
    undo();
    return {};
  }
  return target;
}

}  // namespace

struct Preferences::Store {
  SqliteDatabase db;  // declared first: the statements are finalized before it closes
  SqliteStatement begin, commit, rollback, upsert, remove, remove_all, checkpoint;

  // Journal mode, schema for a fresh file, and the statements every commit uses.
  bool prepare(bool fresh, std::string& reason) {
    // WAL + NORMAL: a commit is safe from a crash of the process without a sync per frame.
    db.query_text("PRAGMA journal_mode=WAL");
    if (db.exec("PRAGMA synchronous=NORMAL") != SQLITE_OK || (fresh && db.exec(kCreateSql) != SQLITE_OK)) {
      reason = db.error_message();
      if (db.in_transaction()) db.exec("ROLLBACK");
      return false;
    }
    begin = db.prepare("BEGIN IMMEDIATE");
    commit = db.prepare("COMMIT");
    rollback = db.prepare("ROLLBACK");
    upsert = db.prepare(
        "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value");
    remove = db.prepare("DELETE FROM prefs WHERE key = ?1");
    remove_all = db.prepare("DELETE FROM prefs");
    checkpoint = db.prepare("PRAGMA wal_checkpoint(PASSIVE)");
    if (!begin || !commit || !rollback || !upsert || !remove || !remove_all || !checkpoint) {
      reason = db.error_message();
      return false;
    }
    return true;
  }
};

std::string Preferences::default_path() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is invalid and ignored.
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/nightrun/prefs.sqlite3";
  std::string home;
  if (const char* h = std::getenv("HOME"); h && h[0])
    home = h;
  else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
    home = pw->pw_dir;
  if (home.empty()) return "nightrun/prefs.sqlite3";
  return home + "/.local/share/nightrun/prefs.sqlite3";
}

std::unique_ptr<Preferences> Preferences::open(const std::string& path) {
  std::unique_ptr<Preferences> prefs(new Preferences(path));
  prefs->connect();
  return prefs;
}

Preferences::Preferences(std::string path) : path_(std::move(path)) {}

Preferences::~Preferences() {
  if (!commit()) log::error("preferences: changes could not be saved to {} and are lost", path_);
}

bool Preferences::connect() {
  const bool in_memory = path_ == ":memory:";
  if (!in_memory) {
    fs::path parent = fs::path(path_).parent_path();
    std::error_code ec;
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (ec) {
      report_failure("cannot create the folder " + parent.string() + ": " + ec.message());
      return false;
    }
  }
  auto store = std::make_unique<Store>();
  std::vector<Row> rows;
  std::string reason;
  auto try_open = [&] {
    rows.clear();
    if (store->db.open(path_) != SQLITE_OK) {
      reason = store->db.error_message();
      return Health::failed;
    }
    store->db.set_busy_timeout(kBusyTimeoutMs);
    return examine(store->db, rows, reason);
  };
  // Keys read from the file join what memory holds; a key written or deleted here meanwhile
  // keeps the newer state. After delete_all() the file's keys are not wanted.
  auto take_rows = [&] {
    if (wipe_) return;
    for (Row& row : rows) {
      if (values_.contains(row.key) || std::find(deleted_.begin(), deleted_.end(), row.key) != deleted_.end()) continue;
      values_.emplace(std::move(row.key), Entry{std::move(row.value), false});
    }
    rows.clear();
  };
  // The store can be read but not written: the player sees what it holds, and is told that this
  // session's changes will not be kept.
  auto unwritable = [&](const std::string& why) {
    take_rows();
    if (!failing_)
      log::warn("preferences: {} cannot be written ({}); the stored values are read, but changes made in this "
                "session will not be kept",
                path_, why);
    failing_ = true;
    return false;
  };
  Health health = !in_memory && damaged_before_opening(path_, reason) ? Health::damaged : try_open();
  if (health == Health::damaged && !in_memory) {
    store->db.close();
    std::string aside = set_aside(path_);
    if (aside.empty()) {
      report_failure(path_ + " is damaged (" + reason + ") and cannot be set aside");
      return false;
    }
    set_aside_path_ = aside;
    log::error("preferences: {} is damaged ({}); set aside as {}, starting with empty preferences", path_, reason,
               aside);
    health = try_open();
  }
  if (health == Health::newer) {
    // Never written by this build: no retry at each commit either.
    newer_layout_ = true;
    return unwritable(reason);
  }
  if (health != Health::ok && health != Health::fresh) {
    store->db.close();
    if (!in_memory && read_only_rows(path_, rows)) return unwritable(reason);
    report_failure("cannot open " + path_ + ": " + reason);
    return false;
  }
  if (!store->prepare(health == Health::fresh, reason)) {
    if (health == Health::ok) return unwritable(reason);
    report_failure("cannot prepare " + path_ + ": " + reason);
    return false;
  }
  take_rows();
  // A reconnection means the file was lost or never reached: it gets every value held.
  if (connected_once_)
    for (Node& node : values_) mark_dirty(node);
  connected_once_ = true;
  store_ = std::move(store);
  return true;
}

void Preferences::report_failure(const std::string& what) {
  if (!failing_) log::error("preferences: {}; the values are kept in memory and saved when possible", what);
  failing_ = true;
}

// ---- reads and writes --------------------------------------------------------------------

int32_t Preferences::get_int(std::string_view key, int32_t def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const int32_t* v = std::get_if<int32_t>(&it->second.value);
  return v ? *v : def;
}

float Preferences::get_float(std::string_view key, float def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const float* v = std::get_if<float>(&it->second.value);
  return v ? *v : def;
}

std::string Preferences::get_string(std::string_view key, std::string_view def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(def);
  const std::string* v = std::get_if<std::string>(&it->second.value);
  return v ? *v : std::string(def);
}

bool Preferences::has_key(std::string_view key) const { return values_.find(key) != values_.end(); }

Preferences::Node& Preferences::node_for(std::string_view key, bool& inserted) {
  auto it = values_.lower_bound(key);
  inserted = it == values_.end() || it->first != key;
  if (inserted) it = values_.emplace_hint(it, std::string(key), Entry{});
  return *it;
}

void Preferences::mark_dirty(Node& node) {
  if (node.second.dirty) return;
  node.second.dirty = true;
  dirty_.push_back(&node);
}

// Writing the value a key already holds changes nothing and costs no SQL.
void Preferences::set_int(std::string_view key, int32_t value) {
  bool inserted = false;
  Node& node = node_for(key, inserted);
  const int32_t* cur = std::get_if<int32_t>(&node.second.value);
  if (!inserted && cur && *cur == value) return;
  node.second.value.emplace<int32_t>(value);
  mark_dirty(node);
}

void Preferences::set_float(std::string_view key, float value) {
  bool inserted = false;
  Node& node = node_for(key, inserted);
  const float* cur = std::get_if<float>(&node.second.value);
  if (!inserted && cur && std::bit_cast<uint32_t>(*cur) == std::bit_cast<uint32_t>(value)) return;
  node.second.value.emplace<float>(value);
  mark_dirty(node);
}

void Preferences::set_string(std::string_view key, std::string_view value) {
  bool inserted = false;
  Node& node = node_for(key, inserted);
  if (std::string* cur = std::get_if<std::string>(&node.second.value)) {
    if (!inserted && *cur == value) return;
    cur->assign(value);  // reuses the string's storage
  } else {
    node.second.value.emplace<std::string>(value);
  }
  mark_dirty(node);
}

void Preferences::delete_key(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    // Before the file was ever read, the key may be there: delete it once it is reached.
    if (!connected_once_) deleted_.emplace_back(key);
    return;
  }
  if (it->second.dirty) dirty_.erase(std::find(dirty_.begin(), dirty_.end(), &*it));
  deleted_.push_back(it->first);
  values_.erase(it);
}

void Preferences::delete_all() {
  values_.clear();
  dirty_.clear();
  deleted_.clear();
  wipe_ = true;
}

JsonValue Preferences::dump() const {
  JsonValue out = JsonValue::object();
  for (const auto& [key, entry] : values_) {
    if (const int32_t* i = std::get_if<int32_t>(&entry.value)) {
      out.add(key, JsonValue(*i));
    } else if (const float* f = std::get_if<float>(&entry.value)) {
      // 0.1f shows as 0.1, not as the double 0.10000000149011612.
      double d = *f;
      if (std::isfinite(*f)) {
        char buf[32];
        auto end = std::to_chars(buf, buf + sizeof buf, *f).ptr;
        std::from_chars(buf, end, d);
      }
      out.add(key, JsonValue(d));
    } else {
      out.add(key, JsonValue(std::get<std::string>(entry.value)));
    }
  }
  return out;
}

// ---- commits -----------------------------------------------------------------------------

int Preferences::write_pending(std::string& error) {
  Store& s = *store_;
  int rc = s.begin.run();
  if (rc == SQLITE_DONE && wipe_) rc = s.remove_all.run();
  for (size_t i = 0; rc == SQLITE_DONE && i < deleted_.size(); ++i) {
    s.remove.bind_text(1, deleted_[i]);
    rc = s.remove.run();
  }
  for (size_t i = 0; rc == SQLITE_DONE && i < dirty_.size(); ++i) {
    const Node& node = *dirty_[i];
    s.upsert.bind_text(1, node.first);
    if (const int32_t* v = std::get_if<int32_t>(&node.second.value)) {
      s.upsert.bind_int(2, kTypeInt);
      s.upsert.bind_int(3, *v);
    } else if (const float* f = std::get_if<float>(&node.second.value)) {
      s.upsert.bind_int(2, kTypeFloat);
      if (std::isnan(*f))
        s.upsert.bind_null(3);
      else
        s.upsert.bind_double(3, *f);
    } else {
      s.upsert.bind_int(2, kTypeString);
      s.upsert.bind_text(3, std::get<std::string>(node.second.value));
    }
    rc = s.upsert.run();
  }
  if (rc == SQLITE_DONE) rc = s.commit.run();
  if (rc != SQLITE_DONE) {
    error = s.db.error_message();
    if (s.db.in_transaction()) s.rollback.run();
  }
  return rc;
}

bool Preferences::commit() {
  if (!has_pending()) return true;
  // A file removed or replaced under the open connection would swallow the writes unseen:
  // start a new connection at the path, which then gets every value held.
  if (store_ && store_->db.file_moved()) store_.reset();
  if (newer_layout_) return false;
  if (!store_ && !connect()) return false;
  std::string error;
  int rc = write_pending(error);
  if (rc == SQLITE_READONLY_DBMOVED) {
    store_.reset();
    if (!connect()) return false;
    rc = write_pending(error);
  }
  if (rc != SQLITE_DONE) {
    report_failure("cannot save to " + path_ + ": " + error);
    return false;
  }
  for (Node* node : dirty_) node->second.dirty = false;
  dirty_.clear();
  deleted_.clear();
  wipe_ = false;
#ifdef __EMSCRIPTEN__
  web_storage::committed();
#endif
  if (failing_) {
    log::info("preferences: saved to {} again", path_);
    failing_ = false;
  }
  return true;
}

bool Preferences::flush() {
  if (!commit()) return false;
  // A checkpoint syncs the journal, copies it into the database file and syncs that.
  if (store_) store_->checkpoint.run();
  return true;
}

}  // namespace nr
