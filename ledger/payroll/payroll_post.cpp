/*
 * Turns a month's typed inputs into one payroll document with its journal entry, payslips and
 * audit row. All lines are computed and checked, and their sums bounded, before the first row is
 * written; the document is inserted next, because the entry and payslips carry its id. The advance
 * check runs after the entry so that it sees the new deductions. A failure may therefore come
 * after rows are written, and undoing them is left to the transaction around the body.
 */
#include "ledger/payroll/payroll_post.h"

#include <set>
#include <string>

#include "ledger/core/audit.h"
#include "ledger/core/records.h"
#include "ledger/core/settings.h"
#include "ledger/core/try.h"
#include "ledger/master/employee_balances.h"
#include "ledger/payroll/payroll_draft.h"
#include "ledger/posting/doc_insert.h"
#include "ledger/posting/journal.h"

namespace {

// The sums of the sheet, formed in 128 bits and bounded before anything is written.
struct SheetSums {
  i128 gross = 0;
  i128 employer_ins = 0;
  i128 insurance = 0;  // both shares
  i128 tax = 0;
  i128 martyrs = 0;
  i128 other = 0;
  i128 total = 0;  // gross + employer_ins: the document's total

  // Each addition is made in 128 bits, so adding up the sheet cannot overflow before check() has
  // looked at the result.
  void add(const PayrollLine& l) {
    gross += l.gross;
    employer_ins += l.employer_ins;
    insurance += static_cast<i128>(l.employee_ins) + l.employer_ins;
    tax += l.tax;
    martyrs += l.martyrs;
    other += l.other;
    total += static_cast<i128>(l.gross) + l.employer_ins;
  }
  // Must pass before the sums are narrowed to 64 bits for the entry and the document's totals.
  Status check() const {
    for (i128 v : {gross, employer_ins, insurance, tax, martyrs, other, total}) TRYV(bound_check(v));
    return {};
  }
};

// Computes first because the refusals need the line's name, net and month-end advance balance. A
// net of 0 and a deduction equal to the balance both pass.
Result<PayrollLine> sheet_line(Conn& c, std::string_view month, const PayInput& in) {
  PayrollLine l = TRY(payroll_lines_compute(c, month, in));
  if (TRY(payslip_exists(c, l.employee_id, month)))
    return invalid(l.name + ": مرتب شهر " + std::string(month) + " متسجل قبل كده");
  if (l.net < 0) return invalid(l.name + ": الخصومات أكبر من المستحق");
  if (l.advance > l.advance_balance)
    return invalid(l.name + ": خصم السلفة (" + amount_format(l.advance) + ") أكبر من رصيد السلف (" +
                   amount_format(l.advance_balance) + ")");
  return l;
}

// The casts do not check the range: callers pass bounded line amounts or sums that went through
// SheetSums::check().
JLine jline(std::int64_t account, std::optional<std::int64_t> employee, i128 debit, i128 credit, std::string memo) {
  JLine j;
  j.account_id = account;
  j.employee_id = employee;
  j.debit = static_cast<std::int64_t>(debit);
  j.credit = static_cast<std::int64_t>(credit);
  j.memo = std::move(memo);
  return j;
}

// The values are bound by position, in the order of the column list. advance_balance is not
// stored.
Status payslip_insert(Conn& c, std::int64_t doc_id, const PayrollLine& l) {
  return sql_run(c,
                 "INSERT INTO payslips (doc_id, employee_id, month, basic, allowances, extra, gross, insured_wage, "
                 "emp_ins,\n"
                 "             martyrs, tax, advance, other, net, employer_ins) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, "
                 "?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15)",
                 doc_id, l.employee_id, l.month, l.basic, l.allowances, l.extra, l.gross, l.insured_wage,
                 l.employee_ins, l.martyrs, l.tax, l.advance, l.other, l.net, l.employer_ins);
}

}  // namespace

// Does no rollback of its own, so a caller that gets an error must undo the rows already written.
Result<PostedDoc> payroll_sheet_post_in_tx(Conn& c, std::string_view month, const std::vector<PayInput>& inputs) {
  TRYV(month_year(month));
  if (inputs.empty()) return invalid("الكشف فاضي");

  std::vector<PayrollLine> lines;
  std::set<std::int64_t> seen;
  SheetSums sums;
  for (const PayInput& in : inputs) {
    // payslip_exists cannot catch a repeat within the sheet, since the payslips are written only
    // after all lines are computed.
    if (!seen.insert(in.employee_id).second) return invalid("فيه موظف متكرر في الكشف");
    lines.push_back(TRY(sheet_line(c, month, in)));
    sums.add(lines.back());
  }
  TRYV(sums.check());

  const std::string date = month_end(month);
  const std::string note = "مرتبات شهر " + std::string(month);
  NewDoc d;
  d.kind = "journal";
  d.date = date;
  d.voucher_type = "payroll";
  d.note = note;
  const PostedDoc posted = TRY(doc_insert(c, d));

  const std::int64_t salaries = TRY(account_by_key(c, "acc.salaries"));
  const std::int64_t employer_ins = TRY(account_by_key(c, "acc.employer_ins"));
  const std::int64_t payable = TRY(account_by_key(c, "acc.salaries_payable"));
  const std::int64_t deductions = TRY(account_by_key(c, "acc.payroll_deductions"));
  const std::int64_t advances = TRY(account_by_key(c, "acc.advances"));

  // Debits equal credits because each net is its gross less the deductions credited here. For
  // gross 1000000 and employer share 187500, the debits are 1187500; the credits are net 830250,
  // insurance 297500, tax 59250 and martyrs 500, again 1187500.
  std::vector<JLine> entry;
  entry.push_back(jline(salaries, std::nullopt, sums.gross, 0, "إجمالي المرتبات"));
  entry.push_back(jline(employer_ins, std::nullopt, sums.employer_ins, 0, "حصة صاحب العمل في التأمينات"));
  for (const PayrollLine& l : lines) {
    entry.push_back(jline(payable, l.employee_id, 0, l.net, "صافي مرتب " + l.name));
    // Added even when the deduction is 0; amountless lines do not reach the stored entry.
    entry.push_back(jline(advances, l.employee_id, 0, l.advance, "خصم سلفة " + l.name));
  }
  entry.push_back(jline(deductions, std::nullopt, 0, sums.insurance, "التأمينات الاجتماعية (الحصتين)"));
  entry.push_back(jline(deductions, std::nullopt, 0, sums.tax, "ضريبة كسب العمل"));
  entry.push_back(jline(deductions, std::nullopt, 0, sums.martyrs, "صندوق تكريم الشهداء"));
  entry.push_back(jline(deductions, std::nullopt, 0, sums.other, "خصومات (جزاءات وغياب)"));
  TRYV(journal_entry_post(c, posted.id, date, note, entry));

  for (const PayrollLine& l : lines) TRYV(payslip_insert(c, posted.id, l));
  TRYV(doc_totals_set(c, posted.id, static_cast<std::int64_t>(sums.total), 0, static_cast<std::int64_t>(sums.total)));

  // A deduction within the month-end balance can still take back more than
  // was advanced overall, when the advance was repaid after the month.
  std::vector<std::int64_t> ids;
  ids.reserve(lines.size());
  for (const PayrollLine& l : lines) ids.push_back(l.employee_id);
  TRYV(employee_advance_check(c, ids));

  TRYV(audit_log_write(c, audit_action::post, posted.id, "payroll"));
  return posted;
}

Result<PostedDoc> payroll_sheet_post(Conn& c, std::string_view month, const std::vector<PayInput>& lines) {
  return posting_tx(c, [&] { return payroll_sheet_post_in_tx(c, month, lines); });
}
