/*
 * Exposes search_key to SQL as a one-argument function. SQLite keeps such functions per
 * connection, so registration is repeated for each one opened.
 */
#include "ledger/core/sql_functions.h"

#include <new>
#include <string>
#include <string_view>

#include "ledger/core/name_key.h"

namespace {

void name_key(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  // The text with its length, so that a NUL inside it is kept.
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
  if (!text) {
    sqlite3_result_error_nomem(ctx);
    return;
  }
  // The byte count is asked for after the text, since that call may convert the value.
  const std::string_view s(text, static_cast<std::size_t>(sqlite3_value_bytes(argv[0])));
  // A C++ exception must not unwind through SQLite's C frames.
  try {
    std::string key = search_key(s);
    sqlite3_result_text64(ctx, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  } catch (const std::bad_alloc&) {
    sqlite3_result_error_nomem(ctx);
  }
}

}  // namespace

int sql_functions_register(sqlite3* db) {
  return sqlite3_create_function_v2(db, "name_key", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                    name_key, nullptr, nullptr, nullptr);
}
