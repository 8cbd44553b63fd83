/*
 * Sends each command through with_db, so its checks come before the fixed refusal.
 */
#include "app/pending_commands.h"

#include "app/handler_frame.h"
#include "app/post_permission.h"
#include "ledger/records.h"

namespace {
Reply not_yet(Db&) { return reply_error(kNotYetAvailable); }
}  // namespace

Reply cmd_pending(const Call& call) { return with_db(call, not_yet); }

Reply cmd_pending_trade_post(const Call& call) {
  auto doc = ARG(call, TradeDoc, "doc");
  const Permission code = trade_post_permission(doc.kind);
  // The span views the local code, which lives until with_db returns.
  return with_db(call, std::span(&code, 1), not_yet);
}

Reply cmd_pending_voucher_post(const Call& call) {
  auto voucher = ARG(call, Voucher, "voucher");
  const Permission code = voucher_post_permission(voucher.vtype);
  return with_db(call, std::span(&code, 1), not_yet);
}
