/*
 * Connects the posting commands to the ledger functions that write documents. Each handler reads
 * its arguments first, so a malformed call is answered before the database frame runs, and then
 * passes the ledger's result through as the reply. Where the permission depends on what is posted,
 * the handler works it out from the parsed document, or for an allocation from the stored voucher.
 */
#include "app/commands/posting_commands.h"

#include "app/commands/doc_void_apply.h"
#include "app/dispatch/handler_frame.h"
#include "app/dispatch/post_permission.h"
#include "ledger/core/records.h"
#include "ledger/core/try.h"
#include "ledger/posting/adjustments.h"
#include "ledger/posting/allocation.h"
#include "ledger/posting/manual_journal.h"
#include "ledger/posting/opening_balances.h"
#include "ledger/posting/trade.h"
#include "ledger/posting/vouchers.h"

// A failing step returns before the commit, and the transaction ends uncommitted when `tx` goes
// out of scope, which undoes whatever the allocation had written.
Status allocation_apply(Conn& c, std::int64_t payment_id, std::int64_t invoice_id, Money amount) {
  Tx tx = TRY(Tx::begin(c));
  TRYV(payment_allocate(c, payment_id, invoice_id, amount));
  return tx.commit();
}

Result<std::vector<Permission>> allocation_permission(Conn& c, std::int64_t payment_id) {
  // There are two layers here: TRY passes on a failed query, while an empty optional means that no
  // voucher type was found for the id.
  auto type = TRY(sql_opt_text(c, "SELECT voucher_type FROM docs WHERE id = ?1", payment_id));
  if (!type) return std::vector<Permission>{Permission::receipts, Permission::treasury};
  // A stored type that matches no known voucher type is treated like an id that is no voucher.
  auto vtype = choice_from_text<VoucherType>(*type);
  if (!vtype) return std::vector<Permission>{Permission::receipts, Permission::treasury};
  return std::vector<Permission>{voucher_post_permission(*vtype)};
}

Reply cmd_trade_post(const Call& call) {
  auto doc = ARG(call, TradeDoc, "doc");
  const Permission code = trade_post_permission(doc.kind);
  // The span points at the local `code`, which stays alive because the reply is built before this
  // function returns.
  return with_db(call, std::span(&code, 1), [&](Db& db) { return reply_posted(trade_doc_post(db.conn, doc)); });
}

Reply cmd_voucher_post(const Call& call) {
  auto voucher = ARG(call, Voucher, "voucher");
  const Permission code = voucher_post_permission(voucher.vtype);
  return with_db(call, std::span(&code, 1),
                 [&](Db& db) { return reply_posted(voucher_doc_post(db.conn, voucher)); });
}

Reply cmd_adjustment_post(const Call& call) {
  auto date = ARG(call, std::string, "date");
  auto note = ARG(call, std::string, "note");
  auto lines = ARG(call, std::vector<AdjustLine>, "lines");
  return with_db(call, [&](Db& db) { return reply_posted(adjustment_doc_post(db.conn, date, note, lines)); });
}

Reply cmd_journal_post(const Call& call) {
  auto date = ARG(call, std::string, "date");
  auto memo = ARG(call, std::string, "memo");
  auto lines = ARG(call, std::vector<JLine>, "lines");
  return with_db(call, [&](Db& db) { return reply_posted(journal_doc_post(db.conn, date, memo, lines)); });
}

Reply cmd_opening_post(const Call& call) {
  auto opening = ARG(call, Opening, "opening");
  return with_db(call, [&](Db& db) { return reply_posted(opening_doc_post(db.conn, opening)); });
}

Reply cmd_doc_void(const Call& call) {
  auto id = ARG(call, std::int64_t, "id");
  auto date = ARG(call, std::string, "date");
  auto reason = ARG(call, std::string, "reason");
  // The shared frame runs inside: the lock and the voiding permission.
  return reply_posted(doc_void_apply(call.app.state, id, date, reason));
}

Reply cmd_allocate(const Call& call) {
  auto payment = ARG(call, std::int64_t, "paymentId");
  auto invoice = ARG(call, std::int64_t, "invoiceId");
  auto amount = ARG(call, std::int64_t, "amount");
  // The call carries only the voucher's id, so the required permission has to be read from the
  // database. The first callback does that, and the second runs the allocation.
  return with_db_stored(
      call,
      [&](Db& db) -> std::expected<std::vector<Permission>, std::string> {
        auto codes = allocation_permission(db.conn, payment);
        // The permission callback reports errors as display text, so the ledger error is converted
        // here.
        if (!codes) return std::unexpected(error_text(codes.error()));
        return *codes;
      },
      [&](Db& db) { return reply_unit(allocation_apply(db.conn, payment, invoice, amount)); });
}
