// SqliteDatabase: one SQLite connection that closes itself, with extended result codes on, so
// that a caller can tell a damaged file from a full disk or a file removed under it.
#pragma once

#include <string>
#include <string_view>

#include "engine/prefs/sqlite_statement.h"

struct sqlite3;

namespace nr {

class SqliteDatabase {
 public:
  SqliteDatabase() = default;
  ~SqliteDatabase() { close(); }
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  // Opens the file, creating it when missing (":memory:" is a private in-memory database).
  // Returns SQLITE_OK or the error; error_message() says more.
  int open(const std::string& path);
  // Opens the file for reading only, never creating anything beside it; `immutable` also skips
  // the journal's shared memory (for a folder where not even that can be made).
  int open_read_only(const std::string& path, bool immutable);
  // Statements prepared from this connection must be gone first.
  void close();
  bool is_open() const { return db_ != nullptr; }

  // Runs SQL that returns nothing of interest (pragmas, schema). Returns the result code.
  int exec(const char* sql);
  // Prepares a statement meant to be kept; an empty statement on error (see error_code()).
  SqliteStatement prepare(std::string_view sql);
  // The first column of the first row as text (pragmas); empty when there is none or on error.
  std::string query_text(std::string_view sql);

  int error_code() const;
  std::string error_message() const;
  bool in_transaction() const;
  // Whether the file was removed or renamed since it was opened: writes would go nowhere.
  bool file_moved() const;
  void set_busy_timeout(int milliseconds);

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace nr
