#pragma once
// The generator of a realistic book, step by step from a seed: the opening
// balances, a loan, the first assets and stock, then day after day about 240
// sales (1 to 8 lines, some with line or document discounts, a tenth on
// credit), 20 purchases, receipts and supplier payments allocated to the
// invoices that fall due, expenses, returns against earlier invoices, a void
// or two, a daily transfer to the bank, and at the turn of each month the
// rent, an accrual and its payment, a stock count, employee advances and
// their repayment, the payroll and the salaries paid out, the partners'
// withdrawal, the loan instalment and the depreciation.
//
// The generator keeps its own copy of what the book holds (stock, open
// invoices, recent cash invoices), so every step it makes is one the ledger
// accepts; a refusal is a fault of the generator or of the ledger and stops
// the run.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/book_masters.h"
#include "bench/book_ops.h"
#include "bench/rng.h"
#include "ledger/core/error.h"
#include "ledger/core/sqlite.h"

inline constexpr const char* kBookStart = "2016-01-01";

struct OpenInvoiceCopy {
  std::int64_t party = 0;
  Money outstanding = 0;
};

struct CashInvoiceCopy {
  std::int64_t id = 0;
  std::optional<std::int64_t> party;
  std::int64_t cash_account = 0;
  std::vector<TradeLine> lines;  // the stock lines
};

enum class Slot {
  Sale,
  Purchase,
  CustomerReceipt,
  SupplierPayment,
  Expense,
  SaleReturn,
  PurchaseReturn,
  OtherRevenue,
  Transfer,
  Void,
  Rent,
  AccrualPayment,
  Advances,
  AdvanceRepayments,
  StockCount,
  Accrual,
  PartnerWithdrawal,
  LoanInstalment,
  Depreciation,
  AssetPurchase,
  Payroll,
  Salaries,
};

// How busy the shop is: the sales and purchases of a day are drawn from
// these ranges. The tests use a quiet shop, to reach the turn of the month
// and the due dates within a few hundred documents.
struct BookPace {
  std::int64_t sales_min = 200, sales_max = 280;
  std::int64_t purchases_min = 15, purchases_max = 25;
};

struct BookGen {
  Rng rng{1};
  BookPace pace;
  BookMasters masters;
  std::int64_t day = 0;
  std::vector<Slot> slots;  // what is left of the day, next at the back
  std::deque<BookOp> pending;  // steps that must come next

  std::vector<std::int64_t> on_hand;  // per item, thousandths
  std::unordered_map<std::int64_t, OpenInvoiceCopy> open_sales, open_purchases;
  std::map<std::int64_t, std::vector<std::int64_t>> sales_due, purchases_due;  // day -> invoice ids
  std::vector<std::vector<std::int64_t>> receipts_today, payments_today;     // invoice ids, one party each
  std::deque<CashInvoiceCopy> cash_sales, cash_purchases;
  std::vector<std::int64_t> expenses_today;  // vouchers a void may cancel
  Money cash_sales_today = 0;
  Money accrual_due = 0;
  Money loan_left = 0;
  std::vector<Money> advances;      // per employee
  std::vector<Money> salaries_due;  // per employee, from the last payroll
  int assets = 0;
  std::vector<std::uint64_t> customer_weights;
};

// Creates the master data and queues the opening steps.
Result<BookGen> book_gen_start(Conn& c, std::uint64_t seed, BookPace pace = {});
// The next step of the book.
BookOp book_gen_next(BookGen& g);
// Takes in what a posted step created (ids and totals, read back from the
// book, for the invoices that later steps settle or return against).
Status book_gen_posted(BookGen& g, Conn& c, const BookOp& op, const std::vector<PostedDoc>& docs);
// The date of the day being generated.
std::string book_gen_date(const BookGen& g);

// What one posted step cost: its documents, the wall time and the thread's
// processor time of the posting call alone.
struct BookStep {
  const BookOp& op;
  const std::vector<PostedDoc>& docs;
  std::int64_t wall_ns = 0;
  std::int64_t cpu_ns = 0;
};

// Generates and posts steps until the book holds at least `docs` documents
// more than when called, handing each step to `each`; stops at the first
// refusal, which names the step and its date.
Status book_run(BookGen& g, Conn& c, std::int64_t docs, const std::function<Status(const BookStep&)>& each);
