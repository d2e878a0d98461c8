// SqliteStatement: RAII over sqlite3_stmt.
#include "engine/prefs/sqlite_statement.h"

#include <sqlite3.h>

namespace nr {

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& o) noexcept {
  // Without this test, self-assignment would finalize the handle and then keep it.
  if (this != &o) {
    sqlite3_finalize(stmt_);
    stmt_ = o.stmt_;
    o.stmt_ = nullptr;
  }
  return *this;
}

void SqliteStatement::bind_int(int index, int64_t value) { sqlite3_bind_int64(stmt_, index, value); }
void SqliteStatement::bind_double(int index, double value) { sqlite3_bind_double(stmt_, index, value); }
void SqliteStatement::bind_text(int index, std::string_view value) {
  sqlite3_bind_text64(stmt_, index, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8);
}
void SqliteStatement::bind_null(int index) { sqlite3_bind_null(stmt_, index); }

int SqliteStatement::step() { return sqlite3_step(stmt_); }

int SqliteStatement::run() {
  int rc = sqlite3_step(stmt_);
  while (rc == SQLITE_ROW) rc = sqlite3_step(stmt_);
  // The result is already saved in `rc`, so resetting does not lose it.
  reset();
  return rc;
}

void SqliteStatement::reset() {
  sqlite3_reset(stmt_);
  // sqlite3_reset() keeps the bindings. Clearing them drops the pointers to the caller's text and
  // makes a parameter left unbound next time NULL instead of its former value.
  sqlite3_clear_bindings(stmt_);
}

SqliteStatement::ColumnType SqliteStatement::column_type(int column) const {
  // Ask before column_text(): after a conversion to text, SQLite leaves the reported type
  // undefined.
  switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_INTEGER:
      return ColumnType::integer;
    case SQLITE_FLOAT:
      return ColumnType::real;
    case SQLITE_TEXT:
      return ColumnType::text;
    case SQLITE_BLOB:
      return ColumnType::blob;
    default:
      return ColumnType::null;
  }
}

// SQLite converts other types instead of failing (the text "abc" reads as 0), so only
// column_type() reveals a mismatch.
int64_t SqliteStatement::column_int(int column) const { return sqlite3_column_int64(stmt_, column); }
double SqliteStatement::column_double(int column) const { return sqlite3_column_double(stmt_, column); }

std::string_view SqliteStatement::column_text(int column) const {
  auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  if (!text) return {};
  // The byte count is taken after the text call, which may convert the value, and it keeps
  // embedded zero bytes.
  return {text, size_t(sqlite3_column_bytes(stmt_, column))};
}

}  // namespace nr
