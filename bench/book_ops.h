#pragma once
// One step of the generated book, in the records the ledger's posting
// functions take, and its posting. A step writes one document, except the
// month's depreciation (one per month that is due; none when nothing is
// due), and the purchase of an asset writes its register row after the
// voucher.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "ledger/assets/fixed_assets.h"
#include "ledger/core/error.h"
#include "ledger/core/records.h"
#include "ledger/core/sqlite.h"
#include "ledger/payroll/employee_tx.h"
#include "ledger/payroll/payroll_lines.h"
#include "ledger/posting/posted_doc.h"

struct TradeOp {
  TradeDoc doc;
};

// A voucher and what it settles: the receipt or payment is posted, then its
// allocations to open invoices in one transaction, as the interface does
// with voucher_post followed by allocate.
struct VoucherOp {
  Voucher voucher;
  std::vector<std::pair<std::int64_t, Money>> allocations;  // invoice id, amount
};

struct AdjustOp {
  std::string date;
  std::string note;
  std::vector<AdjustLine> lines;
};

struct JournalOp {
  std::string date;
  std::string memo;
  std::vector<JLine> lines;
};

struct EmployeeOp {
  EmployeeTx tx;
};

struct DepreciationOp {
  std::string through;  // "YYYY-MM"
};

struct VoidOp {
  std::int64_t doc_id = 0;
  std::string date;
  std::string reason;
};

struct PayrollOp {
  std::string month;  // "YYYY-MM"
  std::vector<PayInput> lines;
};

struct OpeningOp {
  Opening opening;
};

struct AssetOp {
  Voucher purchase;  // fixed_asset_purchase
  NewAsset asset;
};

using BookOp = std::variant<TradeOp, VoucherOp, AdjustOp, JournalOp, EmployeeOp, DepreciationOp, AssetOp, VoidOp,
                            PayrollOp, OpeningOp>;

// A short name of the step's kind for the per-kind figures ("sale",
// "customer_receipt", "depreciation", ...).
std::string book_op_label(const BookOp& op);

// Posts the step through the ledger's own functions; the documents it wrote.
Result<std::vector<PostedDoc>> book_op_post(Conn& c, const BookOp& op);
