#pragma once
// The document header of every posting, its totals, and the one transaction
// that wraps each public posting operation.
#include <cstdint>
#include <optional>
#include <string>

#include "ledger/core/error.h"
#include "ledger/core/sqlite.h"
#include "ledger/posting/posted_doc.h"

struct NewDoc {
  std::string kind;  // one of the document kinds
  std::string date;  // "YYYY-MM-DD"
  std::optional<std::int64_t> party_id;
  std::optional<std::string> payment;  // "cash" or "credit" on trade documents
  std::optional<std::int64_t> cash_account_id;
  std::optional<std::string> voucher_type;
  std::optional<std::int64_t> ref_doc_id;
  std::string note;  // stored unchanged
  std::optional<std::int64_t> employee_id;
};

// Checks the date and the period lock, then inserts the header with the next
// number of its kind and the signed-in user as its author.
Result<PostedDoc> doc_insert(Conn& c, const NewDoc& d);

Status doc_totals_set(Conn& c, std::int64_t doc_id, std::int64_t subtotal, std::int64_t vat, std::int64_t total);

// Runs a posting body in one transaction (BEGIN IMMEDIATE .. COMMIT). Any
// error of the body rolls it back and is returned unchanged; a failing
// commit is returned as the posting's error. The import calls the bodies
// inside savepoints of its own instead.
template <class Body>
auto posting_tx(Conn& c, Body&& body) -> decltype(body()) {
  auto tx = Tx::begin(c);
  if (!tx) return std::unexpected(tx.error());
  auto r = body();
  if (!r) return r;  // the guard rolls back
  auto done = tx->commit();
  if (!done) return std::unexpected(done.error());
  return r;
}
