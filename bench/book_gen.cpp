/*
 * Produces the steps of a synthetic ledger book and posts them one at a time. book_gen_next serves
 * a queued step first, then the next slot of the day, and plans a new day when both run out. The
 * make_ functions turn a slot into an operation, or into nothing when there is no material for it,
 * and change the generator's copies of stock, advances and dues while building it. book_gen_posted
 * adds what is known only after posting, such as ids and totals, so each step must be posted and
 * handed back before the next is asked for.
 */
#include "bench/book_gen.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "bench/calendar.h"
#include "bench/samples.h"
#include "ledger/core/settings.h"
#include "ledger/core/try.h"
#include "ledger/posting/trade_amounts.h"

namespace {

constexpr std::size_t kCashSalesKept = 400;
constexpr std::size_t kCashPurchasesKept = 100;
constexpr Money kCapital = 500000000;       // 5,000,000.00
constexpr Money kLoan = 100000000;          // 1,000,000.00
// Sixty of these come to 100,000,020, so make_instalment caps the last one: after 59 payments
// 1,666,647 is left.
constexpr Money kLoanInstalment = 1666667;  // sixty months
constexpr Money kRent = 1500000;
constexpr Money kWithdrawal = 2000000;
constexpr std::int64_t kStockDays = 14;  // what a purchase fills an item up to, in days of sales

// The main cash box, the bank, the branch's box, a second bank, the e-wallet.
std::int64_t cash_at(const BookGen& g, std::size_t i) { return g.masters.cash_accounts[i]; }
std::int64_t main_cash(const BookGen& g) { return cash_at(g, 0); }
std::int64_t bank(const BookGen& g) { return cash_at(g, 1); }

std::string today(const BookGen& g) { return day_text(g.day); }

Voucher voucher(const BookGen& g, VoucherType t, Money amount) {
  Voucher v;
  v.vtype = t;
  v.date = today(g);
  v.amount = amount;
  return v;
}

// An id that is not found also gives 0, the index of the first item, so pass only ids taken from
// generated lines.
std::size_t item_index(const BookGen& g, std::int64_t item_id) {
  for (std::size_t i = 0; i < g.masters.items.size(); ++i)
    if (g.masters.items[i].id == item_id) return i;
  return 0;
}

// Whole units of the item, or grams in steps of 50 for goods sold by weight.
std::int64_t qty_floor(const BookItem& it, std::int64_t milli) {
  // 1730 becomes 1700 for goods sold by weight and 1000 for goods sold by the unit.
  return it.by_weight ? milli / 50 * 50 : milli / 1000 * 1000;
}

// Keeps the order of masters.items, so a drawn index is also an index into on_hand. Services are
// included, but they hold no stock and make_sale passes over them.
std::vector<std::uint64_t> stock_weights(const BookGen& g) {
  std::vector<std::uint64_t> w;
  for (const auto& it : g.masters.items) w.push_back(it.weight);
  return w;
}

// ---- sales and purchases --------------------------------------------------

std::optional<BookOp> make_sale(BookGen& g) {
  // Entry i is the weight of i + 1 lines; the mean is 3.19 lines. kUnits works the same way, with
  // a mean of 1.9 units. The stock targets in book_gen_start are built on these two means, so
  // change them together.
  static const std::vector<std::uint64_t> kLines = {25, 20, 17, 13, 10, 7, 5, 3};
  static const std::vector<std::uint64_t> kUnits = {50, 25, 15, 5, 5};
  static const std::vector<std::uint64_t> kCash = {60, 10, 20, 0, 10};
  const auto weights = stock_weights(g);
  TradeDoc d;
  d.kind = TradeKind::Sale;
  d.date = today(g);
  const bool credit = g.rng.per_mille(100);
  // A credit sale must name a customer, because book_gen_posted files the open invoice under the
  // party. Cash sales name one in about 30 percent of cases.
  if (credit || g.rng.per_mille(300)) d.party_id = g.masters.customers[g.rng.weighted(g.customer_weights)];
  d.payment = credit ? Payment::Credit : Payment::Cash;
  if (!credit) d.cash_account_id = cash_at(g, g.rng.weighted(kCash));

  const std::size_t n = g.rng.weighted(kLines) + 1;
  std::vector<bool> used(g.masters.items.size(), false);
  // The limit on attempts lets a sale end up shorter than n when draws hit repeated or sold-out
  // items, instead of looping on an empty shop.
  for (std::size_t attempt = 0; attempt < n * 3 && d.lines.size() < n; ++attempt) {
    const std::size_t i = g.rng.weighted(weights);
    if (used[i]) continue;
    // Marked before the stock check, so a sold-out item is not tried again for this sale.
    used[i] = true;
    const BookItem& it = g.masters.items[i];
    std::int64_t qty = it.by_weight ? g.rng.range(5, 100) * 50 : static_cast<std::int64_t>(g.rng.weighted(kUnits) + 1) * 1000;
    // With 3700 on hand and 5000 wanted, a unit item is cut to 3000; with less than one whole step
    // left it falls to 0 and the line is skipped.
    if (qty > g.on_hand[i]) qty = qty_floor(it, g.on_hand[i]);
    if (qty <= 0) continue;
    TradeLine l;
    l.item_id = it.id;
    l.qty_milli = qty;
    l.price = it.price;
    if (g.rng.per_mille(150)) l.discount_bp = 500 * g.rng.range(1, 3);
    d.lines.push_back(l);
    // Stock goes down here, not after posting, so later steps never plan to sell the same goods
    // twice.
    g.on_hand[i] -= qty;
  }
  // Nothing has been taken from stock at this point, so the slot can simply be dropped.
  if (d.lines.empty()) return std::nullopt;
  // The delivery charge is added after the check for an empty sale, so it never stands alone on an
  // invoice. It relies on the delivery service being the second to last item, and moves no stock.
  if (g.rng.per_mille(50)) {
    const BookItem& delivery = g.masters.items[g.masters.items.size() - 2];
    TradeLine l;
    l.item_id = delivery.id;
    l.qty_milli = 1000;
    l.price = delivery.price;
    d.lines.push_back(l);
  }
  if (g.rng.per_mille(50)) {
    i128 sum = 0;
    for (const auto& l : d.lines) sum += line_amount(l.qty_milli, l.price, l.discount_bp);
    // A percentage of the net lines, cut down to a multiple of 100: 3 percent of 123456 is 3703,
    // which gives 3700. Small sales come out at 0 and stay without a discount.
    const Money discount = static_cast<Money>(sum * g.rng.range(1, 5) / 100 / 100 * 100);
    if (discount > 0 && discount <= sum) d.discount = discount;
  }
  return TradeOp{d};
}

// Up to `n` stock items with the least stock against their target, filled up.
std::vector<TradeLine> refill_lines(BookGen& g, std::size_t n, bool full) {
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < g.masters.items.size(); ++i)
    if (!g.masters.items[i].service) order.push_back(i);
  // Compares on_hand / target by cross-multiplying, which avoids rounding; i128 keeps the products
  // from overflowing. 6000 of 40000 comes before 5000 of 20000, since 120 million is less than 200
  // million. Equal ratios fall back to the index, so the order is the same on each run.
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const auto ra = static_cast<i128>(g.on_hand[a]) * g.masters.items[b].target_milli;
    const auto rb = static_cast<i128>(g.on_hand[b]) * g.masters.items[a].target_milli;
    return ra != rb ? ra < rb : a < b;
  });
  if (!full) {
    // The draw is made among the ten neediest items, so purchases vary without straying far from
    // what is running out.
    order.resize(std::min<std::size_t>(order.size(), 10));
    g.rng.shuffle(order);
    order.resize(std::min(order.size(), n));
  }
  std::vector<TradeLine> lines;
  for (std::size_t i : order) {
    const BookItem& it = g.masters.items[i];
    // At least ten units are bought even when stock is at or above the target, which keeps the
    // quantity positive. The next line rounds up to whole units: 10450 becomes 11000.
    std::int64_t qty = std::max<std::int64_t>(it.target_milli - g.on_hand[i], 10000);
    qty = (qty + 999) / 1000 * 1000;
    TradeLine l;
    l.item_id = it.id;
    l.qty_milli = qty;
    l.price = it.cost * g.rng.range(97, 103) / 100;
    lines.push_back(l);
    // Counted as in stock before the purchase is posted; this holds because the purchase is posted
    // ahead of any sale generated after it.
    g.on_hand[i] += qty;
  }
  return lines;
}

TradeOp purchase(BookGen& g, std::int64_t supplier, std::vector<TradeLine> lines, bool credit) {
  TradeDoc d;
  d.kind = TradeKind::Purchase;
  d.date = today(g);
  d.party_id = supplier;
  d.payment = credit ? Payment::Credit : Payment::Cash;
  if (!credit) d.cash_account_id = bank(g);
  d.lines = std::move(lines);
  if (g.rng.per_mille(100)) {
    // Freight is booked to an account and has no item_id, which is how book_gen_posted keeps it
    // out of the lines that can be returned.
    TradeLine freight;
    freight.account_id = g.masters.freight;
    freight.description = "مصاريف نقل";
    freight.qty_milli = 1000;
    freight.price = g.rng.range(50, 500) * 100;
    d.lines.push_back(freight);
  }
  return TradeOp{d};
}

std::optional<BookOp> make_purchase(BookGen& g) {
  const std::int64_t supplier = g.masters.suppliers[static_cast<std::size_t>(g.rng.range(0, kBookSuppliers - 1))];
  const auto n = static_cast<std::size_t>(g.rng.range(1, 5));
  // Drawn into a variable before the call, so its place in the random sequence is fixed ahead of
  // the draws in refill_lines.
  const bool credit = g.rng.per_mille(800);
  return purchase(g, supplier, refill_lines(g, n, false), credit);
}

std::optional<BookOp> make_sale_return(BookGen& g) {
  if (g.cash_sales.empty()) return std::nullopt;
  const auto at = static_cast<std::size_t>(g.rng.range(0, static_cast<std::int64_t>(g.cash_sales.size()) - 1));
  // Copied before the erase, which would leave a reference dangling. Once taken out, the invoice
  // can be neither returned again nor picked by make_void.
  const CashInvoiceCopy src = g.cash_sales[at];
  g.cash_sales.erase(g.cash_sales.begin() + static_cast<std::ptrdiff_t>(at));
  const TradeLine& sold = src.lines[static_cast<std::size_t>(g.rng.range(0, static_cast<std::int64_t>(src.lines.size()) - 1))];
  const std::size_t i = item_index(g, *sold.item_id);
  const BookItem& it = g.masters.items[i];
  // Weighed goods come back by half, in steps of 50 and at least 50: 350 sold gives 150. Unit
  // goods come back as one unit up to all that were sold.
  const std::int64_t qty = it.by_weight ? std::max<std::int64_t>(sold.qty_milli / 2 / 50 * 50, 50)
                                        : g.rng.range(1, sold.qty_milli / 1000) * 1000;
  TradeDoc d;
  d.kind = TradeKind::SaleReturn;
  d.date = today(g);
  d.party_id = src.party;
  d.payment = Payment::Cash;
  d.cash_account_id = src.cash_account;
  d.ref_doc_id = src.id;
  // Starting from the sold line keeps its price and line discount; only the quantity changes.
  TradeLine l = sold;
  l.qty_milli = qty;
  d.lines.push_back(l);
  g.on_hand[i] += qty;
  return TradeOp{d};
}

std::optional<BookOp> make_purchase_return(BookGen& g) {
  if (g.cash_purchases.empty()) return std::nullopt;
  const auto at = static_cast<std::size_t>(g.rng.range(0, static_cast<std::int64_t>(g.cash_purchases.size()) - 1));
  const CashInvoiceCopy src = g.cash_purchases[at];
  g.cash_purchases.erase(g.cash_purchases.begin() + static_cast<std::ptrdiff_t>(at));
  const TradeLine& bought = src.lines[static_cast<std::size_t>(g.rng.range(0, static_cast<std::int64_t>(src.lines.size()) - 1))];
  const std::size_t i = item_index(g, *bought.item_id);
  // A quarter of what was bought, in whole units and at least one, but no more than the whole
  // units still on hand: 10000 bought gives 2000, or 1000 when only 1700 are left.
  const std::int64_t qty = std::min(std::max<std::int64_t>(bought.qty_milli / 4 / 1000 * 1000, 1000), g.on_hand[i] / 1000 * 1000);
  // The invoice has already left the list here, so a purchase whose goods are sold out is not
  // tried again.
  if (qty <= 0) return std::nullopt;
  TradeDoc d;
  d.kind = TradeKind::PurchaseReturn;
  d.date = today(g);
  d.party_id = src.party;
  d.payment = Payment::Cash;
  d.cash_account_id = src.cash_account;
  d.ref_doc_id = src.id;
  TradeLine l = bought;
  l.qty_milli = qty;
  d.lines.push_back(l);
  g.on_hand[i] -= qty;
  return TradeOp{d};
}

// ---- settling the invoices that fall due ----------------------------------

// The invoices due by today that are still open, one list per party.
void due_groups(std::int64_t day, std::map<std::int64_t, std::vector<std::int64_t>>& due,
                const std::unordered_map<std::int64_t, OpenInvoiceCopy>& open,
                std::vector<std::vector<std::int64_t>>& groups) {
  // Maps a party to its place in groups, so invoices of one party that fall due on different days
  // still end up in one settlement.
  std::unordered_map<std::int64_t, std::size_t> by_party;
  while (!due.empty() && due.begin()->first <= day) {
    for (std::int64_t id : due.begin()->second) {
      auto it = open.find(id);
      if (it == open.end() || it->second.outstanding <= 0) continue;
      auto [slot, fresh] = by_party.try_emplace(it->second.party, groups.size());
      if (fresh) groups.emplace_back();
      groups[slot->second].push_back(id);
    }
    // The whole day is removed, so an invoice that stays open after its settlement must be entered
    // again under a later day; make_settlement does that.
    due.erase(due.begin());
  }
}

// Points one settlement routine at either the customer or the supplier side of the generator. A
// write_off equal to pay means that the side has no write-offs.
struct Settlement {
  VoucherType pay, discount, write_off;
  std::unordered_map<std::int64_t, OpenInvoiceCopy>* open;
  std::map<std::int64_t, std::vector<std::int64_t>>* due;
  std::vector<std::vector<std::int64_t>>* today;
};

std::optional<BookOp> make_settlement(BookGen& g, const Settlement& s, std::int64_t cash_account) {
  if (s.today->empty()) return std::nullopt;
  // Taken by value, because the pop on the next line destroys the stored list.
  const std::vector<std::int64_t> group = s.today->back();
  s.today->pop_back();
  const std::int64_t party = s.open->at(group.front()).party;
  Money total = 0;
  for (std::int64_t id : group) total += s.open->at(id).outstanding;

  VoucherOp op;
  // Of 1000 cases, 0 to 2 write the whole debt off, those up to 102 pay 30 to 70 percent, 103 to
  // 132 leave a small remainder as a discount, and the rest pay in full. Without write-offs, 0 to
  // 2 count as part payments.
  const std::int64_t mode = g.rng.range(0, 999);
  Money pay = total;
  Money remainder = 0;
  const Money last = s.open->at(group.back()).outstanding;
  if (mode < 3 && s.write_off != s.pay) {
    op.voucher = voucher(g, s.write_off, total);
  } else {
    op.voucher = voucher(g, s.pay, total);
    op.voucher.cash_account_id = cash_account;
    if (mode < 103) {
      pay = std::max<Money>(total * g.rng.range(30, 70) / 100, 1);
    } else if (mode < 133 && last > 1) {
      // Kept below the last invoice's balance, so the payment still covers at least 1 of it. With
      // a total of 20000, a last balance of 300 and a draw of 450, the remainder is 299 and the
      // payment 19701.
      remainder = std::min<Money>(g.rng.range(100, 500), last - 1);
      pay = total - remainder;
    }
    op.voucher.amount = pay;
  }
  op.voucher.party_id = party;

  Money left = pay;
  // The payment is spread in list order until it is used up. 6000 against balances of 5000 and
  // 3000 allocates 5000 and 1000; the second invoice stays open with 2000.
  for (std::int64_t id : group) {
    OpenInvoiceCopy& inv = s.open->at(id);
    Money take = std::min(left, inv.outstanding);
    if (remainder > 0 && id == group.back()) take = inv.outstanding - remainder;
    if (take > 0) {
      op.allocations.emplace_back(id, take);
      inv.outstanding -= take;
      left -= take;
    }
  }
  if (remainder > 0) {
    VoucherOp rest;
    rest.voucher = voucher(g, s.discount, remainder);
    rest.voucher.party_id = party;
    rest.allocations.emplace_back(group.back(), remainder);
    s.open->at(group.back()).outstanding -= remainder;
    // Queued so that the discount voucher directly follows the payment. The balance is already
    // reduced above, which lets the loop below close the invoice.
    g.pending.push_back(rest);
  }
  for (std::int64_t id : group) {
    if (s.open->at(id).outstanding == 0)
      s.open->erase(id);
    else
      (*s.due)[g.day + 14].push_back(id);
  }
  return op;
}

std::optional<BookOp> make_receipt(BookGen& g) {
  static const std::vector<std::uint64_t> kCash = {50, 40, 10, 0, 0};
  const Settlement s{VoucherType::CustomerReceipt, VoucherType::DiscountAllowed, VoucherType::BadDebt, &g.open_sales,
                     &g.sales_due, &g.receipts_today};
  return make_settlement(g, s, cash_at(g, g.rng.weighted(kCash)));
}

std::optional<BookOp> make_supplier_payment(BookGen& g) {
  // SupplierPayment stands in the write-off place as well, which switches write-offs off for
  // suppliers.
  const Settlement s{VoucherType::SupplierPayment, VoucherType::DiscountEarned, VoucherType::SupplierPayment,
                     &g.open_purchases, &g.purchases_due, &g.payments_today};
  return make_settlement(g, s, g.rng.per_mille(800) ? bank(g) : main_cash(g));
}

// ---- the cash of the day and the month ------------------------------------

std::optional<BookOp> make_expense(BookGen& g) {
  const auto& accounts = g.masters.expense_accounts;
  Voucher v = voucher(g, VoucherType::Expense, g.rng.range(20, 2000) * 100);
  // The draw starts at 1, so the first expense account is never used here, and the list needs at
  // least two entries.
  v.account_id = accounts[static_cast<std::size_t>(g.rng.range(1, static_cast<std::int64_t>(accounts.size()) - 1))];
  v.cash_account_id = g.rng.per_mille(700) ? main_cash(g) : bank(g);
  return VoucherOp{v, {}};
}

std::optional<BookOp> make_other_revenue(BookGen& g) {
  Voucher v = voucher(g, VoucherType::OtherRevenue, g.rng.range(100, 2000) * 100);
  v.account_id = g.masters.other_revenue;
  v.cash_account_id = main_cash(g);
  v.note = "إيراد متنوع";
  return VoucherOp{v, {}};
}

std::optional<BookOp> make_transfer(BookGen& g) {
  // Seventy percent of the main box's cash sales since the last transfer, rounded down: 1234567
  // gives 864196. The sum is reset even when nothing is transferred.
  const Money amount = g.cash_sales_today * 7 / 10;
  g.cash_sales_today = 0;
  if (amount <= 0) return std::nullopt;
  Voucher v = voucher(g, VoucherType::Transfer, amount);
  v.cash_account_id = main_cash(g);
  v.account_id = bank(g);
  v.note = "توريد نقدية اليوم للبنك";
  return VoucherOp{v, {}};
}

std::optional<BookOp> make_rent(BookGen& g) {
  Voucher v = voucher(g, VoucherType::Expense, kRent);
  v.account_id = g.masters.rent;
  v.cash_account_id = bank(g);
  v.note = "إيجار شهر " + month_of(g.day);
  return VoucherOp{v, {}};
}

std::optional<BookOp> make_accrual(BookGen& g) {
  const Money amount = g.rng.range(2000, 6000) * 100;
  // Remembered until make_accrual_payment clears it, so the later payment matches the accrued
  // amount exactly.
  g.accrual_due += amount;
  JournalOp op;
  op.date = today(g);
  op.memo = "استحقاق كهرباء ومياه شهر " + month_of(g.day);
  JLine debit;
  debit.account_id = g.masters.utilities;
  debit.debit = amount;
  JLine credit;
  credit.account_id = g.masters.accrued;
  credit.credit = amount;
  op.lines = {debit, credit};
  return op;
}

std::optional<BookOp> make_accrual_payment(BookGen& g) {
  if (g.accrual_due <= 0) return std::nullopt;
  Voucher v = voucher(g, VoucherType::Expense, g.accrual_due);
  // The payment is set against the accrued account, not the utilities account, because the cost
  // was already booked by the accrual.
  v.account_id = g.masters.accrued;
  v.cash_account_id = bank(g);
  v.note = "سداد فاتورة الكهرباء والمياه";
  g.accrual_due = 0;
  return VoucherOp{v, {}};
}

EmployeeOp employee_op(const BookGen& g, EmployeeTxKind kind, std::size_t e, Money amount) {
  EmployeeTx t;
  t.kind = kind;
  t.employee_id = g.masters.employees[e];
  t.date = today(g);
  t.amount = amount;
  t.cash_account_id = main_cash(g);
  return EmployeeOp{t};
}

// The first of the day's employee steps; the rest follow at once.
std::optional<BookOp> first_of(BookGen& g, std::vector<BookOp> ops) {
  if (ops.empty()) return std::nullopt;
  // Slots are only turned into steps while pending is empty, so these follow the returned step
  // directly and in order.
  for (std::size_t i = 1; i < ops.size(); ++i) g.pending.push_back(ops[i]);
  return ops.front();
}

std::optional<BookOp> make_advances(BookGen& g) {
  std::vector<BookOp> ops;
  for (int k = 0; k < 2; ++k) {
    const auto e = static_cast<std::size_t>(g.rng.range(0, kBookEmployees - 1));
    const Money amount = g.rng.range(5, 20) * 10000;
    // The same employee may be drawn twice, so the amounts are added up.
    g.advances[e] += amount;
    ops.push_back(employee_op(g, EmployeeTxKind::Advance, e, amount));
  }
  return first_of(g, std::move(ops));
}

std::optional<BookOp> make_repayments(BookGen& g) {
  std::vector<BookOp> ops;
  for (std::size_t e = 0; e < g.advances.size(); ++e) {
    if (g.advances[e] <= 0) continue;
    // Half of what is owed is repaid: of 150000, 75000 comes back here and 75000 is left for the
    // payroll to deduct. The minimum of 1 avoids a zero payment.
    const Money amount = std::max<Money>(g.advances[e] / 2, 1);
    g.advances[e] -= amount;
    ops.push_back(employee_op(g, EmployeeTxKind::AdvanceRepayment, e, amount));
  }
  return first_of(g, std::move(ops));
}

std::optional<BookOp> make_stock_count(BookGen& g) {
  AdjustOp op;
  op.date = today(g);
  op.note = "جرد شهر " + month_of(g.day);
  std::vector<bool> used(g.masters.items.size(), false);
  for (int k = 0; k < 3; ++k) {
    // Relies on the stock items standing before the services in masters.items, since only an index
    // below the services may be counted.
    const auto i = static_cast<std::size_t>(g.rng.range(0, kBookItems - kBookServices - 1));
    if (used[i]) continue;
    used[i] = true;
    const BookItem& it = g.masters.items[i];
    const std::int64_t step = it.by_weight ? 50 : 1000;
    AdjustLine l;
    l.item_id = it.id;
    // A shortage of one or two steps is booked only when at least three are on hand, so stock
    // never drops to zero through a count. Otherwise one step is found as surplus, valued at the
    // item's cost.
    if (g.rng.per_mille(600) && g.on_hand[i] >= 3 * step) {
      l.qty_milli = -g.rng.range(1, 2) * step;
    } else {
      l.qty_milli = step;
      l.unit_cost = it.cost;
    }
    g.on_hand[i] += l.qty_milli;
    op.lines.push_back(l);
  }
  return op;
}

std::optional<BookOp> make_withdrawal(BookGen& g) {
  Voucher v = voucher(g, VoucherType::PartnerWithdrawal, kWithdrawal);
  v.cash_account_id = bank(g);
  return VoucherOp{v, {}};
}

std::optional<BookOp> make_instalment(BookGen& g) {
  if (g.loan_left <= 0) return std::nullopt;
  const Money amount = std::min(kLoanInstalment, g.loan_left);
  g.loan_left -= amount;
  Voucher v = voucher(g, VoucherType::LoanRepayment, amount);
  v.cash_account_id = bank(g);
  return VoucherOp{v, {}};
}

// A cash sale of the last few hundred that no return names, or an expense
// voucher of the day, cancelled by a reversal with the stock put back.
std::optional<BookOp> make_void(BookGen& g) {
  VoidOp op;
  op.date = today(g);
  if (!g.expenses_today.empty() && g.rng.per_mille(200)) {
    op.doc_id = g.expenses_today.back();
    g.expenses_today.pop_back();
    op.reason = "سند مكرر";
    return op;
  }
  if (g.cash_sales.empty()) return std::nullopt;
  const auto at = static_cast<std::size_t>(g.rng.range(0, static_cast<std::int64_t>(g.cash_sales.size()) - 1));
  const CashInvoiceCopy src = g.cash_sales[at];
  g.cash_sales.erase(g.cash_sales.begin() + static_cast<std::ptrdiff_t>(at));
  // The kept copy holds stock lines only, so a delivery charge on the sale does not affect
  // on_hand.
  for (const auto& l : src.lines) g.on_hand[item_index(g, *l.item_id)] += l.qty_milli;
  op.doc_id = src.id;
  op.reason = "خطأ في الفاتورة";
  return op;
}

std::optional<BookOp> make_payroll(BookGen& g) {
  PayrollOp op;
  op.month = month_of(g.day);
  for (std::size_t e = 0; e < g.masters.employees.size(); ++e) {
    PayInput in;
    in.employee_id = g.masters.employees[e];
    in.advance = g.advances[e];  // what is left of the month's advances is taken back
    if (g.rng.per_mille(200)) in.extra = g.rng.range(2, 10) * 10000;
    // The payroll step deducts the full balance, so the new month starts with no advances owed.
    g.advances[e] = 0;
    op.lines.push_back(in);
  }
  return op;
}

std::optional<BookOp> make_salaries(BookGen& g) {
  std::vector<BookOp> ops;
  for (std::size_t e = 0; e < g.salaries_due.size(); ++e) {
    if (g.salaries_due[e] <= 0) continue;
    ops.push_back(employee_op(g, EmployeeTxKind::SalaryPayment, e, g.salaries_due[e]));
    g.salaries_due[e] = 0;
  }
  return first_of(g, std::move(ops));
}

AssetOp asset_op(BookGen& g, Money cost) {
  ++g.assets;
  AssetOp op;
  op.purchase = voucher(g, VoucherType::FixedAssetPurchase, cost);
  op.purchase.cash_account_id = bank(g);
  op.purchase.note = "شراء أصل رقم " + std::to_string(g.assets);
  op.asset.name = "أصل رقم " + std::to_string(g.assets);
  op.asset.category = g.assets % 2 ? "أثاث" : "معدات";
  op.asset.acquired = today(g);
  op.asset.cost = cost;
  op.asset.salvage = cost / 10;
  op.asset.life_months = 60;
  return op;
}

std::optional<BookOp> make(BookGen& g, Slot s) {
  switch (s) {
    case Slot::Sale: return make_sale(g);
    case Slot::Purchase: return make_purchase(g);
    case Slot::CustomerReceipt: return make_receipt(g);
    case Slot::SupplierPayment: return make_supplier_payment(g);
    case Slot::Expense: return make_expense(g);
    case Slot::SaleReturn: return make_sale_return(g);
    case Slot::PurchaseReturn: return make_purchase_return(g);
    case Slot::OtherRevenue: return make_other_revenue(g);
    case Slot::Transfer: return make_transfer(g);
    case Slot::Void: return make_void(g);
    case Slot::Rent: return make_rent(g);
    case Slot::AccrualPayment: return make_accrual_payment(g);
    case Slot::Advances: return make_advances(g);
    case Slot::AdvanceRepayments: return make_repayments(g);
    case Slot::StockCount: return make_stock_count(g);
    case Slot::Accrual: return make_accrual(g);
    case Slot::PartnerWithdrawal: return make_withdrawal(g);
    case Slot::LoanInstalment: return make_instalment(g);
    case Slot::Depreciation: return DepreciationOp{month_of(g.day)};
    case Slot::AssetPurchase: return asset_op(g, g.rng.range(200, 1000) * 10000);
    case Slot::Payroll: return make_payroll(g);
    case Slot::Salaries: return make_salaries(g);
  }
  // Reached by a value outside the enum; an empty result makes book_gen_next go on to the next
  // slot.
  return std::nullopt;
}

void plan_next_day(BookGen& g) {
  // The day moves first, because every step built from here on takes its date from it.
  ++g.day;
  g.expenses_today.clear();
  // Must run before the slots are added: the number of receipts and payments is the number of
  // groups found here, and each slot uses up one group.
  due_groups(g.day, g.sales_due, g.open_sales, g.receipts_today);
  due_groups(g.day, g.purchases_due, g.open_purchases, g.payments_today);
  std::vector<Slot> day;
  auto add = [&](Slot s, std::int64_t n) { day.insert(day.end(), static_cast<std::size_t>(n), s); };
  add(Slot::Sale, g.rng.range(g.pace.sales_min, g.pace.sales_max));
  add(Slot::Purchase, g.rng.range(g.pace.purchases_min, g.pace.purchases_max));
  add(Slot::CustomerReceipt, static_cast<std::int64_t>(g.receipts_today.size()));
  add(Slot::SupplierPayment, static_cast<std::int64_t>(g.payments_today.size()));
  add(Slot::Expense, g.rng.range(2, 4));
  add(Slot::SaleReturn, g.rng.range(1, 5));
  add(Slot::Void, g.rng.range(0, 2));
  if (g.rng.per_mille(300)) add(Slot::PurchaseReturn, 1);
  if (weekday(g.day) == 4) add(Slot::OtherRevenue, 1);
  // Only the steps so far are shuffled. Voids are among them, while rent and the accrual payment
  // come later in the day. Those are expense vouchers too, but since expenses_today is cleared
  // each morning, no void ever cancels them.
  g.rng.shuffle(day);

  const int dom = day_of_month(g.day);
  if (dom == 1) day.push_back(Slot::Rent);
  if (dom == 3) day.push_back(Slot::Salaries);
  if (dom == 5) day.push_back(Slot::Advances);
  if (dom == 10) day.push_back(Slot::AccrualPayment);
  if (dom == 20) day.push_back(Slot::AdvanceRepayments);
  // The limit is 1 February 2016, so the first January is left out and the first such purchase
  // falls on 10 January 2017.
  if (dom == 10 && month_of(g.day).ends_with("-01") && g.day > day_number(kBookStart) + 31)
    day.push_back(Slot::AssetPurchase);
  // Placed after the shuffled part, so the transfer sees all of the day's cash sales.
  day.push_back(Slot::Transfer);
  if (is_month_end(g.day))
    for (Slot s : {Slot::StockCount, Slot::Accrual, Slot::Payroll, Slot::PartnerWithdrawal, Slot::LoanInstalment,
                   Slot::Depreciation})
      day.push_back(s);
  // Slots are taken from the back, so the list is reversed to run in the order built above.
  std::reverse(day.begin(), day.end());
  g.slots = std::move(day);
}

}  // namespace

std::string book_gen_date(const BookGen& g) { return today(g); }

Result<BookGen> book_gen_start(Conn& c, std::uint64_t seed, BookPace pace) {
  BookGen g;
  g.rng = Rng(seed);
  g.pace = pace;
  g.day = day_number(kBookStart);
  g.masters = TRY(book_masters_create(c, g.rng, kBookStart));
  g.on_hand.assign(g.masters.items.size(), 0);
  g.advances.assign(g.masters.employees.size(), 0);
  g.salaries_due.assign(g.masters.employees.size(), 0);
  // Gives a few customers much of the trade: the first weighs 100000, the one at index 90 only
  // 10000.
  for (std::size_t r = 0; r < g.masters.customers.size(); ++r) g.customer_weights.push_back(1000000 / (r + 10));

  // The day's sales, of 3.2 lines and 1.9 units a line on average.
  const auto sales_per_day = static_cast<std::uint64_t>((pace.sales_min + pace.sales_max) / 2);
  std::uint64_t total_weight = 0;
  for (const auto& it : g.masters.items) total_weight += it.weight;
  // 32 * 19 * 10 is 3.2 lines times 1.9 units in thousandths, 6080 a sale. At 240 sales a day, an
  // item with one percent of the weight gets 14 * 240 * 6080 / 100 = 204288, about 204 units.
  // Twenty units is the minimum, which also keeps targets above zero for the comparison in
  // refill_lines.
  for (auto& it : g.masters.items)
    if (!it.service)
      it.target_milli = std::max<std::int64_t>(
          static_cast<std::int64_t>(kStockDays * sales_per_day * 32 * 19 * 10 * it.weight / total_weight), 20000);

  // The company brings its capital in the bank and the cash box, a partner's
  // current account, and what one customer owed and one supplier was owed.
  OpeningOp opening;
  opening.opening.date = kBookStart;
  // Each entry is account, debit, credit. Both sides must stay equal: 500, 5 and 2 million against
  // 1.5, 500 and 5.5 million, 507 million each. The partners' account takes up the difference, so
  // a changed balance has to be changed there too.
  opening.opening.accounts = {{bank(g), kCapital, 0},
                              {main_cash(g), 5000000, 0},
                              {TRY(account_by_key(c, "acc.customers")), 2000000, 0},
                              {TRY(account_by_key(c, "acc.suppliers")), 0, 1500000},
                              {TRY(account_by_key(c, "acc.capital")), 0, kCapital},
                              {TRY(account_by_key(c, "acc.partners")), 0, 5000000 + 2000000 - 1500000}};
  // These match the customers and suppliers balances above, 2000000 and 1500000.
  opening.opening.parties = {{g.masters.customers[0], 2000000}, {g.masters.suppliers[0], 1500000}};
  g.pending.push_back(opening);
  Voucher loan = voucher(g, VoucherType::LoanReceived, kLoan);
  loan.cash_account_id = bank(g);
  g.pending.push_back(VoucherOp{loan, {}});
  g.loan_left = kLoan;
  for (int k = 0; k < 4; ++k) g.pending.push_back(asset_op(g, g.rng.range(500, 3000) * 10000));
  // The first stock, six items to a cash purchase.
  std::vector<TradeLine> all = refill_lines(g, 0, true);
  // Each group of six goes to the next supplier, so there must be at least as many suppliers as
  // groups. The last group may be smaller.
  for (std::size_t at = 0, s = 0; at < all.size(); at += 6, ++s) {
    std::vector<TradeLine> part(all.begin() + static_cast<std::ptrdiff_t>(at),
                                all.begin() + static_cast<std::ptrdiff_t>(std::min(at + 6, all.size())));
    g.pending.push_back(purchase(g, g.masters.suppliers[s], std::move(part), false));
  }
  // The first day is planned when the opening steps are done.
  g.day -= 1;
  return g;
}

BookOp book_gen_next(BookGen& g) {
  // Loops past slots that yield nothing. It comes to an end because each planned day holds at
  // least two expenses, and make_expense always returns a step.
  for (;;) {
    if (!g.pending.empty()) {
      BookOp op = std::move(g.pending.front());
      g.pending.pop_front();
      return op;
    }
    if (g.slots.empty()) plan_next_day(g);
    const Slot s = g.slots.back();
    g.slots.pop_back();
    if (auto op = make(g, s)) return std::move(*op);
  }
}

Status book_gen_posted(BookGen& g, Conn& c, const BookOp& op, const std::vector<PostedDoc>& docs) {
  if (docs.empty()) return {};
  if (const auto* v = std::get_if<VoucherOp>(&op); v && v->voucher.vtype == VoucherType::Expense) {
    g.expenses_today.push_back(docs.front().id);
    return {};
  }
  if (std::holds_alternative<PayrollOp>(op)) {
    // The net pay is read back from the payslips, as the generator supplies only advances and
    // extras. make_salaries pays it out on the third of the next month.
    auto st = TRY(c.prepare("SELECT employee_id, net FROM payslips WHERE doc_id = ?1"));
    st.bind_all(docs.front().id);
    while (TRY(st.step())) {
      const std::int64_t employee = TRY(st.i64(0));
      for (std::size_t e = 0; e < g.masters.employees.size(); ++e)
        if (g.masters.employees[e] == employee) g.salaries_due[e] += TRY(st.i64(1));
    }
    return {};
  }
  const auto* trade = std::get_if<TradeOp>(&op);
  if (!trade) return {};
  const TradeDoc& d = trade->doc;
  const std::int64_t id = docs.front().id;
  // The total is read from the book, so later settlements work with the ledger's own figure and
  // not one worked out here.
  const Money total = TRY(sql_i64(c, "SELECT total FROM docs WHERE id = ?1", id));
  const bool credit = d.payment == Payment::Credit;
  std::vector<TradeLine> stock_lines;
  for (const auto& l : d.lines)
    if (l.item_id && !g.masters.items[item_index(g, *l.item_id)].service) stock_lines.push_back(l);

  if (d.kind == TradeKind::Sale) {
    if (credit) {
      g.open_sales[id] = {*d.party_id, total};
      g.sales_due[g.day + g.rng.range(15, 45)].push_back(id);
      return {};
    }
    if (d.cash_account_id == main_cash(g)) g.cash_sales_today += total;
    // Sales with a document discount are not kept, so returns and voids only meet invoices whose
    // lines make up the whole price.
    if (d.discount == 0 && !stock_lines.empty()) {
      g.cash_sales.push_back({id, d.party_id, *d.cash_account_id, stock_lines});
      if (g.cash_sales.size() > kCashSalesKept) g.cash_sales.pop_front();
    }
  } else if (d.kind == TradeKind::Purchase) {
    if (credit) {
      g.open_purchases[id] = {*d.party_id, total};
      g.purchases_due[g.day + g.rng.range(20, 40)].push_back(id);
      return {};
    }
    if (!stock_lines.empty()) {
      g.cash_purchases.push_back({id, d.party_id, *d.cash_account_id, stock_lines});
      if (g.cash_purchases.size() > kCashPurchasesKept) g.cash_purchases.pop_front();
    }
  }
  return {};
}

Status book_run(BookGen& g, Conn& c, std::int64_t docs, const std::function<Status(const BookStep&)>& each) {
  std::int64_t written = 0;
  // Checked between steps only, so a step that creates several documents can carry the count past
  // docs. Steps still queued stay in g for the next call.
  while (written < docs) {
    const BookOp op = book_gen_next(g);
    // The processor clock is read outside the wall clock on both ends. Generating the step and
    // taking in its result lie outside both timings.
    const Nanos c0 = cpu_ns();
    const Nanos t0 = now_ns();
    auto posted = book_op_post(c, op);
    const Nanos wall = now_ns() - t0;
    const Nanos cpu = cpu_ns() - c0;
    if (!posted) return invalid(book_gen_date(g) + " " + book_op_label(op) + ": " + error_text(posted.error()));
    // Runs before the callback, so the generator already matches the book if each returns an
    // error.
    TRYV(book_gen_posted(g, c, op, *posted));
    written += static_cast<std::int64_t>(posted->size());
    // BookStep holds references to op and the posted list, so the callback must copy what it wants
    // to keep.
    TRYV(each(BookStep{op, *posted, wall, cpu}));
  }
  return {};
}
