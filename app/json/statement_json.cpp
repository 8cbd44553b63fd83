/*
 * Holds the writers that build the shared parts of statements, and the common path of a ledger
 * statement command from arguments to reply. The entry writers need an object open in the JsonOut
 * and leave it open for the caller's next key.
 */
#include "app/json/statement_json.h"

#include "app/dispatch/handler_frame.h"

// Writes no key, so the same object can follow a key in section_entry or stand as an array element
// in sections_entry.
void section_write(JsonOut& out, const Section& s) {
  out.begin_object().key("title").value(s.title).key("lines").begin_array();
  for (const auto& l : s.lines)
    out.begin_object()
        .key("account_id")
        .value(l.account_id)
        .key("code")
        .value(l.code)
        .key("name")
        .value(l.name)
        .key("amount")
        .value(l.amount)
        .end_object();
  out.end_array().key("total").value(s.total).end_object();
}

void section_entry(JsonOut& out, std::string_view key, const Section& s) {
  out.key(key);
  section_write(out, s);
}

void sections_entry(JsonOut& out, std::string_view key, const std::vector<Section>& sections) {
  out.key(key).begin_array();
  for (const auto& s : sections) section_write(out, s);
  out.end_array();
}

void labeled_amounts_entry(JsonOut& out, std::string_view key, const std::vector<LabeledAmount>& lines) {
  out.key(key).begin_array();
  for (const auto& l : lines) out.begin_object().key("label").value(l.label).key("amount").value(l.amount).end_object();
  out.end_array();
}

void int_array_entry(JsonOut& out, std::string_view key, const std::vector<std::int64_t>& values) {
  out.key(key).begin_array();
  for (auto v : values) out.value(v);
  out.end_array();
}

std::string ledger_statement_to_json(const LedgerStatement& s) {
  JsonOut out;
  out.begin_object().key("opening").value(s.opening).key("rows").begin_array();
  for (const auto& r : s.rows)
    out.begin_object()
        .key("date")
        .value(r.date)
        .key("doc_id")
        .value(r.doc_id)
        .key("kind")
        .value(r.kind)
        .key("number")
        .value(r.number)
        .key("memo")
        .value(r.memo)
        .key("debit")
        .value(r.debit)
        .key("credit")
        .value(r.credit)
        .key("balance")
        .value(r.balance)
        .end_object();
  out.end_array().key("closing").value(s.closing).end_object();
  return out.take();
}

Reply ledger_statement_reply(const Result<LedgerStatement>& r) {
  return r ? reply_json_text(ledger_statement_to_json(*r)) : reply_error(error_text(r.error()));
}

Reply ledger_statement_command(const Call& call, LedgerStatementBuild build) {
  auto id = ARG(call, std::int64_t, "id");
  auto from = ARG(call, std::optional<std::string>, "from");
  auto to = ARG(call, std::optional<std::string>, "to");
  // Carries the result out of the lambda; it stays empty when with_db returns without running it.
  std::optional<Result<LedgerStatement>> built;
  Reply locked = with_db(call, [&](Db& db) {
    built.emplace(build(db.conn, id, from, to));
    // Only a placeholder: even a failed build returns it, and the error travels in built.
    return reply_null();
  });
  // A refusal from with_db, or a build that never ran, is answered with with_db's own reply.
  if (!locked.ok() || !built) return locked;
  return ledger_statement_reply(*built);
}
