/*
 * Turns one step of the generated book into a call of the matching ledger function, and gives each
 * step a short label. Both public functions visit the BookOp variant with one lambda per
 * alternative. Posting returns a list of documents whatever the step, so a caller handles
 * depreciation, which may give several or none, like a sale. Errors from the ledger pass through
 * unchanged.
 */
#include "bench/book_ops.h"

#include "ledger/assets/depreciation.h"
#include "ledger/core/try.h"
#include "ledger/payroll/payroll_post.h"
#include "ledger/posting/adjustments.h"
#include "ledger/posting/allocation.h"
#include "ledger/posting/manual_journal.h"
#include "ledger/posting/opening_balances.h"
#include "ledger/posting/trade.h"
#include "ledger/posting/voiding.h"
#include "ledger/posting/vouchers.h"

namespace {

// Joins several lambdas into one visitor by inheriting the call operator of each. std::visit needs
// a match for every alternative, so a new BookOp type without a lambda does not compile.
template <class... F>
struct Overload : F... {
  using F::operator()...;
};
// Lets Overload{...} deduce its parameters from the lambdas, whose types cannot be written out.
template <class... F>
Overload(F...) -> Overload<F...>;

// Brings a function that posts a single document to the list form the visitor must return.
Result<std::vector<PostedDoc>> one(Result<PostedDoc> r) {
  if (!r) return std::unexpected(r.error());
  return std::vector<PostedDoc>{*r};
}

// The voucher goes first because each allocation needs its id. A failed allocation returns before
// the commit, and the caller then gets an error and no document, although voucher_doc_post had
// succeeded.
Result<std::vector<PostedDoc>> voucher_post(Conn& c, const VoucherOp& op) {
  const PostedDoc doc = TRY(voucher_doc_post(c, op.voucher));
  // A voucher that settles nothing opens no transaction here.
  if (!op.allocations.empty()) {
    auto tx = TRY(Tx::begin(c));
    for (const auto& [invoice, amount] : op.allocations) TRYV(payment_allocate(c, doc.id, invoice, amount));
    TRYV(tx.commit());
  }
  return std::vector<PostedDoc>{doc};
}

Result<std::vector<PostedDoc>> asset_post(Conn& c, const AssetOp& op) {
  const PostedDoc doc = TRY(voucher_doc_post(c, op.purchase));
  // The new asset's result is not passed on; the step reports the voucher as its one document.
  TRY(asset_create(c, op.asset));
  return std::vector<PostedDoc>{doc};
}

}  // namespace

std::string book_op_label(const BookOp& op) {
  return std::visit(
      Overload{
          [](const TradeOp& o) {
            // The enum value is the index, so names must stay in the order of the enumerators.
            return std::string(ChoiceDef<TradeKind>::names[static_cast<std::size_t>(o.doc.kind)]);
          },
          [](const VoucherOp& o) {
            return std::string(ChoiceDef<VoucherType>::names[static_cast<std::size_t>(o.voucher.vtype)]);
          },
          [](const AdjustOp&) { return std::string("adjustment"); },
          [](const JournalOp&) { return std::string("journal"); },
          [](const EmployeeOp& o) {
            return std::string(ChoiceDef<EmployeeTxKind>::names[static_cast<std::size_t>(o.tx.kind)]);
          },
          [](const DepreciationOp&) { return std::string("depreciation"); },
          [](const AssetOp&) { return std::string("fixed_asset_purchase"); },
          [](const VoidOp&) { return std::string("void"); },
          [](const PayrollOp&) { return std::string("payroll"); },
          [](const OpeningOp&) { return std::string("opening"); },
      },
      op);
}

// depreciation_post_through, voucher_post and asset_post already return lists; the other calls are
// wrapped by one().
Result<std::vector<PostedDoc>> book_op_post(Conn& c, const BookOp& op) {
  return std::visit(
      Overload{
          [&](const TradeOp& o) { return one(trade_doc_post(c, o.doc)); },
          [&](const VoucherOp& o) { return voucher_post(c, o); },
          [&](const AdjustOp& o) { return one(adjustment_doc_post(c, o.date, o.note, o.lines)); },
          [&](const JournalOp& o) { return one(journal_doc_post(c, o.date, o.memo, o.lines)); },
          [&](const EmployeeOp& o) { return one(employee_tx_post(c, o.tx)); },
          [&](const DepreciationOp& o) { return depreciation_post_through(c, o.through); },
          [&](const AssetOp& o) { return asset_post(c, o); },
          [&](const VoidOp& o) { return one(doc_void(c, o.doc_id, o.date, o.reason)); },
          [&](const PayrollOp& o) { return one(payroll_sheet_post(c, o.month, o.lines)); },
          [&](const OpeningOp& o) { return one(opening_doc_post(c, o.opening)); },
      },
      op);
}
