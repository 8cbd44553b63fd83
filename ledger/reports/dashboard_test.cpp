#include "ledger/reports/dashboard.h"

#include <gtest/gtest.h>

#include <ostream>

#include "ledger/assets/asset_months.h"
#include "ledger/core/schema.h"
#include "ledger/core/testing.h"
#include "ledger/payroll/payroll_books_test.h"
#include "ledger/payroll/payroll_post.h"
#include "ledger/posting/posted_book_test.h"
#include "ledger/reports/statement_books_test.h"

inline void PrintTo(const MonthFigures& m, std::ostream* os) {
  *os << "{" << m.month << ", " << m.net_sales << ", " << m.gross_profit << "}";
}
inline void PrintTo(const PeriodFigures& p, std::ostream* os) {
  *os << "{" << p.from << ", " << p.to << ", " << p.net_sales << ", " << p.gross_profit << ", " << p.net_profit << "}";
}
inline void PrintTo(const CostShare& s, std::ostream* os) { *os << "{" << s.name << ", " << s.amount << "}"; }
inline void PrintTo(const TopCustomer& t, std::ostream* os) { *os << "{" << t.id << ", " << t.name << ", " << t.net_sales << "}"; }
inline void PrintTo(const TopItem& t, std::ostream* os) {
  *os << "{" << t.id << ", " << t.name << ", " << t.qty_milli << ", " << t.net_sales << "}";
}
inline void PrintTo(const RecentSale& r, std::ostream* os) {
  *os << "{" << r.id << ", #" << r.number << ", " << r.date << ", " << r.party.value_or("null") << ", " << r.total
      << ", " << r.status << "}";
}

namespace {

using Text = std::optional<std::string>;

template <class T>
T ok(Result<T> r) {
  EXPECT_TRUE(r) << (r ? "" : error_text(r.error()));
  return r ? std::move(*r) : T{};
}

std::string err(const Result<DashboardData>& r) {
  EXPECT_FALSE(r);
  return r ? "" : error_text(r.error());
}

struct PostedBook {
  TempDir dir;
  Conn c = [&] {
    auto db = db_init(dir.file("books.db"));
    EXPECT_TRUE(db);
    return db ? std::move(*db) : Conn();
  }();
  StatementBook book = post_statement_book(c);
};

// The twelve months ending with `last`, zero but for the given ones.
std::vector<MonthFigures> months_to(std::int64_t last, std::vector<MonthFigures> figures) {
  std::vector<MonthFigures> out;
  for (std::int64_t m = last - 11; m <= last; ++m) {
    MonthFigures f{month_text(m)};
    for (const auto& g : figures)
      if (g.month == f.month) f = g;
    out.push_back(f);
  }
  return out;
}

constexpr std::int64_t kMarch2025 = 2025 * 12 + 2;

// A document line of an item (or of none) on a document of the books.
void doc_line(StatementBooks& b, std::int64_t doc, std::optional<std::int64_t> item, std::int64_t qty,
              std::int64_t amount) {
  EXPECT_TRUE(sql_run(b.c,
                      "INSERT INTO doc_lines (doc_id, item_id, description, qty_milli, price, amount) "
                      "VALUES (?1, ?2, '', ?3, 0, ?4)",
                      doc, item, qty, amount));
}

std::int64_t customer(StatementBooks& b, const std::string& code, Money limit = 0) {
  EXPECT_TRUE(sql_run(b.c, "INSERT INTO parties (kind, code, name, credit_limit) VALUES ('customer', ?1, ?1, ?2)",
                      code, limit));
  return b.c.last_insert_id();
}

}  // namespace

// The posted book: opening balances at 2024-12-31, January's purchases,
// sales, return, vouchers, stock count and capital, a credit sale on
// 2025-02-03 and a cash sale of 60.00 + 8.40 VAT on 2025-02-10 voided on
// 2025-03-02. The oil (زيت) costs 31.82 a unit from the count on: 4 opening
// units at 50.00, 5 at 20.00 and 2 at 25.00 make 350.00 for 11.
TEST(Dashboard, TheWholeBooksUpToTheEnd) {
  PostedBook p;
  const auto& b = p.book;
  DashboardData d = ok(dashboard_build(p.c, std::nullopt, "2025-02-28"));
  EXPECT_EQ(d.to, "2025-02-28");
  // Sales 139.00 + 340.00 + 40.00 + 60.00 less the return of 80.00: the
  // voided sale still counts, its reversal falling after the end.
  EXPECT_EQ(d.net_sales, 49900);
  // Cost of sales: 100.00 + 200.00 − 50.00 returned + 2 × 31.82, and the
  // 50.00 shortage.
  EXPECT_EQ(d.gross_profit, 49900 - 36364);
  // Less the 150.00 expense, plus the 31.82 surplus of the count.
  EXPECT_EQ(d.net_profit, 13536 - 15000 + 3182);
  EXPECT_EQ(d.prev, std::nullopt);

  // The opening balances count: cash and bank 1000.00 − 57.00 + 158.46
  // + 200.00 − 150.00 − 300.00 + 500.00 + 68.40.
  EXPECT_EQ(d.cash, 141986);
  EXPECT_EQ(d.receivables, 15000 + 38760 - 9120 - 20000 + 4560);
  EXPECT_EQ(d.payables, 12000 + 68400 - 30000);
  EXPECT_EQ(d.inventory, 20000 + 65000 - 31364 - 5000 + 3182);

  EXPECT_EQ(d.months,
            months_to(kMarch2025 - 1, {{"2025-01", 39900, 39900 - 30000}, {"2025-02", 10000, 10000 - 2 * 3182}}));
  EXPECT_EQ(d.costs, (std::vector<CostShare>{{"تكلفة المبيعات", 36364}, {"مصروفات تشغيلية", 15000}}));
  EXPECT_EQ(d.top_customers, (std::vector<TopCustomer>{{b.customer, "شركة النور", 34000 - 8000},
                                                        {b.customer2, "محل الأمل", 4000}}));
  // The cash sale has no party but its item counts; the service counts too;
  // the voided sale counts in neither list.
  EXPECT_EQ(d.top_items, (std::vector<TopItem>{{b.item, "صابون", "قطعة", 2000 + 4000 - 1000, 13900 + 31086 - 8000},
                                               {b.item2, "زيت", "قطعة", 1000, 4000},
                                               {b.service, "تركيب", "قطعة", 1000, 2914}}));
  EXPECT_EQ(d.reorder, (std::vector<ReorderItem>{{b.item, "صابون", 4000, 5000}}));
  EXPECT_TRUE(d.over_limit.empty());
  // The receipt is allocated in full; the supplier payment not at all.
  EXPECT_EQ(d.unallocated_count, 1);
  EXPECT_EQ(d.unallocated_total, 30000);
  // The state of the invoices is today's, whatever the end.
  EXPECT_EQ(d.recent, (std::vector<RecentSale>{{b.voided_sale.id, 4, "2025-02-10", std::nullopt, 6840, "voided"},
                                               {b.later_sale.id, 3, "2025-02-03", "محل الأمل", 4560, "unpaid"},
                                               {b.credit_sale.id, 2, "2025-01-06", "شركة النور", 38760, "partial"},
                                               {b.cash_sale.id, 1, "2025-01-05", std::nullopt, 15846, "paid"}}));
}

TEST(Dashboard, ComparesWithAsManyMonthsBefore) {
  PostedBook p;
  // February against January up to the 28th: all of January's documents.
  DashboardData feb = ok(dashboard_build(p.c, "2025-02-01", "2025-02-28"));
  EXPECT_EQ(feb.net_sales, 10000);
  EXPECT_EQ(feb.gross_profit, 3636);
  EXPECT_EQ(feb.net_profit, 3636);
  EXPECT_EQ(feb.prev, (PeriodFigures{"2025-01-01", "2025-01-28", 39900, 9900, 9900 - 15000 + 3182}));
  EXPECT_EQ(feb.costs, (std::vector<CostShare>{{"تكلفة المبيعات", 6364}}));
  EXPECT_EQ(feb.top_customers, (std::vector<TopCustomer>{{p.book.customer2, "محل الأمل", 4000}}));
  EXPECT_EQ(feb.top_items, (std::vector<TopItem>{{p.book.item2, "زيت", "قطعة", 1000, 4000}}));

  // March against February, whose end is held to the 28th. March holds only
  // the reversal of February's voided sale: negative figures, and a negative
  // cost of sales that stays in the cost structure.
  DashboardData march = ok(dashboard_build(p.c, "2025-03-01", "2025-03-31"));
  EXPECT_EQ(march.prev, (PeriodFigures{"2025-02-01", "2025-02-28", 10000, 3636, 3636}));
  EXPECT_EQ(march.net_sales, -6000);
  EXPECT_EQ(march.gross_profit, -6000 + 3182);
  EXPECT_EQ(march.net_profit, -2818);
  EXPECT_EQ(march.costs, (std::vector<CostShare>{{"تكلفة المبيعات", -3182}}));
  EXPECT_TRUE(march.top_customers.empty());
  EXPECT_TRUE(march.top_items.empty());
  // The balances, months and latest sales follow the end alone.
  DashboardData whole = ok(dashboard_build(p.c, std::nullopt, "2025-03-31"));
  EXPECT_EQ(march.cash, whole.cash);
  EXPECT_EQ(march.cash, 141986 - 6840);
  EXPECT_EQ(march.months, whole.months);
  EXPECT_EQ(march.recent, whole.recent);
  EXPECT_EQ(march.months,
            months_to(kMarch2025, {{"2025-01", 39900, 9900}, {"2025-02", 10000, 3636}, {"2025-03", -6000, -2818}}));

  // A period inside January's last week against the same days of December;
  // the opening balances of 2024-12-31 are no profit.
  DashboardData week = ok(dashboard_build(p.c, "2025-01-25", "2025-01-31"));
  EXPECT_EQ(week.prev, (PeriodFigures{"2024-12-25", "2024-12-31", 0, 0, 0}));
  EXPECT_EQ(week.net_sales, 0);

  // A start after the end is not refused: the period is empty, and with no
  // month touched the comparison is the same empty span.
  DashboardData backwards = ok(dashboard_build(p.c, "2025-02-01", "2025-01-31"));
  EXPECT_EQ(backwards.net_sales, 0);
  EXPECT_EQ(backwards.prev, (PeriodFigures{"2025-02-01", "2025-01-31", 0, 0, 0}));
}

TEST(Dashboard, TheEndBoundsBalancesMonthsAndLatestSales) {
  StatementBooks b;
  b.opening("2024-01-01", {{"1101", 100000, 0}, {"3101", 0, 100000}});
  b.sale("2024-03-31", b.customer, false, 7000, 0);  // before the twelve months
  b.sale("2024-04-01", b.customer, true, 1000, 0, b.item2, 0, 400);
  auto early = b.sale("2025-03-05", b.customer, true, 5000, 700, b.item2, 0, 2000);
  auto voided = b.sale("2025-03-08", b.customer2, true, 3000, 0);
  b.void_doc(voided, "2025-03-09");
  b.sale("2025-03-20", b.customer, true, 9000, 0);  // after the end
  // An opening credit on the sales account is a balance, not a sale.
  b.opening("2025-03-06", {{"1101", 500, 0}, {"4101", 0, 500}});

  DashboardData d = ok(dashboard_build(b.c, std::nullopt, "2025-03-10"));
  // The voided sale and its reversal both fall in March and cancel out; the
  // opening documents count in the balance but not as sales.
  EXPECT_EQ(d.months, months_to(kMarch2025, {{"2024-04", 1000, 600}, {"2025-03", 5000, 3000}}));
  EXPECT_EQ(d.cash, 100000 + 1000 + 5700 + 3000 - 3000 + 500);
  EXPECT_EQ(d.receivables, 7000);
  ASSERT_EQ(d.recent.size(), 4u);
  EXPECT_EQ(d.recent[0].id, voided);
  EXPECT_EQ(d.recent[0].status, "voided");
  EXPECT_EQ(d.recent[1].id, early);
  EXPECT_EQ(d.recent[1].status, "paid");
  EXPECT_EQ(d.recent[3].date, "2024-03-31");
  EXPECT_EQ(d.recent[3].status, "unpaid");
}

TEST(Dashboard, TopListsOfThePeriod) {
  StatementBooks b;
  const auto c3 = customer(b, "C0003");
  auto line_sale = [&](const std::string& date, std::optional<std::int64_t> party, Money net,
                       std::optional<std::int64_t> item, std::int64_t qty) {
    auto id = b.sale(date, party, !party, net, 0);
    doc_line(b, id, item, qty, net);
    return id;
  };
  line_sale("2024-12-31", b.customer2, 99900, b.item2, 1000);  // before the period
  line_sale("2025-01-05", b.customer, 50000, b.item, 1000);
  // Returns above the sales: the customer and the item are left out.
  auto ret = b.sale_return("2025-01-06", b.customer, false, 60000, 0);
  doc_line(b, ret, b.item, 1200, 60000);
  line_sale("2025-01-07", b.customer2, 30000, b.item2, 3000);
  line_sale("2025-01-08", c3, 30000, b.service, 1000);
  // A voided sale counts in neither list.
  b.void_doc(line_sale("2025-01-09", b.customer, 100000, b.item, 9000), "2025-01-10");
  // A cash sale without a party: its item counts, its line without an item does not.
  auto cash = line_sale("2025-01-11", std::nullopt, 5000, b.item2, 500);
  doc_line(b, cash, std::nullopt, 1000, 7000);

  // A second service sale brings the service level with the item.
  line_sale("2025-01-12", std::nullopt, 5000, b.service, 100);

  DashboardData d = ok(dashboard_build(b.c, "2025-01-01", "2025-01-31"));
  // Equal net sales are ordered by id.
  EXPECT_EQ(d.top_customers, (std::vector<TopCustomer>{{b.customer2, "محل الأمل", 30000}, {c3, "C0003", 30000}}));
  const TopItem item2{b.item2, "صنف ب", "كرتونة", 3500, 35000}, service{b.service, "تركيب", "مرة", 1100, 35000};
  const auto by_id = b.item2 < b.service ? std::vector<TopItem>{item2, service} : std::vector<TopItem>{service, item2};
  EXPECT_EQ(d.top_items, by_id);
  EXPECT_EQ(d.recent[0].party, std::nullopt);
  EXPECT_EQ(d.recent[2].status, "voided");  // after the two cash sales

  // Without a start the earlier sale counts too.
  DashboardData all = ok(dashboard_build(b.c, std::nullopt, "2025-01-31"));
  EXPECT_EQ(all.top_customers[0], (TopCustomer{b.customer2, "محل الأمل", 129900}));
}

TEST(Dashboard, ListsAreCapped) {
  StatementBooks b;
  for (int i = 0; i < 16; ++i) {
    auto party = customer(b, "C1" + std::to_string(100 + i));
    // Two sales a day, so the date order and the id order both show.
    b.sale("2025-01-" + std::to_string(10 + i / 2), party, false, 1000 + i, 0);
  }
  DashboardData d = ok(dashboard_build(b.c, std::nullopt, "2025-12-31"));
  ASSERT_EQ(d.top_customers.size(), 5u);
  EXPECT_EQ(d.top_customers[0].net_sales, 1015);
  EXPECT_EQ(d.top_customers[4].net_sales, 1011);
  ASSERT_EQ(d.recent.size(), 15u);
  for (std::size_t i = 1; i < d.recent.size(); ++i) {
    const auto &a = d.recent[i - 1], &z = d.recent[i];
    EXPECT_TRUE(a.date > z.date || (a.date == z.date && a.id > z.id)) << i;
  }
  EXPECT_EQ(d.recent.back().total, 1001);  // the oldest, 1000, is the one left out
}

TEST(Dashboard, PresentStateOfItemsAndCustomers) {
  StatementBooks b;
  auto item = [&](const std::string& name, std::int64_t on_hand, std::int64_t reorder, bool service = false,
                  bool active = true) {
    EXPECT_TRUE(sql_run(b.c,
                        "INSERT INTO items (code, name, unit, on_hand_milli, reorder_milli, is_service, active) "
                        "VALUES (?1, ?1, 'قطعة', ?2, ?3, ?4, ?5)",
                        name, on_hand, reorder, service, active));
    return b.c.last_insert_id();
  };
  const auto at_level = item("ب-عند الحد", 2000, 2000);
  const auto below = item("أ-تحت الحد", -500, 1000);
  item("ج-فوق الحد", 2001, 2000);
  item("د-بلا حد", 0, 0);
  item("ه-خدمة", 0, 1000, true);
  item("و-موقوف", 0, 1000, false, false);

  // The fixture's customer has a limit of 1000.00; the second has none.
  b.sale("2025-06-01", b.customer, false, 90000, 12600);
  b.sale("2025-06-02", b.customer2, false, 500000, 0);
  const auto c3 = customer(b, "C0003", 50000);
  b.sale("2025-06-03", c3, false, 50000, 0);  // at the limit, not over

  // The end date does not bound these lists.
  DashboardData d = ok(dashboard_build(b.c, std::nullopt, "2025-01-31"));
  // The fixture's own item (P0001) has a level of 5.000 and nothing on hand.
  EXPECT_EQ(d.reorder, (std::vector<ReorderItem>{{below, "أ-تحت الحد", -500, 1000},
                                                 {at_level, "ب-عند الحد", 2000, 2000},
                                                 {b.item, "صنف أ", 0, 5000}}));
  EXPECT_EQ(d.over_limit, (std::vector<OverLimitCustomer>{{b.customer, "شركة النور", 102600, 100000}}));
}

TEST(Dashboard, UnallocatedPartyVouchers) {
  StatementBooks b;
  auto invoice = b.sale("2025-01-01", b.customer, false, 200000, 0);
  auto voucher = [&](const char* kind, const char* type, std::optional<std::int64_t> party, Money total) {
    return b.doc({kind, "2025-01-02", party, std::nullopt, type, std::nullopt, total, 0, total});
  };
  b.allocate(voucher("receipt", "customer_receipt", b.customer, 100000), invoice, 40000);
  b.allocate(voucher("receipt", "customer_receipt", b.customer, 50000), invoice, 50000);  // in full
  b.void_doc(voucher("receipt", "customer_receipt", b.customer, 70000), "2025-01-03");
  voucher("receipt", "discount_allowed", b.customer, 1000);
  voucher("receipt", "bad_debt", b.customer, 2000);
  voucher("payment", "supplier_payment", b.supplier, 3000);
  voucher("payment", "discount_earned", b.supplier, 4000);
  // Never counted: other voucher types, even with a party, and party
  // vouchers without one.
  voucher("receipt", "partner_deposit", b.customer, 5000);
  voucher("payment", "expense", b.supplier, 6000);
  voucher("receipt", "customer_receipt", std::nullopt, 7000);

  DashboardData d = ok(dashboard_build(b.c, std::nullopt, "2024-12-31"));
  EXPECT_EQ(d.unallocated_count, 5);
  EXPECT_EQ(d.unallocated_total, 60000 + 1000 + 2000 + 3000 + 4000);
}

TEST(Dashboard, CostStructureLeavesOutZeros) {
  StatementBooks b;
  // Administrative expenses that net to 0, a credit on an operating expense,
  // no cost of sales.
  b.journal("2025-01-05", {{"5301", 500, 0}, {"1101", 0, 500}});
  b.journal("2025-01-06", {{"1101", 500, 0}, {"5302", 0, 500}});
  b.journal("2025-01-07", {{"1101", 300, 0}, {"5202", 0, 300}});
  b.journal("2025-01-08", {{"5303", 200, 0}, {"1101", 0, 200}});
  DashboardData d = ok(dashboard_build(b.c, std::nullopt, "2025-01-31"));
  EXPECT_EQ(d.costs, (std::vector<CostShare>{{"مصروفات تشغيلية", -300}, {"مصروفات إدارية", 200}}));
  EXPECT_TRUE(ok(dashboard_build(b.c, "2025-02-01", "2025-02-28")).costs.empty());
}

TEST(Dashboard, FailsWholeOnABadDateOrMapping) {
  StatementBooks b;
  b.sale("2025-01-05", b.customer, false, 1000, 0);
  EXPECT_EQ(err(dashboard_build(b.c, std::nullopt, "2025-02-30")),
            "التاريخ \"2025-02-30\" غير صحيح. الشكل المطلوب YYYY-MM-DD");
  EXPECT_EQ(err(dashboard_build(b.c, "2025-1-01", "2025-01-31")),
            "التاريخ \"2025-1-01\" غير صحيح. الشكل المطلوب YYYY-MM-DD");
  EXPECT_EQ(err(dashboard_build(b.c, "", "2025-01-31")), "التاريخ \"\" غير صحيح. الشكل المطلوب YYYY-MM-DD");

  const std::string missing = error_text(account_by_key(b.c, "acc.nothing").error());
  for (const char* key : {"acc.customers", "acc.suppliers", "acc.inventory", "acc.sales", "acc.cogs"}) {
    StatementBooks fresh;
    ASSERT_TRUE(sql_run(fresh.c, "DELETE FROM settings WHERE key = ?1", key));
    EXPECT_EQ(err(dashboard_build(fresh.c, std::nullopt, "2025-01-31")), missing) << key;
  }
  // A code that is not in the chart fails too.
  ASSERT_TRUE(b.c.exec("UPDATE settings SET value = '9999' WHERE key = 'acc.inventory'"));
  EXPECT_EQ(err(dashboard_build(b.c, std::nullopt, "2025-01-31")),
            error_text(account_by_key(b.c, "acc.inventory").error()));
}

TEST(Dashboard, PayrollAlertsAsOfTheEnd) {
  PayrollBooks b;
  const auto emp = b.employee("سامي", 300000);
  ASSERT_TRUE(payroll_sheet_post(b.c, "2026-01", {pay(emp)}));
  const Money net = *sql_i64(b.c, "SELECT net FROM payslips WHERE employee_id = ?1", emp);
  b.cash_tx(EmployeeTxKind::SalaryPayment, emp, 100000, "2026-02-10");

  EXPECT_EQ(ok(dashboard_build(b.c, std::nullopt, "2026-02-20")).payroll,
            (PayrollAlerts{net - 100000, 1, std::nullopt}));
  // The start of the period plays no part; February is missing by mid-March.
  EXPECT_EQ(ok(dashboard_build(b.c, "2026-03-01", "2026-03-15")).payroll,
            (PayrollAlerts{net - 100000, 1, std::string("2026-02")}));

  ASSERT_TRUE(b.c.exec("DELETE FROM settings WHERE key = 'acc.salaries_payable'"));
  EXPECT_EQ(err(dashboard_build(b.c, std::nullopt, "2026-02-20")), "ربط الحساب مش موجود");
}
