// SqliteDatabase: RAII over a sqlite3 connection.
#include "engine/prefs/sqlite_database.h"

#include <sqlite3.h>

namespace nr {

int SqliteDatabase::open(const std::string& path) {
  close();
  // SQLite usually sets db_ even when opening fails, which lets error_message() explain the
  // failure. So is_open() can be true after an error; go by the returned code.
  int rc =
      sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (db_) sqlite3_extended_result_codes(db_, 1);
  return rc;
}

int SqliteDatabase::open_read_only(const std::string& path, bool immutable) {
  close();
  // A URI, so that the path's own '?', '#' and '%' are escaped rather than read as options.
  std::string uri = "file:";
  for (char c : path) {
    if (c == '?' || c == '#' || c == '%') {
      static const char* hex = "0123456789ABCDEF";
      uri += '%';
      // High half first, then low: '#' is 0x23, so it becomes "%23".
      uri += hex[(unsigned char)c >> 4];
      uri += hex[c & 0xF];
    } else {
      uri += c;
    }
  }
  uri += immutable ? "?mode=ro&immutable=1" : "?mode=ro";
  int rc = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
  if (db_) sqlite3_extended_result_codes(db_, 1);
  return rc;
}

void SqliteDatabase::close() {
  // close_v2 would leave a zombie if a statement survived; the owner finalizes them first.
  if (db_) sqlite3_close_v2(db_);
  // A second close(), such as the destructor's, then does nothing.
  db_ = nullptr;
}

int SqliteDatabase::exec(const char* sql) {
  if (!db_) return SQLITE_MISUSE;
  return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
}

SqliteStatement SqliteDatabase::prepare(std::string_view sql) {
  sqlite3_stmt* stmt = nullptr;
  if (!db_) return SqliteStatement();
  // The length is passed because a string_view need not end in a zero byte.
  if (sqlite3_prepare_v3(db_, sql.data(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return SqliteStatement();
  }
  return SqliteStatement(stmt);
}

std::string SqliteDatabase::query_text(std::string_view sql) {
  SqliteStatement stmt = prepare(sql);
  if (!stmt || stmt.step() != SQLITE_ROW) return {};
  // Copied into a string because the view points into memory of `stmt`, which is finalized on
  // return.
  return std::string(stmt.column_text(0));
}

int SqliteDatabase::error_code() const { return db_ ? sqlite3_extended_errcode(db_) : SQLITE_MISUSE; }

std::string SqliteDatabase::error_message() const { return db_ ? sqlite3_errmsg(db_) : "no database open"; }

// Autocommit is off from BEGIN until COMMIT or ROLLBACK. SQLite can roll back by itself after some
// errors, so this asks the connection instead of tracking a flag.
bool SqliteDatabase::in_transaction() const { return db_ && !sqlite3_get_autocommit(db_); }

bool SqliteDatabase::file_moved() const {
  int moved = 0;
  // When SQLite cannot answer, the file counts as not moved.
  if (db_ && sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK) return false;
  return moved != 0;
}

void SqliteDatabase::set_busy_timeout(int milliseconds) {
  if (db_) sqlite3_busy_timeout(db_, milliseconds);
}

}  // namespace nr
