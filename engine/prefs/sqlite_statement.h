// SqliteStatement: one prepared SQLite statement that finalizes itself. The preferences store
// keeps its statements prepared for the life of the connection and resets them after each use.
#pragma once

#include <cstdint>
#include <string_view>

struct sqlite3_stmt;

namespace nr {

class SqliteStatement {
 public:
  // What a column holds (SQLite's storage classes).
  enum class ColumnType { integer, real, text, blob, null };

  SqliteStatement() = default;
  explicit SqliteStatement(sqlite3_stmt* stmt) : stmt_(stmt) {}
  ~SqliteStatement();
  SqliteStatement(SqliteStatement&& o) noexcept : stmt_(o.stmt_) { o.stmt_ = nullptr; }
  SqliteStatement& operator=(SqliteStatement&& o) noexcept;
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  explicit operator bool() const { return stmt_ != nullptr; }

  // Parameters count from 1. Text is bound by length (it may contain any byte) and not copied:
  // it must stay valid until the statement is reset (run() resets).
  void bind_int(int index, int64_t value);
  void bind_double(int index, double value);
  void bind_text(int index, std::string_view value);
  void bind_null(int index);

  // Steps once; returns SQLite's result code (extended), e.g. SQLITE_ROW or SQLITE_DONE.
  int step();
  // Steps to the end, then resets; returns SQLITE_DONE or the error. For statements without rows.
  int run();
  // Ready for the next use: rewinds and clears the parameters.
  void reset();

  ColumnType column_type(int column) const;
  int64_t column_int(int column) const;
  double column_double(int column) const;
  // Valid until the next step or reset.
  std::string_view column_text(int column) const;

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace nr
