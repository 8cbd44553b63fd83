/*
 * Builds LedgerError values and turns them into text. Failures from SQLite arrive as a connection
 * or a message, are sorted by the codes found in the message, and keep the raw text when no code
 * matches. The payload means something different for each kind, so the constructors here and the
 * two text functions must agree on it.
 */
#include "ledger/core/error.h"

#include <sqlite3.h>

LedgerError error_from_text(std::string_view message) {
  return {LedgerError::Kind::Invalid, std::string(message)};
}
LedgerError error_not_found(std::string_view noun) {
  return {LedgerError::Kind::NotFound, std::string(noun)};
}
LedgerError error_period_locked(std::string_view lock_date) {
  return {LedgerError::Kind::PeriodLocked, std::string(lock_date)};
}
LedgerError error_db(std::string_view text) { return {LedgerError::Kind::Db, std::string(text)}; }

// The code may stand anywhere in the message, and the match is case-sensitive. A locked period
// found this way has an empty date, because none is read from the message.
LedgerError error_from_sqlite(std::string_view text) {
  if (text.find("PERIOD_LOCKED") != std::string_view::npos) return error_period_locked("");
  if (text.find("POSTED_IMMUTABLE") != std::string_view::npos)
    return error_from_text("الحركات المرحّلة ما بتتعدلش. التصحيح يكون بحركة جديدة.");
  return error_db(text);
}

// Call this before anything else uses the connection, since a later call can replace its message.
// The text is copied into the error. A null handle is what SQLite leaves when it cannot allocate a
// connection.
LedgerError error_from_sqlite(sqlite3* db) {
  const char* msg = db ? sqlite3_errmsg(db) : "out of memory";
  return error_from_sqlite(std::string_view(msg ? msg : ""));
}

std::string error_text(const LedgerError& e) {
  switch (e.kind) {
    case LedgerError::Kind::Invalid: return e.payload;
    case LedgerError::Kind::PeriodLocked:
      return "الفترة مقفولة لحد " + e.payload + ". التصحيح يكون بحركة بتاريخ بعده.";
    case LedgerError::Kind::NotFound: return e.payload + " مش موجود";
    case LedgerError::Kind::Db: return "خطأ في قاعدة البيانات: " + e.payload;
  }
  // Reached only if kind holds a value outside the enum.
  return e.payload;
}

std::string error_debug(const LedgerError& e) {
  const char* name = "Invalid";
  switch (e.kind) {
    case LedgerError::Kind::Invalid: name = "Invalid"; break;
    case LedgerError::Kind::PeriodLocked: name = "PeriodLocked"; break;
    case LedgerError::Kind::NotFound: name = "NotFound"; break;
    case LedgerError::Kind::Db: name = "Db"; break;
  }
  // Quotes and backslashes get a backslash, so the payload a"b prints as Invalid("a\"b"); other
  // characters pass unchanged.
  std::string out = std::string(name) + "(\"";
  for (char c : e.payload) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\")";
}
