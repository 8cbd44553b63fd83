#include "ledger/reports/integrity_checks.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <functional>
#include <limits>
#include <optional>
#include <thread>
#include <unordered_map>

#include "ledger/core/money.h"
#include "ledger/core/settings.h"
#include "ledger/core/snapshot_readers.h"
#include "ledger/core/try.h"
#include "ledger/reports/vat_report.h"

std::string check_figure(std::int64_t v) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<double>(v) / 100.0, std::chars_format::fixed);
  if (ec != std::errc()) return std::to_string(v);
  return std::string(buf, end);
}

void check_push(std::vector<CheckResult>& list, std::string name, std::int64_t a, std::int64_t b) {
  list.push_back({std::move(name), a == b, check_figure(a) + " / " + check_figure(b)});
}

Result<Money> account_balance(Conn& c, std::int64_t account_id) {
  return sql_i64(c, "SELECT coalesce(sum(debit - credit), 0) FROM journal_lines WHERE account_id = ?1", account_id);
}

Result<Money> suppliers_subledger_balance(Conn& c) {
  return sql_i64(c,
                 "SELECT coalesce(sum(l.debit - l.credit), 0) FROM journal_lines l JOIN parties p ON p.id = l.party_id "
                 "WHERE p.kind = 'supplier'");
}

Result<Money> items_stock_value_total(Conn& c) { return sql_i64(c, "SELECT coalesce(sum(stock_value), 0) FROM items"); }

Result<std::int64_t> items_moves_mismatch_count(Conn& c) {
  // Every move counts: summed from the narrow covering index, in item order.
  return sql_i64(c,
                 "SELECT count(*) FROM items i LEFT JOIN (SELECT item_id, sum(qty_milli) AS q, sum(value) AS v "
                 "FROM stock_moves GROUP BY item_id) m ON m.item_id = i.id "
                 "WHERE coalesce(m.q, 0) <> i.on_hand_milli OR coalesce(m.v, 0) <> i.stock_value");
}

Result<std::int64_t> items_negative_count(Conn& c) {
  return sql_i64(c, "SELECT count(*) FROM items WHERE on_hand_milli < 0 OR stock_value < 0");
}

Result<std::int64_t> services_with_stock_count(Conn& c) {
  return sql_i64(c,
                 "SELECT count(*) FROM items i WHERE i.is_service AND (i.on_hand_milli <> 0 OR i.stock_value <> 0 "
                 "OR EXISTS (SELECT 1 FROM stock_moves m WHERE m.item_id = i.id))");
}

Result<Money> vat_account_movement(Conn& c, std::string_view key, VatKinds kinds) {
  std::int64_t account = TRY(account_by_key(c, key));
  const char* sales =
      "SELECT coalesce(sum(l.debit - l.credit), 0) FROM journal_lines l JOIN journal_entries e ON e.id = l.entry_id "
      "JOIN docs d ON d.id = e.doc_id LEFT JOIN docs o ON o.id = d.ref_doc_id AND d.voucher_type = 'reversal' "
      "WHERE l.account_id = ?1 AND (d.kind IN ('sale','sale_return') OR o.kind IN ('sale','sale_return'))";
  const char* purchases =
      "SELECT coalesce(sum(l.debit - l.credit), 0) FROM journal_lines l JOIN journal_entries e ON e.id = l.entry_id "
      "JOIN docs d ON d.id = e.doc_id LEFT JOIN docs o ON o.id = d.ref_doc_id AND d.voucher_type = 'reversal' "
      "WHERE l.account_id = ?1 AND (d.kind IN ('purchase','purchase_return') OR o.kind IN ('purchase','purchase_return'))";
  return sql_i64(c, kinds == VatKinds::Sales ? sales : purchases, account);
}

Result<std::int64_t> vouchers_over_allocated_count(Conn& c) {
  return sql_i64(c,
                 "SELECT count(*) FROM docs d WHERE d.kind IN ('receipt', 'payment') "
                 "AND (SELECT coalesce(sum(amount), 0) FROM allocations WHERE payment_id = d.id) > d.total");
}

namespace {

// The run reads every line, move and document of the books: about two
// seconds of work on a ten-year book, shared among threads, each with a
// connection of its own that reads the same committed state as the others.
// Each table is read once, cut into spans of row ids, one job a span; a
// span's sums are added to the others' once all are done. The figures are
// those of the statements beside, which say what each one counts.

using Span = std::pair<std::int64_t, std::int64_t>;  // first and last row id

// About n spans from the table's first row id to its last; the first and the
// last reach to the ends of the row ids, so that every row falls in one.
Result<std::vector<Span>> spans_of(Conn& c, const char* table, int n) {
  // Apart, each end is read from the tree's edge; together, min and max
  // would scan the whole table.
  const std::string sql = std::string("SELECT coalesce((SELECT min(rowid) FROM ") + table +
                          "), 0), coalesce((SELECT max(rowid) FROM " + table + "), -1)";
  auto st = TRY(c.prepare(sql));
  if (!TRY(st.step())) return fail(error_db("no row"));
  const std::int64_t lo = TRY(st.i64(0)), hi = TRY(st.i64(1));
  std::vector<Span> out;
  if (hi >= lo) {
    const i128 width = (static_cast<i128>(hi) - lo) / n + 1;
    for (i128 first = lo; first <= hi; first += width)
      out.emplace_back(static_cast<std::int64_t>(first),
                       static_cast<std::int64_t>(std::min<i128>(first + width - 1, hi)));
  }
  if (out.empty()) out.emplace_back(0, 0);
  out.front().first = std::numeric_limits<std::int64_t>::min();
  out.back().second = std::numeric_limits<std::int64_t>::max();
  return out;
}

// The jobs of one run, each writing only its own figures.
class Jobs {
 public:
  void add(std::function<Status(Conn&)> job) { jobs_.push_back(std::move(job)); }

  // On the readers, as many at once as there are readers, or one after
  // another on `c`. The first failure in the order the jobs were added ends
  // the run.
  Status run(Conn& c, std::vector<Conn>& readers) {
    if (readers.empty()) {
      for (auto& job : jobs_) TRYV(job(c));
      return {};
    }
    std::vector<Status> done(jobs_.size());
    std::atomic<std::size_t> next{0};
    {
      std::vector<std::jthread> threads;
      for (Conn& r : readers)
        threads.emplace_back([&, conn = &r] {
          for (std::size_t i; (i = next++) < jobs_.size();) done[i] = jobs_[i](*conn);
        });
    }
    for (auto& d : done) TRYV(d);
    return {};
  }

 private:
  std::vector<std::function<Status(Conn&)>> jobs_;
};

struct Keys {
  std::int64_t customers = 0, salaries_payable = 0, advances = 0, suppliers = 0, inventory = 0, vat_out = 0,
               vat_in = 0;
};

// In the order the checks name them; the first that fails ends the run.
Result<Keys> keys_read(Conn& c) {
  Keys k;
  k.customers = TRY(account_by_key(c, "acc.customers"));
  k.salaries_payable = TRY(account_by_key(c, "acc.salaries_payable"));
  k.advances = TRY(account_by_key(c, "acc.advances"));
  k.suppliers = TRY(account_by_key(c, "acc.suppliers"));
  k.inventory = TRY(account_by_key(c, "acc.inventory"));
  k.vat_out = TRY(account_by_key(c, "acc.vat_out"));
  k.vat_in = TRY(account_by_key(c, "acc.vat_in"));
  return k;
}

// What the journal lines give the checks, in one pass: the books' debits
// and credits (check 1); the entries whose lines do not balance (2); the
// control accounts' balances (account_balance) and their sub-ledgers (3 to
// 7): the lines of customers and of suppliers (joined to their party's
// kind) and the lines of the two employee accounts that carry an employee.
struct JournalPart {
  i128 debit = 0;
  i128 credit = 0;
  // An entry's lines are written together, so they come as one run in the
  // table's order; an entry met again later (or cut by a span's edge) only
  // adds to what its other runs left.
  std::unordered_map<std::int64_t, i128> left;
  i128 customers = 0, salaries = 0, advances = 0, suppliers = 0, inventory = 0;
  i128 customers_sub = 0, suppliers_sub = 0, salaries_sub = 0, advances_sub = 0;
};

using PartyKinds = std::unordered_map<std::int64_t, bool>;  // party → is a supplier

Status journal_part(Conn& c, Span span, const Keys& k, const PartyKinds& parties, JournalPart& out) {
  auto st = TRY(c.prepare(
      "SELECT entry_id, account_id, party_id, employee_id, debit, credit FROM journal_lines "
      "WHERE rowid BETWEEN ?1 AND ?2"));
  st.bind_all(span.first, span.second);
  std::int64_t entry = 0;
  i128 run = 0;
  bool any = false;
  auto run_end = [&] {
    if (any && run != 0) out.left[entry] += run;
  };
  while (TRY(st.step())) {
    const std::int64_t e = TRY(st.i64(0));
    const std::int64_t account = TRY(st.i64(1));
    const auto party = TRY(st.opt_i64(2));
    const bool employee = !st.is_null(3);
    const std::int64_t d = TRY(st.i64(4));
    const std::int64_t cr = TRY(st.i64(5));
    if (!any || e != entry) {
      run_end();
      entry = e;
      run = 0;
      any = true;
    }
    const i128 b = static_cast<i128>(d) - cr;
    run += b;
    out.debit += d;
    out.credit += cr;
    if (account == k.customers) out.customers += b;
    if (account == k.salaries_payable) out.salaries += b, out.salaries_sub += employee ? b : 0;
    if (account == k.advances) out.advances += b, out.advances_sub += employee ? b : 0;
    if (account == k.suppliers) out.suppliers += b;
    if (account == k.inventory) out.inventory += b;
    if (party) {
      auto p = parties.find(*party);
      if (p != parties.end()) (p->second ? out.suppliers_sub : out.customers_sub) += b;
    }
  }
  run_end();
  return {};
}

// The items' moves summed per item (check 8).
struct ItemSums {
  i128 qty = 0;
  i128 value = 0;
};
using MovesPart = std::unordered_map<std::int64_t, ItemSums>;

Status moves_part(Conn& c, Span span, MovesPart& out) {
  auto st = TRY(c.prepare("SELECT item_id, qty_milli, value FROM stock_moves WHERE rowid BETWEEN ?1 AND ?2"));
  st.bind_all(span.first, span.second);
  while (TRY(st.step())) {
    ItemSums& s = out[TRY(st.i64(0))];
    s.qty += TRY(st.i64(1));
    s.value += TRY(st.i64(2));
  }
  return {};
}

struct ItemRow {
  std::int64_t id = 0;
  std::int64_t on_hand = 0;
  std::int64_t value = 0;
};

// The items against the sums of their moves, an item without moves against
// sums of 0, as items_moves_mismatch_count counts them.
Result<std::int64_t> mismatch_count(const std::vector<ItemRow>& items, const std::vector<MovesPart>& parts) {
  MovesPart sums;
  for (const auto& part : parts)
    for (const auto& [id, s] : part) {
      sums[id].qty += s.qty;
      sums[id].value += s.value;
    }
  std::int64_t n = 0;
  for (const ItemRow& i : items) {
    auto it = sums.find(i.id);
    const std::int64_t q = it == sums.end() ? 0 : TRY(sum_to_i64(it->second.qty));
    const std::int64_t v = it == sums.end() ? 0 : TRY(sum_to_i64(it->second.value));
    if (q != i.on_hand || v != i.value) ++n;
  }
  return n;
}

// What the documents give: the VAT of the four trade kinds, in the order of
// VatSummary (checks 11 and 12), and every voucher's total (13).
struct DocsPart {
  i128 vat[4] = {};
  std::vector<std::pair<std::int64_t, std::int64_t>> vouchers;  // id, total
};

Status docs_part(Conn& c, Span span, DocsPart& out) {
  auto st = TRY(c.prepare("SELECT id, kind, vat, total FROM docs WHERE rowid BETWEEN ?1 AND ?2"));
  st.bind_all(span.first, span.second);
  static constexpr std::string_view kTrade[4] = {"sale", "sale_return", "purchase", "purchase_return"};
  while (TRY(st.step())) {
    const std::string kind = TRY(st.text(1));
    if (kind == "receipt" || kind == "payment") {
      out.vouchers.emplace_back(TRY(st.i64(0)), TRY(st.i64(3)));
      continue;
    }
    for (int k = 0; k < 4; ++k)
      if (kind == kTrade[k]) out.vat[k] += TRY(st.i64(2));
  }
  return {};
}

// The voided documents' VAT by kind, over every reversal whatever its date:
// what the VAT summary over all dates takes off.
constexpr const char* kVoidedTradeVat =
    "SELECT coalesce(sum(CASE WHEN d.kind = 'sale' THEN d.vat END), 0), "
    "coalesce(sum(CASE WHEN d.kind = 'sale_return' THEN d.vat END), 0), "
    "coalesce(sum(CASE WHEN d.kind = 'purchase' THEN d.vat END), 0), "
    "coalesce(sum(CASE WHEN d.kind = 'purchase_return' THEN d.vat END), 0) "
    "FROM voided v JOIN docs d ON d.id = v.doc_id";

Result<VatSummary> vat_of_invoices(const std::vector<DocsPart>& parts, const std::int64_t (&voided)[4]) {
  i128 sums[4] = {};
  for (const auto& p : parts)
    for (int k = 0; k < 4; ++k) sums[k] += p.vat[k];
  for (int k = 0; k < 4; ++k) sums[k] -= voided[k];
  VatSummary s;
  s.sales_vat = TRY(sum_to_i64(sums[0]));
  s.sales_returns_vat = TRY(sum_to_i64(sums[1]));
  s.purchases_vat = TRY(sum_to_i64(sums[2]));
  s.purchase_returns_vat = TRY(sum_to_i64(sums[3]));
  s.output = s.sales_vat - s.sales_returns_vat;
  s.input = s.purchases_vat - s.purchase_returns_vat;
  s.net = s.output - s.input;
  return s;
}

// The vouchers allocated beyond their total, as vouchers_over_allocated_count
// counts them: a voucher without allocations has allocated 0.
Result<std::int64_t> over_allocated(const std::vector<DocsPart>& parts,
                                    const std::unordered_map<std::int64_t, i128>& allocated) {
  std::int64_t n = 0;
  for (const auto& p : parts)
    for (const auto& [id, total] : p.vouchers) {
      auto it = allocated.find(id);
      const std::int64_t sum = it == allocated.end() ? 0 : TRY(sum_to_i64(it->second));
      if (sum > total) ++n;
    }
  return n;
}

// The VAT accounts' movement over the documents of their kinds and the
// reversals of such documents (vat_account_movement), bounded to a span of
// entries.
constexpr const char* kVatSalesOfSpan =
    "SELECT coalesce(sum(l.debit - l.credit), 0) FROM journal_lines l JOIN journal_entries e ON e.id = l.entry_id "
    "JOIN docs d ON d.id = e.doc_id LEFT JOIN docs o ON o.id = d.ref_doc_id AND d.voucher_type = 'reversal' "
    "WHERE l.entry_id BETWEEN ?1 AND ?2 AND l.account_id = ?3 "
    "AND (d.kind IN ('sale','sale_return') OR o.kind IN ('sale','sale_return'))";
constexpr const char* kVatPurchasesOfSpan =
    "SELECT coalesce(sum(l.debit - l.credit), 0) FROM journal_lines l JOIN journal_entries e ON e.id = l.entry_id "
    "JOIN docs d ON d.id = e.doc_id LEFT JOIN docs o ON o.id = d.ref_doc_id AND d.voucher_type = 'reversal' "
    "WHERE l.entry_id BETWEEN ?1 AND ?2 AND l.account_id = ?3 "
    "AND (d.kind IN ('purchase','purchase_return') OR o.kind IN ('purchase','purchase_return'))";

template <class T>
i128 total_of(const std::vector<T>& parts, i128 T::*field) {
  i128 sum = 0;
  for (const auto& p : parts) sum += p.*field;
  return sum;
}

}  // namespace

Result<std::vector<CheckResult>> integrity_checks_run(Conn& c) {
  const int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  std::vector<Conn> readers = threads > 1 ? snapshot_readers(c, threads) : std::vector<Conn>{};
  // Alone, the connection reads every figure inside one read transaction
  // (unless the caller's is open), which takes no lock until it reads.
  struct ReadTx {
    Conn* c = nullptr;
    ~ReadTx() {
      if (c) (void)c->exec("ROLLBACK");
    }
  } alone;
  if (readers.empty() && !c.in_transaction()) {
    TRYV(c.exec("BEGIN DEFERRED"));
    alone.c = &c;
  }
  Conn& first = readers.empty() ? c : readers.front();
  const int cuts = readers.empty() ? 1 : 2 * static_cast<int>(readers.size());

  const Keys keys = TRY(keys_read(first));
  PartyKinds parties;
  {
    auto st = TRY(first.prepare("SELECT id, kind = 'supplier' FROM parties WHERE kind IN ('customer', 'supplier')"));
    while (TRY(st.step())) parties.emplace(TRY(st.i64(0)), TRY(st.boolean(1)));
  }
  const auto line_spans = TRY(spans_of(first, "journal_lines", cuts));
  const auto entry_spans = TRY(spans_of(first, "journal_entries", cuts));
  const auto move_spans = TRY(spans_of(first, "stock_moves", cuts));
  const auto doc_spans = TRY(spans_of(first, "docs", cuts));

  Jobs jobs;
  std::vector<JournalPart> journal(line_spans.size());
  for (std::size_t i = 0; i < line_spans.size(); ++i)
    jobs.add([&, i](Conn& r) { return journal_part(r, line_spans[i], keys, parties, journal[i]); });
  std::vector<DocsPart> docs(doc_spans.size());
  for (std::size_t i = 0; i < doc_spans.size(); ++i)
    jobs.add([&, i](Conn& r) { return docs_part(r, doc_spans[i], docs[i]); });
  std::vector<std::int64_t> vat_out(entry_spans.size()), vat_in(entry_spans.size());
  for (std::size_t i = 0; i < entry_spans.size(); ++i) {
    jobs.add([&, i](Conn& r) -> Status {
      vat_out[i] = TRY(sql_i64(r, kVatSalesOfSpan, entry_spans[i].first, entry_spans[i].second, keys.vat_out));
      return {};
    });
    jobs.add([&, i](Conn& r) -> Status {
      vat_in[i] = TRY(sql_i64(r, kVatPurchasesOfSpan, entry_spans[i].first, entry_spans[i].second, keys.vat_in));
      return {};
    });
  }
  std::vector<MovesPart> moves(move_spans.size());
  for (std::size_t i = 0; i < move_spans.size(); ++i)
    jobs.add([&, i](Conn& r) { return moves_part(r, move_spans[i], moves[i]); });
  std::vector<ItemRow> items;
  Money stock_value = 0;
  std::int64_t negative = 0, services = 0;
  std::int64_t voided[4] = {};
  std::unordered_map<std::int64_t, i128> allocated;
  jobs.add([&](Conn& r) -> Status {
    {
      auto st = TRY(r.prepare("SELECT id, on_hand_milli, stock_value FROM items"));
      while (TRY(st.step())) items.push_back({TRY(st.i64(0)), TRY(st.i64(1)), TRY(st.i64(2))});
    }
    stock_value = TRY(items_stock_value_total(r));
    negative = TRY(items_negative_count(r));
    services = TRY(services_with_stock_count(r));
    {
      auto st = TRY(r.prepare(kVoidedTradeVat));
      if (!TRY(st.step())) return fail(error_db("no row"));
      for (int k = 0; k < 4; ++k) voided[k] = TRY(st.i64(k));
    }
    auto st = TRY(r.prepare("SELECT payment_id, amount FROM allocations"));
    while (TRY(st.step())) allocated[TRY(st.i64(0))] += TRY(st.i64(1));
    return {};
  });
  TRYV(jobs.run(c, readers));

  std::vector<CheckResult> out;
  {
    std::unordered_map<std::int64_t, i128> left;
    for (const auto& part : journal)
      for (const auto& [id, rest] : part.left) left[id] += rest;
    std::int64_t unbalanced = 0;
    for (const auto& [id, rest] : left)
      if (rest != 0) ++unbalanced;
    check_push(out, "ميزان المراجعة متزن", TRY(sum_to_i64(total_of(journal, &JournalPart::debit))),
               TRY(sum_to_i64(total_of(journal, &JournalPart::credit))));
    check_push(out, "كل القيود متزنة", unbalanced, 0);
  }
  auto figure = [&](i128 JournalPart::*field) { return sum_to_i64(total_of(journal, field)); };
  check_push(out, "أرصدة العملاء = حساب العملاء", TRY(figure(&JournalPart::customers_sub)),
             TRY(figure(&JournalPart::customers)));
  check_push(out, "مرتبات الموظفين المستحقة = حساب المرتبات المستحقة", -TRY(figure(&JournalPart::salaries_sub)),
             -TRY(figure(&JournalPart::salaries)));
  check_push(out, "سلف الموظفين = حساب السلف", TRY(figure(&JournalPart::advances_sub)),
             TRY(figure(&JournalPart::advances)));
  check_push(out, "أرصدة الموردين = حساب الموردين", TRY(figure(&JournalPart::suppliers_sub)),
             TRY(figure(&JournalPart::suppliers)));
  check_push(out, "قيمة مخزون الأصناف = حساب المخزون", stock_value, TRY(figure(&JournalPart::inventory)));
  check_push(out, "حركات المخزون = أرصدة الأصناف", TRY(mismatch_count(items, moves)), 0);
  check_push(out, "مفيش أصناف برصيد سالب", negative, 0);
  check_push(out, "الخدمات مالهاش حركة مخزون", services, 0);
  const VatSummary vat = TRY(vat_of_invoices(docs, voided));
  i128 out_movement = 0, in_movement = 0;
  for (std::int64_t v : vat_out) out_movement += v;
  for (std::int64_t v : vat_in) in_movement += v;
  check_push(out, "ضريبة المخرجات في الفواتير = حركة الحساب", vat.output, -TRY(sum_to_i64(out_movement)));
  check_push(out, "ضريبة المدخلات في الفواتير = حركة الحساب", vat.input, TRY(sum_to_i64(in_movement)));
  check_push(out, "مفيش سند متوزع بأكتر من قيمته", TRY(over_allocated(docs, allocated)), 0);
  return out;
}
