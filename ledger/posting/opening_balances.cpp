/*
 * Turns a set of opening balances into one document with its journal entry, stock movements and
 * item lines. account_lines runs first: it sends ordinary accounts straight to the journal lines
 * and sets the five control balances aside in ControlBalances, which party_lines, employee_lines
 * and the stock check then compare with their own sums. Items wait until the header exists,
 * because their rows carry its id. A refusal after that point needs the surrounding transaction
 * rolled back: opening_doc_post goes through posting_tx for this, while opening_doc_post_in_tx
 * leaves it to its caller.
 */
#include "ledger/posting/opening_balances.h"

#include <set>
#include <string>
#include <vector>

#include "ledger/core/audit.h"
#include "ledger/core/decimal_text.h"
#include "ledger/core/money.h"
#include "ledger/core/settings.h"
#include "ledger/core/try.h"
#include "ledger/master/employees.h"
#include "ledger/posting/doc_insert.h"
#include "ledger/posting/journal.h"
#include "ledger/posting/posting_checks.h"
#include "ledger/posting/stock.h"
#include "ledger/posting/trade_amounts.h"

namespace {

constexpr const char* kOpeningNote = "أرصدة افتتاحية";

struct Controls {
  std::int64_t customers = 0, suppliers = 0, inventory = 0, salaries_payable = 0, advances = 0;
};

// The balance each control account must carry, as the account list gives it;
// 0 for a control account the list leaves out.
struct ControlBalances {
  // Each is held on its natural side: customers, inventory and advances count debits as positive,
  // suppliers and salaries_payable count credits as positive.
  i128 customers = 0, suppliers = 0, inventory = 0, salaries_payable = 0, advances = 0;
};

JLine jline(std::int64_t account, std::optional<std::int64_t> party, std::optional<std::int64_t> employee,
            Money debit, Money credit) {
  JLine l;
  l.account_id = account;
  l.party_id = party;
  l.employee_id = employee;
  l.debit = debit;
  l.credit = credit;
  return l;
}

// A balance on the debit side as one line: a debit when it is 0 or more,
// else a credit of its absolute value.
JLine balance_line(std::int64_t account, std::optional<std::int64_t> party, Money debit_balance) {
  // A customer balance of -15000 becomes a credit of 15000, so the line itself gets no negative
  // amount.
  if (debit_balance >= 0) return jline(account, party, std::nullopt, debit_balance, 0);
  return jline(account, party, std::nullopt, 0, -debit_balance);
}

Status account_lines(const Opening& o, const Controls& k, ControlBalances& cb, std::vector<JLine>& lines) {
  std::set<std::int64_t> seen;
  for (std::size_t i = 0; i < o.accounts.size(); ++i) {
    const OpeningAccount& a = o.accounts[i];
    if (a.debit < 0 || a.credit < 0 || (a.debit > 0 && a.credit > 0))
      return invalid("الرصيد الافتتاحي لكل حساب يا مدين يا دائن بمبلغ موجب");
    // Besides posting twice, a second row for a control account would overwrite the balance kept
    // from the first.
    if (!seen.insert(a.account_id).second) return invalid("فيه حساب متكرر في الأرصدة الافتتاحية");
    TRYV(line_bound_check(i + 1, a.debit));
    TRYV(line_bound_check(i + 1, a.credit));
    // A suppliers' account with a credit of 80000 gives -80000 here and is stored as 80000; with a
    // debit of 5000 it is stored as -5000.
    const i128 debit_balance = static_cast<i128>(a.debit) - a.credit;
    if (a.account_id == k.customers) cb.customers = debit_balance;
    else if (a.account_id == k.suppliers) cb.suppliers = -debit_balance;
    else if (a.account_id == k.inventory) cb.inventory = debit_balance;
    else if (a.account_id == k.salaries_payable) cb.salaries_payable = -debit_balance;
    else if (a.account_id == k.advances) cb.advances = debit_balance;
    else lines.push_back(jline(a.account_id, std::nullopt, std::nullopt, a.debit, a.credit));
  }
  return {};
}

Status party_lines(Conn& c, const Opening& o, const Controls& k, const ControlBalances& cb,
                   std::vector<JLine>& lines) {
  i128 customers = 0, suppliers = 0;
  // A party may appear more than once, since the sum is what gets compared; there is no duplicate
  // check as for accounts and employees.
  for (std::size_t i = 0; i < o.parties.size(); ++i) {
    const OpeningParty& p = o.parties[i];
    const PartyKind kind = TRY(party_kind_get(c, p.party_id));
    TRYV(line_bound_check(i + 1, p.balance));
    if (kind == PartyKind::Customer) {
      customers += p.balance;
      lines.push_back(balance_line(k.customers, p.party_id, p.balance));
    } else {
      suppliers += p.balance;
      // What is owed to a supplier is a credit, so the sign turns: 80000 goes in as -80000 and
      // comes out as a credit of 80000.
      lines.push_back(balance_line(k.suppliers, p.party_id, -p.balance));
    }
  }
  // Bounded before the comparison, so the sums put into the messages below are within range.
  TRYV(bound_check(customers));
  TRYV(bound_check(suppliers));
  if (customers != cb.customers)
    return invalid("مجموع أرصدة العملاء (" + amount_short_text(customers) + ") لا يساوي رصيد حساب العملاء (" +
                   amount_short_text(cb.customers) + ")");
  if (suppliers != cb.suppliers)
    return invalid("مجموع أرصدة الموردين (" + amount_short_text(suppliers) + ") لا يساوي رصيد حساب الموردين (" +
                   amount_short_text(cb.suppliers) + ")");
  return {};
}

// amount_format takes 64 bits; the control balances come from bounded lines
// and the sums are bounded before they are shown, so both fit.
std::string grouped(i128 v) { return amount_format(static_cast<std::int64_t>(v)); }

Status employee_lines(Conn& c, const Opening& o, const Controls& k, const ControlBalances& cb,
                      std::vector<JLine>& lines) {
  std::set<std::int64_t> seen;
  i128 salaries = 0, advances = 0;
  for (std::size_t i = 0; i < o.employees.size(); ++i) {
    const OpeningEmployee& e = o.employees[i];
    TRY(employee_get(c, e.employee_id));
    if (!seen.insert(e.employee_id).second) return invalid("فيه موظف متكرر في الأرصدة الافتتاحية");
    if (e.salary_due < 0 || e.advance < 0) return invalid("أرصدة الموظفين الافتتاحية مابتبقاش سالبة");
    TRYV(line_bound_check(i + 1, e.salary_due));
    TRYV(line_bound_check(i + 1, e.advance));
    // Both lines are added even when an amount is 0; lines without an amount are dropped when the
    // entry is posted.
    lines.push_back(jline(k.salaries_payable, std::nullopt, e.employee_id, 0, e.salary_due));
    lines.push_back(jline(k.advances, std::nullopt, e.employee_id, e.advance, 0));
    salaries += e.salary_due;
    advances += e.advance;
  }
  TRYV(bound_check(salaries));
  TRYV(bound_check(advances));
  if (salaries != cb.salaries_payable)
    return invalid("مجموع مرتبات الموظفين المستحقة (" + grouped(salaries) +
                   ") لا يساوي رصيد حساب المرتبات المستحقة (" + grouped(cb.salaries_payable) + ")");
  if (advances != cb.advances)
    return invalid("مجموع سلف الموظفين (" + grouped(advances) + ") لا يساوي رصيد حساب السلف (" +
                   grouped(cb.advances) + ")");
  return {};
}

// Writes as it goes, a stock movement and a document line per item, and returns the summed value
// for the caller to hold against the inventory account.
Result<i128> item_lines(Conn& c, const Opening& o, std::int64_t doc_id) {
  i128 total = 0;
  for (std::size_t i = 0; i < o.items.size(); ++i) {
    const OpeningItem& it = o.items[i];
    if (it.qty_milli <= 0 || it.unit_cost < 0)
      return invalid("كمية الصنف الافتتاحية لازم أكبر من صفر والتكلفة مش سالبة");
    TRYV(line_bound_check(i + 1, it.qty_milli));
    TRYV(line_bound_check(i + 1, it.unit_cost));
    // The quantity is in thousandths: 2500 at a unit cost of 1000 is worth 2500.
    const i128 value = unit_cost_value(it.qty_milli, it.unit_cost);
    // The value can exceed the bound though quantity and cost are within it, so it is checked
    // before it is narrowed to Money.
    TRYV(line_bound_check(i + 1, value));
    TRYV(stock_in(c, doc_id, o.date, it.item_id, it.qty_milli, static_cast<Money>(value)));
    // The name is copied from items at posting time. A SELECT without a match would insert nothing
    // and report no error, so the insert counts on stock_in having refused an unknown item.
    TRYV(sql_run(c,
                 "INSERT INTO doc_lines (doc_id, item_id, description, qty_milli, price, amount, cost)\n"
                 "             SELECT ?1, id, name, ?2, ?3, ?4, ?4 FROM items WHERE id = ?5",
                 doc_id, it.qty_milli, it.unit_cost, static_cast<Money>(value), it.item_id));
    total += value;
  }
  TRYV(bound_check(total));
  return total;
}

}  // namespace

Result<PostedDoc> opening_doc_post_in_tx(Conn& c, const Opening& o) {
  // The status is not looked at, so a voided opening still blocks a new one.
  if (TRY(sql_i64(c, "SELECT EXISTS(SELECT 1 FROM docs WHERE kind = 'opening')")))
    return invalid("الأرصدة الافتتاحية متسجلة بالفعل");

  Controls k;
  k.customers = TRY(account_by_key(c, "acc.customers"));
  k.suppliers = TRY(account_by_key(c, "acc.suppliers"));
  k.inventory = TRY(account_by_key(c, "acc.inventory"));
  k.salaries_payable = TRY(account_by_key(c, "acc.salaries_payable"));
  k.advances = TRY(account_by_key(c, "acc.advances"));

  ControlBalances cb;
  std::vector<JLine> lines;
  TRYV(account_lines(o, k, cb, lines));
  TRYV(party_lines(c, o, k, cb, lines));
  TRYV(employee_lines(c, o, k, cb, lines));

  NewDoc header;
  header.kind = "opening";
  header.date = o.date;
  header.note = kOpeningNote;
  const PostedDoc doc = TRY(doc_insert(c, header));

  const i128 stock_value = TRY(item_lines(c, o, doc.id));
  if (stock_value != cb.inventory)
    return invalid("قيمة مخزون الأصناف (" + amount_short_text(stock_value) + ") لا تساوي رصيد حساب المخزون (" +
                   amount_short_text(cb.inventory) + ")");
  lines.push_back(balance_line(k.inventory, std::nullopt, static_cast<Money>(cb.inventory)));

  i128 debits = 0, credits = 0;
  for (const JLine& l : lines) {
    debits += l.debit;
    credits += l.credit;
  }
  // The account list is not required to balance until here: a capital credit of 100000 alone gets
  // this far and fails with 0 against 100000.
  if (debits != credits)
    return invalid("الأرصدة الافتتاحية غير متزنة: مدين " + amount_short_text(debits) + " ودائن " +
                   amount_short_text(credits));
  TRYV(bound_check(debits));
  const Money total = static_cast<Money>(debits);
  // With a total of 0 there is no amount to post, so an empty opening leaves a document without an
  // entry.
  if (total > 0) TRYV(journal_entry_post(c, doc.id, o.date, kOpeningNote, lines));
  TRYV(doc_totals_set(c, doc.id, total, 0, total));
  TRYV(audit_log_write(c, audit_action::post, doc.id, "opening"));
  return doc;
}

Result<PostedDoc> opening_doc_post(Conn& c, const Opening& o) {
  return posting_tx(c, [&] { return opening_doc_post_in_tx(c, o); });
}
