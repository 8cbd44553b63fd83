/*
 * Replaces an error whose text contains "UNIQUE" with the caller's message and returns others
 * unchanged.
 */
#include "ledger/core/unique_error.h"

LedgerError unique_error(const LedgerError& db_error, std::string_view message) {
  if (error_text(db_error).find("UNIQUE") != std::string::npos) return error_from_text(message);
  return db_error;
}
