#include "ledger/reports/integrity_checks.h"

#include <charconv>
#include <optional>
#include <unordered_map>

#include "ledger/core/money.h"
#include "ledger/core/settings.h"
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

struct JournalTotals {
  Money debit = 0;
  Money credit = 0;
  std::int64_t unbalanced_entries = 0;
};

// Every line once, in the table's order (not a covering index's, which is
// by account), for both the books' totals and each entry's balance. An
// entry's lines are written together, so they come as one run; an entry met
// again later only adds to what its earlier runs left.
Result<JournalTotals> journal_totals(Conn& c) {
  auto st = TRY(c.prepare("SELECT entry_id, debit, credit FROM journal_lines NOT INDEXED"));
  i128 debit = 0, credit = 0;
  std::unordered_map<std::int64_t, i128> left;  // entries whose run did not balance
  std::int64_t entry = 0;
  i128 run = 0;
  bool any = false;
  auto run_end = [&] {
    if (any && run != 0) left[entry] += run;
  };
  while (TRY(st.step())) {
    const std::int64_t e = TRY(st.i64(0));
    const std::int64_t d = TRY(st.i64(1));
    const std::int64_t k = TRY(st.i64(2));
    if (!any || e != entry) {
      run_end();
      entry = e;
      run = 0;
      any = true;
    }
    run += static_cast<i128>(d) - k;
    debit += d;
    credit += k;
  }
  run_end();
  JournalTotals t{TRY(sum_to_i64(debit)), TRY(sum_to_i64(credit)), 0};
  for (const auto& [id, rest] : left)
    if (rest != 0) ++t.unbalanced_entries;
  return t;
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

Result<std::vector<CheckResult>> integrity_checks_run(Conn& c) {
  std::vector<CheckResult> out;
  const JournalTotals journal = TRY(journal_totals(c));
  check_push(out, "ميزان المراجعة متزن", journal.debit, journal.credit);
  check_push(out, "كل القيود متزنة", journal.unbalanced_entries, 0);
  {
    std::int64_t account = TRY(account_by_key(c, "acc.customers"));
    Money sub = TRY(sql_i64(c,
                            "SELECT coalesce(sum(l.debit - l.credit), 0) FROM journal_lines l "
                            "JOIN parties p ON p.id = l.party_id WHERE p.kind = 'customer'"));
    check_push(out, "أرصدة العملاء = حساب العملاء", sub, TRY(account_balance(c, account)));
  }
  struct EmployeeCheck {
    const char* name;
    const char* key;
    int sign;
  };
  for (auto k : {EmployeeCheck{"مرتبات الموظفين المستحقة = حساب المرتبات المستحقة", "acc.salaries_payable", -1},
                 EmployeeCheck{"سلف الموظفين = حساب السلف", "acc.advances", 1}}) {
    std::int64_t account = TRY(account_by_key(c, k.key));
    Money sub = TRY(sql_i64(c,
                            "SELECT coalesce(sum(debit - credit), 0) FROM journal_lines "
                            "WHERE account_id = ?1 AND employee_id IS NOT NULL",
                            account));
    check_push(out, k.name, k.sign * sub, k.sign * TRY(account_balance(c, account)));
  }
  {
    std::int64_t account = TRY(account_by_key(c, "acc.suppliers"));
    Money sub = TRY(suppliers_subledger_balance(c));
    check_push(out, "أرصدة الموردين = حساب الموردين", sub, TRY(account_balance(c, account)));
  }
  {
    std::int64_t account = TRY(account_by_key(c, "acc.inventory"));
    Money sub = TRY(items_stock_value_total(c));
    check_push(out, "قيمة مخزون الأصناف = حساب المخزون", sub, TRY(account_balance(c, account)));
  }
  check_push(out, "حركات المخزون = أرصدة الأصناف", TRY(items_moves_mismatch_count(c)), 0);
  check_push(out, "مفيش أصناف برصيد سالب", TRY(items_negative_count(c)), 0);
  check_push(out, "الخدمات مالهاش حركة مخزون", TRY(services_with_stock_count(c)), 0);

  TRYV(account_by_key(c, "acc.vat_out"));
  VatSummary vat = TRY(vat_summary_build(c, std::nullopt, std::nullopt));
  check_push(out, "ضريبة المخرجات في الفواتير = حركة الحساب", vat.output,
             -TRY(vat_account_movement(c, "acc.vat_out", VatKinds::Sales)));
  TRYV(account_by_key(c, "acc.vat_in"));
  check_push(out, "ضريبة المدخلات في الفواتير = حركة الحساب", vat.input,
             TRY(vat_account_movement(c, "acc.vat_in", VatKinds::Purchases)));
  check_push(out, "مفيش سند متوزع بأكتر من قيمته", TRY(vouchers_over_allocated_count(c)), 0);
  return out;
}
