#pragma once
// The one error type of the ledger: every fallible operation returns its
// result or a LedgerError, and the error crosses the IPC boundary as one text.
#include <expected>
#include <string>
#include <string_view>

struct sqlite3;

struct LedgerError {
  enum class Kind { Invalid, PeriodLocked, NotFound, Db };
  Kind kind = Kind::Invalid;
  // Invalid: the message; PeriodLocked: the lock date (may be empty);
  // NotFound: the Arabic noun of what is missing; Db: the database's text.
  std::string payload;

  bool operator==(const LedgerError&) const = default;
};

template <class T>
using Result = std::expected<T, LedgerError>;
using Status = std::expected<void, LedgerError>;

LedgerError error_from_text(std::string_view message);
LedgerError error_not_found(std::string_view noun);
LedgerError error_period_locked(std::string_view lock_date);
LedgerError error_db(std::string_view text);

// Maps a failure reported by SQLite: the trigger codes become Arabic sentences.
LedgerError error_from_sqlite(std::string_view text);
// The current error of a connection, through error_from_sqlite.
LedgerError error_from_sqlite(sqlite3* db);

// The text shown to the user.
std::string error_text(const LedgerError& e);
// Variant name and quoted payload; only for the fatal start-up message.
std::string error_debug(const LedgerError& e);

inline std::unexpected<LedgerError> fail(LedgerError e) { return std::unexpected(std::move(e)); }
inline std::unexpected<LedgerError> invalid(std::string_view message) {
  return std::unexpected(error_from_text(message));
}
inline std::unexpected<LedgerError> not_found(std::string_view noun) {
  return std::unexpected(error_not_found(noun));
}
